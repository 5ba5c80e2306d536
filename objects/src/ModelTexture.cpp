// Texture objects of a model's pictures: made once per group of sharing contexts, mipmapped, and
// found again in a later frame by their number and their label.
#define GL_GLEXT_PROTOTYPES 1
#include "ModelTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<unsigned long> g_nextLabel{1};

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Pictures of any size are taken as they are from OpenGL 2.0 on, or with the extension before it.
bool TakesAnySize()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::atoi(version) >= 2) return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two");
}

}  // namespace

ModelTexture::ModelTexture(std::string name, ModelImage image)
    : m_name(std::move(name)),
      m_image(std::move(image)),
      m_label("solvane model picture " + std::to_string(g_nextLabel++))
{
}

ModelTexture::~ModelTexture()
{
    // The objects of other groups go with their contexts; without a current context this finds none.
    for (const TextureObject& object : m_textureObjects) {
        if (IsOurs(object)) glDeleteTextures(1, &object.name);
    }
}

bool ModelTexture::IsOurs(const TextureObject& object) const
{
    if (!glIsTexture(object.name)) return false;
    if (!object.labelled) return true;
    char label[64];
    GLsizei length = 0;
    glGetObjectLabel(GL_TEXTURE, object.name, GLsizei(sizeof label), &length, label);
    return size_t(length) == m_label.size() && std::memcmp(label, m_label.data(), m_label.size()) == 0;
}

void ModelTexture::Bind(bool repeat)
{
    GLuint name = 0;
    for (const TextureObject& object : m_textureObjects) {
        if (IsOurs(object)) {
            name = object.name;
            break;
        }
    }
    if (name == 0) name = MakeTextureObject();
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

unsigned ModelTexture::MakeTextureObject()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int width = m_image.width;
    const int height = m_image.height;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (width <= largest && height <= largest && ((IsPowerOfTwo(width) && IsPowerOfTwo(height)) || TakesAnySize())) {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_image.pixels.get());
    } else {
        // Scaled to powers of two within the driver's largest size, and the levels made from that.
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_image.pixels.get());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glObjectLabel(GL_TEXTURE, name, GLsizei(m_label.size()), m_label.data());
    TextureObject object{name, true};
    object.labelled = IsOurs(object);
    m_textureObjects.push_back(object);
    return name;
}
