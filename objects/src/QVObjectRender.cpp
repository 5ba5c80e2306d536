// Drawing a model with OpenGL 1.1: each object inside its parent's transformation, material
// colours multiplied by the caller's current colour, blending only where the result is translucent,
// and a material's texture modulated by its lit colour.
#include <GL/gl.h>

#include "QVObject.h"

namespace {

// Shininess is specular × 128, kept within what OpenGL accepts (0 to 128).
GLint Shininess(float specular)
{
    const float value = specular * 128.0f;
    if (!(value > 0.0f)) return 0;  // also NaN
    return value >= 128.0f ? 128 : static_cast<GLint>(value);
}

}  // namespace

void QVObject::Render()
{
    glPushMatrix();
    if (!m_compiling) {
        glScalef(m_scale[0], m_scale[1], m_scale[2]);
        glTranslatef(m_center[0], m_center[1], m_center[2]);
        glRotatef(m_rotation[1], m_axisY[0], m_axisY[1], m_axisY[2]);
        glRotatef(m_rotation[2], m_axisZ[0], m_axisZ[1], m_axisZ[2]);
        glRotatef(m_rotation[0], m_axisX[0], m_axisX[1], m_axisX[2]);
    }
    if (m_displayList) {
        glCallList(m_displayList);
        for (const Pointer<QVObject>& child : m_children) child->Render();
    } else {
        DrawTriangles();
        if (!m_compiling) {
            for (const Pointer<QVObject>& child : m_children) child->Render();
        }
    }
    glPopMatrix();
}

void QVObject::DrawTriangles()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    bool blending = false;
    const bool hasMaterials = !m_materials.empty();
    // Picking draws to find what is hit: pictures would change nothing there but its cost.
    GLint renderMode = GL_RENDER;
    if (!m_textures.empty()) glGetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool texturing = !m_textures.empty() && renderMode == GL_RENDER;
    bool textured = false;
    // A run of triangles with one material is one batch, its colour and material set just before
    // it: the state every vertex is drawn with is the same as when each triangle set it again and
    // reset the colour after itself. Set outside the batch, colour and material stay state of the
    // display list rather than becoming values carried by every vertex in it, which the driver
    // would have to fetch and light with on every frame.
    if (!hasMaterials) glBegin(GL_TRIANGLES);
    const COBMaterial* previous = nullptr;
    for (const COBTriangle& t : m_triangles) {
        // A number the file never gave a material to draws with the default one.
        const bool known = hasMaterials && t.material >= 0 && size_t(t.material) < m_materials.size();
        const COBMaterial* material = known ? &m_materials[size_t(t.material)] : &kDefaultCOBMaterial;
        if (hasMaterials && material != previous) {
            if (previous) glEnd();
            previous = material;
            const COBMaterial& m = *material;
            const GLfloat colour[4] = {m.red * current[0], m.green * current[1], m.blue * current[2],
                                       m.opacity * current[3]};
            if (colour[3] < 1.0f && !blending) {
                glEnable(GL_BLEND);
                blending = true;
            } else if (colour[3] >= 1.0f && blending) {
                glDisable(GL_BLEND);
                blending = false;
            }
            glColor4fv(colour);
            const GLfloat emission[4] = {m.ambient * colour[0], m.ambient * colour[1], m.ambient * colour[2], 1.0f};
            const GLfloat specular[4] = {m.specular, m.specular, m.specular, 1.0f};
            glMaterialfv(GL_FRONT, GL_EMISSION, emission);
            glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
            glMateriali(GL_FRONT, GL_SHININESS, Shininess(m.specular));
            ModelTexture* texture = texturing && known && size_t(t.material) < m_textures.size()
                                        ? m_textures[size_t(t.material)].get()
                                        : nullptr;
            if (texture) {
                texture->Bind(m_materialTextures[size_t(t.material)].repeat);
                if (!textured) glEnable(GL_TEXTURE_2D);
                textured = true;
            } else if (textured) {
                glDisable(GL_TEXTURE_2D);
                textured = false;
            }
            glBegin(GL_TRIANGLES);
        }
        for (int c = 0; c < 3; ++c) {
            glNormal3fv(&m_normals[size_t(t.normal[c])].x);
            glTexCoord2fv(&m_texCoords[size_t(t.texCoord[c])].u);
            glVertex3fv(&m_vertices[size_t(t.vertex[c])].x);
        }
    }
    if (!hasMaterials || previous) glEnd();
    if (hasMaterials) glColor4fv(current);
    glDisable(GL_BLEND);
    if (texturing) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void QVObject::PrepareTextures()
{
    for (size_t i = 0; i < m_textures.size(); ++i) {
        if (m_textures[i]) m_textures[i]->Bind(m_materialTextures[i].repeat);
    }
    if (!m_textures.empty()) glBindTexture(GL_TEXTURE_2D, 0);
    for (const Pointer<QVObject>& child : m_children) child->PrepareTextures();
}

unsigned QVObject::BuildDisplayList()
{
    if (m_displayList) return m_displayList;
    PrepareTextures();
    m_compiling = true;
    const GLuint list = glGenLists(1);
    if (list != 0) {
        glNewList(list, GL_COMPILE);
        Render();
        glEndList();
        m_displayList = list;
        for (const Pointer<QVObject>& child : m_children) child->BuildDisplayList();
    }
    m_compiling = false;
    return m_displayList;
}
