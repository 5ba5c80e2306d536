/*
 * A cast member holding a 3D model loaded from a file path. SetFilePath records the file and path
 * and derives the short name that instances store to find the member again. LoadFromFile creates
 * the model through the "QVObject" class, loads it, smooths its normals and then drops the file.
 * DrawIcon shows a scaled copy of the model's texture picture, cached for one rectangle size, and
 * falls back to the module's model icon. Render draws the model.
 */
#include <cstring>
#include <string>

#include "DiskFile.h"
#include "IconResource.h"
#include "Instance3D.h"
#include "ModuleResources.h"
#include "QV3DObject.h"

TARN_REGISTER_CLASS(CastMember3D, BasePlugin, CastMember, Renderable, CastMember3D);

namespace {

// The cast-list icon of models, read once from the module's "IDB_3DOBJ" picture.
const IconPicture& GetModelIcon()
{
    static const IconPicture icon = ReadIconResource(TarnOwnModuleHandle(), "IDB_3DOBJ");
    return icon;
}

}  // namespace

// Examples: "@ship.cob" gives "ship.cob" unchanged, "models\ship.cob" gives "ship", "a.b.c" gives
// "a.b", and ".hidden" stays ".hidden".
String ShortNameOfPath(const String& path)
{
    const char* text = path;
    if (text[0] == '@') return String(text + 1);
    const char* name = text;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    // The last "." cuts the extension, unless it is the name's first character.
    const size_t length = std::strlen(name);
    // Counts i down from length - 1 to 1, so a dot at index 0 is never treated as an extension.
    for (size_t i = length; i-- > 1;) {
        if (name[i] == '.') return String(std::string(name, i).c_str());
    }
    return String(name);
}

void CastMember3D::SetFilePath(Pointer<QVFile> file, const String& path)
{
    m_file = file;
    m_path = path;
    m_shortName = ShortNameOfPath(path);
}

String CastMember3D::GetShortName()
{
    return m_shortName;
}

Array<String> CastMember3D::GetSupportedExtensions()
{
    Array<String> extensions;
    extensions.Add("Caligari Objects (*.cob)\n*.cob");
    return extensions;
}

Pointer<QV3DObject> CastMember3D::GetModel() const
{
    return InterfaceOf<QV3DObject>(m_model);
}

bool CastMember3D::LoadFromFile()
{
    // Only a successful load is remembered. After a failure, the next call tries again with a new
    // DiskFile, because the file is dropped after every attempt.
    if (m_loaded) return true;
    if (!m_file) m_file = new DiskFile;
    Pointer<QV3DObject> model = static_cast<QV3DObject*>(RTTIClass::FindClass("QVObject")->CreateObject("QV3DObject"));
    m_model = static_cast<BaseObject*>(model.Get());
    m_loaded = model && model->LoadFromFile(m_file, m_path);
    if (m_loaded) model->SmoothNormals(42.0f);
    m_file = nullptr;
    return m_loaded;
}

void CastMember3D::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int pictureWidth = 0, pictureHeight = 0;
    const unsigned char* picture = nullptr;
    Pointer<QV3DObject> model = GetModel();
    if (width > 0 && height > 0 && model && model->GetTexturePicture(pictureWidth, pictureHeight, picture)) {
        if (m_textureIcon.width != width || m_textureIcon.height != height) {
            // The nearest pixel of the picture for each of the icon's, the picture's rows turned
            // top down; made once for a rectangle, not on every redraw of the list.
            m_textureIcon.width = width;
            m_textureIcon.height = height;
            m_textureIcon.pixels.resize(size_t(width) * size_t(height) * 3);
            for (int y = 0; y < height; ++y) {
                // Rows are taken bottom up and scaled to the nearest pixel. Example: picture
                // height 64, icon height 32: y = 0 reads row 63 and y = 31 reads row 1. The 64-bit
                // products keep y * pictureHeight from overflowing.
                const int from = pictureHeight - 1 - int(int64_t(y) * pictureHeight / height);
                for (int x = 0; x < width; ++x) {
                    const unsigned char* p =
                        picture + (size_t(from) * size_t(pictureWidth) + size_t(int64_t(x) * pictureWidth / width)) * 4;
                    std::memcpy(&m_textureIcon.pixels[(size_t(y) * size_t(width) + size_t(x)) * 3], p, 3);
                }
            }
        }
        surface.DrawImage(m_textureIcon.GetImage(), rect);
        return;
    }
    // Used when there is no model, no texture or an empty rectangle. An empty icon draws nothing.
    const IconPicture& icon = GetModelIcon();
    if (!icon.IsEmpty()) surface.DrawImage(icon.GetImage(), rect);
}

void CastMember3D::Render(Pointer<Instance>)
{
    if (Pointer<QV3DObject> model = GetModel()) model->Render();
}
