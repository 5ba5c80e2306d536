/*
 * Loads a model cast member from a file into a QV3DObject, renders that model for its instances,
 * and draws a cast-list icon parsed once from a binary PPM picture in this module. SetFilePath
 * gives the file and path that LoadFromFile reads. LoadFromFile succeeds at most once and drops
 * the file handle afterwards, whether or not the model loaded.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DiskFile.h"
#include "Instance3D.h"
#include "ModuleResources.h"
#include "QV3DObject.h"
#include "ResourceFile.h"

TARN_REGISTER_CLASS(CastMember3D, BasePlugin, CastMember, Renderable, CastMember3D)

namespace {

// The cast-list icon of models, read once from the module's "IDB_3DOBJ" picture (a binary PPM).
struct ModelIcon {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // Any failed step returns early, leaving pixels empty and the size 0 by 0, so DrawIcon then
    // draws nothing.
    ModelIcon()
    {
        Pointer<ResourceFile> file = new ResourceFile;
        file->SetModule(TarnOwnModuleHandle());
        if (!file->OpenFile("IDB_3DOBJ\nBITMAP", "rb")) return;
        std::vector<char> bytes(file->GetFileSize());
        if (bytes.empty() || file->ReadData(bytes.data(), static_cast<unsigned>(bytes.size()), 1) != 1) return;
        // The added zero ends the text for sscanf; it is not part of the file, hence bytes.size()
        // - 1 below.
        bytes.push_back(0);
        int w = 0, h = 0, maximum = 0, headerLength = 0;
        // %n stores how many characters the header took, and one whitespace byte follows before
        // the pixels: for "P6 16 16 255\n", headerLength is 12, the pixels start at 13 and take 16
        // * 16 * 3 = 768 bytes.
        if (std::sscanf(bytes.data(), "P6 %d %d %d%n", &w, &h, &maximum, &headerLength) != 3 || maximum != 255) return;
        const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
        if (w <= 0 || h <= 0 || static_cast<size_t>(headerLength) + 1 + size > bytes.size() - 1) return;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data() + headerLength + 1);
        pixels.assign(data, data + size);
        width = w;
        height = h;
    }
};

const ModelIcon& GetModelIcon()
{
    static const ModelIcon icon;
    return icon;
}

}  // namespace

// A path starting with '@' only loses that character. Otherwise the part after the last '/' or '\'
// loses its extension: "models/chair.v2.cob" gives "chair.v2", while ".cob" stays ".cob".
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
    for (size_t i = length; i-- > 1;) {
        if (name[i] == '.') return String(std::string(name, i).c_str());
    }
    return String(name);
}

void CastMember3D::SetFilePath(Pointer<QVFile> file, const String& path)
{
    m_file = file;
    m_path = path;
}

String CastMember3D::GetShortName() { return ShortNameOfPath(m_path); }

Array<String> CastMember3D::GetSupportedExtensions()
{
    Array<String> extensions;
    extensions.Add("Caligari Objects (*.cob)\n*.cob");
    return extensions;
}

Pointer<QV3DObject> CastMember3D::GetModel() const { return InterfaceOf<QV3DObject>(m_model); }

bool CastMember3D::LoadFromFile()
{
    if (m_loaded) return true;
    // With no file set, the path is read from disk; m_file is dropped either way, so a retry after
    // a failure starts with a new DiskFile.
    if (!m_file) m_file = new DiskFile;
    Pointer<QV3DObject> model =
        static_cast<QV3DObject*>(RTTIClass::FindClass("QVObject")->CreateObject("QV3DObject"));
    m_model = static_cast<BaseObject*>(model.Get());
    m_loaded = model && model->LoadFromFile(m_file, m_path);
    if (m_loaded) model->SmoothNormals(42.0f);
    m_file = nullptr;
    return m_loaded;
}

void CastMember3D::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    const ModelIcon& icon = GetModelIcon();
    if (icon.pixels.empty()) return;
    surface.DrawImage(IconImage{icon.width, icon.height, icon.pixels.data()}, rect);
}

void CastMember3D::Render(Pointer<Instance>)
{
    if (Pointer<QV3DObject> model = GetModel()) model->Render();
}
