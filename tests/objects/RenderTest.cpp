/*
 * Builds small COB models in memory with CobWriter, loads them, draws them into a 64 × 64 headless
 * OpenGL context and checks the pixels read back and the GL state left behind. The fixture sets a
 * fixed orthographic view and clears to opaque blue before each test, and At maps a world point to
 * the pixel it reads. The tests cover material colours times the caller's colour, material numbers
 * with no entry, blending of translucent triangles, emission and shininess, where children are
 * placed, and display lists.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "CobFixtures.h"
#include "HeadlessGL.h"

namespace {

// A 64 × 64 view of the square from (-2, -2) to (2, 2): one unit is 16 pixels.
class Render : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before any GL call when no context could be made.
        ASSERT_TRUE(m_gl.IsReady()) << m_gl.GetError();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Both axes span 4 units over 64 pixels, so 16 pixels per unit; depth runs from -10 to 10.
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Opaque blue is the background that the centroid checks below leave out.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Maps -2 to pixel 0, 0 to 32 and 1 to 48, so At(-1, 0) reads pixel (16, 32).
    static int Pixel(float world) { return int((world + 2.0f) * 16.0f); }
    Rgba At(float x, float y) const { return m_gl.PixelAt(Pixel(x), Pixel(y)); }

    HeadlessGL m_gl{64, 64};
};

// EXPECT rather than ASSERT, so a failed load is reported but the test goes on with whatever model
// came back.
Pointer<QVObject> Load(CobWriter& writer)
{
    LoadedModel result = LoadBytes(Bytes(writer));
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.errors.empty());
    return result.model;
}

CobMaterial Material(int32_t parentId, int16_t number, float r, float g, float b, float opacity)
{
    CobMaterial m;
    // Material ids start at 100 so they cannot clash with the object ids 1 and 2 used here.
    m.id = 100 + number;
    m.parentId = parentId;
    m.number = number;
    m.red = r;
    m.green = g;
    m.blue = b;
    m.opacity = opacity;
    return m;
}

void ExpectNear(Rgba actual, Rgba expected)
{
    // A tolerance of 1 absorbs rounding: half intensity, 127.5, may read as 127 or 128. Alpha is
    // not compared.
    EXPECT_LE(std::abs(actual.r - expected.r), 1) << int(actual.r) << " " << int(expected.r);
    EXPECT_LE(std::abs(actual.g - expected.g), 1) << int(actual.g) << " " << int(expected.g);
    EXPECT_LE(std::abs(actual.b - expected.b), 1) << int(actual.b) << " " << int(expected.b);
}

}  // namespace

TEST_F(Render, MaterialColoursAreMultipliedByTheCurrentColour)
{
    CobWriter writer;
    writer.AddPolygonObject(Square(1, -2, -2, 0, 2));
    writer.AddMaterial(Material(1, 0, 1.0f, 0.5f, 0.0f, 1.0f));
    CobPolygonObject plain = Square(2, 0, -2, 2, 2);
    plain.parentId = 1;
    writer.AddPolygonObject(plain);
    Pointer<QVObject> model = Load(writer);
    // Caller (0.5, 1, 1) times material (1, 0.5, 0) gives (0.5, 0.5, 0), read as 128, 128, 0.
    glColor4f(0.5f, 1.0f, 1.0f, 1.0f);
    model->Render();
    ExpectNear(At(-1, 0), {128, 128, 0, 255});
    ExpectNear(At(1, 0), {128, 255, 255, 255});  // no materials: the caller's colour
    // After Render the current colour is the caller's again.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.5f);
    EXPECT_EQ(colour[3], 1.0f);
}

TEST_F(Render, MaterialNumbersPastTheListDrawWithTheDefaultMaterial)
{
    CobWriter writer;
    CobPolygonObject object = Square(1, -2, -2, 2, 2, 5);
    // Only material 0 is in the file, so neither the square nor this triangle with material -3 has
    // an entry, and both are drawn in the caller's colour.
    object.faces.push_back(Face({0, 1, 2}, -3));
    writer.AddPolygonObject(object);
    CobMaterial material = Material(1, 0, 1, 0, 0, 1);
    material.specular = 1.5f;  // beyond what OpenGL takes as shininess
    writer.AddMaterial(material);
    Pointer<QVObject> model = Load(writer);
    glColor4f(0.5f, 1, 1, 1);
    model->Render();
    ExpectNear(At(-1, 1), {128, 255, 255, 255});
    GLint shininess = -1;
    glGetMaterialiv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 0);  // the default material's

    // Releases the first model before the second is built.
    model = nullptr;
    CobWriter shiny;
    shiny.AddPolygonObject(Square(1, -2, -2, 2, 2));
    shiny.AddMaterial(material);
    Load(shiny)->Render();
    glGetMaterialiv(GL_FRONT, GL_SHININESS, &shininess);
    // A specular of 1.5 gives 128, the largest shininess OpenGL accepts.
    EXPECT_EQ(shininess, 128);
}

TEST_F(Render, TranslucentTrianglesAloneAreBlendedAndBlendingEndsOff)
{
    CobWriter writer;
    CobPolygonObject object = Square(1, -2, -2, 0, 2);
    object.vertices.insert(object.vertices.end(), {{0, -2, 0}, {2, -2, 0}, {2, 2, 0}, {0, 2, 0}});
    object.faces.push_back(Face({4, 5, 6, 7}, 1));
    writer.AddPolygonObject(object);
    writer.AddMaterial(Material(1, 0, 1, 0, 0, 1));
    writer.AddMaterial(Material(1, 1, 0, 1, 0, 0.5f));
    Pointer<QVObject> model = Load(writer);

    glColor4f(1, 1, 1, 1);
    model->Render();
    // The right half is green at half opacity over blue: (0, 0.5, 0.5), read as 0, 128, 128.
    ExpectNear(At(-1, 0), {255, 0, 0, 255});
    ExpectNear(At(1, 0), {0, 128, 128, 255});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // A translucent caller colour makes even the opaque material blend.
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 0.5f);
    model->Render();
    // Red at alpha 0.5 over blue gives (0.5, 0, 0.5).
    ExpectNear(At(-1, 0), {128, 0, 128, 255});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Render, EmissionAndShininessFollowTheMaterial)
{
    const struct {
        float ambient;
        float factor;  // emission = factor × colour
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.0f}, {0.1f, 2 * 0.1f - 1}};
    for (const auto& c : cases) {
        CobWriter writer;
        writer.AddPolygonObject(Square(1, -1, -1, 1, 1));
        CobMaterial material = Material(1, 0, 0.5f, 0.25f, 1.0f, 1.0f);
        material.ambient = c.ambient;
        material.specular = 0.3f;
        writer.AddMaterial(material);
        Pointer<QVObject> model = Load(writer);
        glColor4f(1, 1, 1, 1);
        model->Render();
        GLfloat emission[4], specular[4];
        GLint shininess = 0;
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glGetMaterialiv(GL_FRONT, GL_SHININESS, &shininess);
        EXPECT_FLOAT_EQ(emission[0], c.factor * 0.5f) << c.ambient;
        EXPECT_FLOAT_EQ(emission[1], c.factor * 0.25f) << c.ambient;
        EXPECT_FLOAT_EQ(emission[2], c.factor * 1.0f) << c.ambient;
        EXPECT_EQ(emission[3], 1.0f);
        EXPECT_FLOAT_EQ(specular[0], 0.3f);
        // 0.3 × 128 = 38.4, kept as 38.
        EXPECT_EQ(shininess, 38);
    }
}

TEST_F(Render, ChildrenAreDrawnWhereTheFileHasThem)
{
    CobWriter writer;
    CobObjectFields group;
    group.id = 1;
    // The centres add down the tree: -1 + 1 = 0, so the square stays at x 0.5 to 1.5, pixels 40 to
    // 55, whose centroid is 47.5, that is Pixel(1) - 0.5.
    group.center = {-1, 0, 0};
    writer.AddGroup(group);
    CobPolygonObject child = Square(2, 0.5f, -0.5f, 1.5f, 0.5f);
    child.parentId = 1;
    child.center = {1, 0, 0};
    writer.AddPolygonObject(child);
    Pointer<QVObject> model = Load(writer);
    glColor4f(1, 1, 1, 1);
    model->Render();
    const PixelCentroid centroid = m_gl.CentroidOfNonBackground({0, 0, 255, 255});
    EXPECT_EQ(centroid.count, 16 * 16);
    EXPECT_NEAR(centroid.x, Pixel(1.0f) - 0.5, 0.01);
    EXPECT_NEAR(centroid.y, Pixel(0.0f) - 0.5, 0.01);
}

TEST_F(Render, DisplayListsStillFollowTheCenterButNotLaterSmoothing)
{
    CobWriter writer;
    writer.AddPolygonObject(Cube(1, 0, {0, 0, 0}, 0.5f));
    writer.AddPolygonObject(Cube(2, 1, {0, 1.25f, 0}, 0.25f));
    Pointer<QVObject> model = Load(writer);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glRotatef(30, 1, 1, 0);  // three faces of each cube in view
    // Clears colour and depth each time, so whole frames can be compared.
    const auto draw = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model->Render();
        return m_gl.ReadPixels();
    };
    const std::vector<Rgba> flat = draw();
    EXPECT_NE(model->BuildDisplayList(), 0u);
    EXPECT_NE(model->GetChildren()[0]->GetDisplayList(), 0u);
    EXPECT_EQ(draw(), flat);

    model->SmoothNormals(100.0f);  // would round every cube edge off, but the lists are recorded
    EXPECT_EQ(draw(), flat);

    const PixelCentroid before = m_gl.CentroidOfNonBackground({0, 0, 255, 255});
    // The modelview matrix is reset and the rotation applied again, since draw does not reset it
    // and rotations would otherwise stack.
    glLoadIdentity();
    model->SetCenter(new Float3(1, 0, 0));
    glRotatef(30, 1, 1, 0);
    draw();
    const PixelCentroid after = m_gl.CentroidOfNonBackground({0, 0, 255, 255});
    // Moving the centre one unit shifts the picture but keeps its pixel count within 2 percent.
    EXPECT_NEAR(after.count, before.count, before.count / 50);
    EXPECT_GT(after.x - before.x, 10.0);
}
