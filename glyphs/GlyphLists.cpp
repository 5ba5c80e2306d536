/*
 * Compiles each character of the glyph font into an OpenGL display list that draws an extruded
 * solid. For each code, BuildGlyphLists loads the outline and Tessellate turns its filled area
 * into triangles with the GLU tessellator. EmitFaces draws those triangles at the front and back
 * depths, and EmitSides joins the two faces with one quad per edge. Each present glyph then moves
 * the pen by its advance. It must run with a context current and with no list being compiled.
 */
#include "GlyphLists.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

#include "GlyphFont.h"

namespace {

using Triangle = std::array<GlyphPoint, 3>;

// The GLU tessellator's output, forced to plain triangles by the edge-flag callback.
struct Tessellation {
    std::deque<std::array<double, 3>> combined;  // vertices made at crossings; a deque keeps them in place
    // Vertices of the triangle in progress; the tessellator hands them out three at a time.
    std::vector<GlyphPoint> pending;
    std::vector<Triangle> triangles;
    bool failed = false;

    static void Begin(GLenum, void*) {}
    // Registering an edge-flag callback makes the tessellator emit only separate triangles, never
    // fans or strips, so Vertex can group every three vertices.
    static void EdgeFlag(GLboolean, void*) {}
    static void End(void*) {}
    static void Vertex(void* vertex, void* user)
    {
        auto* self = static_cast<Tessellation*>(user);
        const auto* v = static_cast<const double*>(vertex);
        self->pending.push_back({v[0], v[1]});
        if (self->pending.size() == 3) {
            self->triangles.push_back({self->pending[0], self->pending[1], self->pending[2]});
            self->pending.clear();
        }
    }
    // Only the position of a crossing is kept. The weights are unused because a vertex carries
    // nothing but its position.
    static void Combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
    {
        auto* self = static_cast<Tessellation*>(user);
        self->combined.push_back({coords[0], coords[1], coords[2]});
        *out = self->combined.back().data();
    }
    // Any tessellator error discards all of the glyph's triangles.
    static void Error(GLenum, void* user) { static_cast<Tessellation*>(user)->failed = true; }
};

using TessCallback = void (*)();

// The filled face of an outline as triangles, each counter-clockwise seen from +z.
std::vector<Triangle> Tessellate(const GlyphOutline& outline)
{
    // Filled completely before tessellating, because the tessellator keeps the vertex pointers
    // until gluTessEndPolygon. The vector must not grow while those pointers are in use.
    std::vector<std::array<double, 3>> input;
    for (const auto& contour : outline.contours)
        for (const GlyphPoint& p : contour) input.push_back({p.x, p.y, 0.0});

    Tessellation result;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return {};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&Tessellation::Begin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(&Tessellation::EdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&Tessellation::Vertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&Tessellation::End));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&Tessellation::Combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&Tessellation::Error));
    // Nonzero winding fills overlapping contours as their union and leaves holes wound the
    // opposite way empty.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // A fixed +z normal makes the tessellator project onto the xy plane.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &result);
    size_t next = 0;
    for (const auto& contour : outline.contours) {
        gluTessBeginContour(tess);
        // next walks input in the same order it was filled, so each contour passes its own points.
        for (size_t i = 0; i < contour.size(); ++i, ++next) gluTessVertex(tess, input[next].data(), input[next].data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (result.failed) return {};

    // Which way round the tessellator hands out triangles depends on the contours' direction;
    // culling needs one known orientation.
    for (Triangle& t : result.triangles) {
        // Cross product of two edges, negative for a clockwise triangle. For (0,0), (0,1), (1,0)
        // it is -1, and the swap gives (0,0), (1,0), (0,1).
        const double twiceArea = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        if (twiceArea < 0) std::swap(t[1], t[2]);
    }
    return result.triangles;
}

void EmitFaces(const std::vector<Triangle>& triangles)
{
    // One glBegin serves both faces, since glNormal may change between vertices.
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const Triangle& t : triangles)
        for (const GlyphPoint& p : t) glVertex3d(p.x, p.y, 0.0);
    glNormal3f(0.0f, 0.0f, -1.0f);
    for (const Triangle& t : triangles)
        for (int i = 2; i >= 0; --i) glVertex3d(t[i].x, t[i].y, -kGlyphDepth);
    glEnd();
}

// The walls between the two faces, one quad per outline edge, facing away from the glyph's inside.
void EmitSides(const GlyphOutline& outline)
{
    glBegin(GL_QUADS);
    for (const auto& contour : outline.contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
            // The modulo supplies the implied closing edge from the last point back to the first.
            const GlyphPoint a = contour[i], b = contour[(i + 1) % contour.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
            // Skipped so that the normal is never divided by a zero length.
            if (length == 0) continue;
            // The left of the edge direction is (-dy, dx); a0 b0 b1 a1 winds counter-clockwise seen
            // from there.
            const double side = outline.insideOnLeft ? -1.0 : 1.0;
            glNormal3d(-dy / length * side, dx / length * side, 0.0);
            if (outline.insideOnLeft) {
                glVertex3d(a.x, a.y, 0.0);
                glVertex3d(a.x, a.y, -kGlyphDepth);
                glVertex3d(b.x, b.y, -kGlyphDepth);
                glVertex3d(b.x, b.y, 0.0);
            } else {
                glVertex3d(a.x, a.y, 0.0);
                glVertex3d(b.x, b.y, 0.0);
                glVertex3d(b.x, b.y, -kGlyphDepth);
                glVertex3d(a.x, a.y, -kGlyphDepth);
            }
        }
    }
    glEnd();
}

}  // namespace

bool BuildGlyphLists()
{
    // A nonzero GL_LIST_INDEX means a glNewList is open, and display lists cannot nest.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling != 0) return false;

    GlyphFont font;
    if (!font.Open(FindGlyphFontFile())) return false;

    for (int code = 0; code < kGlyphCount; ++code) {
        GlyphOutline outline;
        const bool present = font.Load(static_cast<unsigned char>(code), outline);
        // Every code gets a list, replacing any list of the same number. An absent glyph's list is
        // empty and does not advance the pen.
        glNewList(kGlyphListBase + code, GL_COMPILE);
        if (present && !outline.contours.empty()) {
            EmitFaces(Tessellate(outline));
            EmitSides(outline);
        }
        // A present glyph without contours, such as a space, still advances the pen.
        if (present) glTranslated(outline.advance, 0.0, 0.0);
        glEndList();
    }
    return true;
}

void DeleteGlyphLists()
{
    // The context the lists were built on must be current.
    glDeleteLists(kGlyphListBase, kGlyphListRange);
}
