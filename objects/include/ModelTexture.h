// ModelTexture: one picture a model's materials are textured with, decoded once when the model is
// read and shared by every material (of every object of the tree) that names it. Its OpenGL
// texture objects are made when it is first drawn in a group of sharing contexts, one per group.
#pragma once

#include <string>
#include <vector>

#include "ModelImage.h"

class TARN_EXPORT ModelTexture {
  public:
    ModelTexture(std::string name, ModelImage image);
    // Deletes the texture object of the current context's group, if it has one.
    ~ModelTexture();
    ModelTexture(const ModelTexture&) = delete;
    ModelTexture& operator=(const ModelTexture&) = delete;

    const std::string& GetName() const { return m_name; }
    const ModelImage& GetImage() const { return m_image; }

    // Binds the picture's texture object of the current context to GL_TEXTURE_2D, making it
    // (mipmapped) the first time, and sets its wrap mode. Never between begin and end of a batch.
    void Bind(bool repeat);

  private:
    struct TextureObject {
        unsigned name;
        bool labelled;  // false where the driver keeps no labels: the number alone is then trusted
    };
    bool IsOurs(const TextureObject& object) const;
    unsigned MakeTextureObject();

    std::string m_name;
    ModelImage m_image;
    // A label unique in the process, given to each texture object made for the picture: a context
    // may know a texture of the same number made by another model or for another group.
    std::string m_label;
    std::vector<TextureObject> m_textureObjects;  // one per group of contexts it was drawn in
};
