// Textured materials: the reader finds the picture a Mat1 chunk names among the file's image
// chunks (each decoded once), and drawing modulates the material's colour with it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "CobFixtures.h"
#include "PictureFixtures.h"

namespace {

// A square in the z = 0 plane from (x0, y0) to (x1, y1) with texture coordinates from (0, 0) to
// (uv, uv), its one face in the given material.
CobPolygonObject TexturedSquare(int32_t id, float x0, float y0, float x1, float y1, float uv = 1, int16_t material = 0)
{
    CobPolygonObject square;
    square.id = id;
    square.name = "Square" + std::to_string(id);
    square.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    square.texCoords = {{0, 0}, {uv, 0}, {uv, uv}, {0, uv}};
    CobFace face;
    face.material = material;
    face.corners = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    square.faces = {face};
    return square;
}

CobMaterial TexturedMaterial(int32_t parentId, const std::string& texture, float grey = 1, bool repeat = true)
{
    CobMaterial m;
    m.id = 100 + parentId;
    m.parentId = parentId;
    m.red = m.green = m.blue = grey;
    m.texture = texture;
    m.repeat = repeat;
    return m;
}

LoadedModel LoadWriter(CobWriter& writer)
{
    return LoadBytes(Bytes(writer));
}

// A 64 × 64 view of the square from (-2, -2) to (2, 2), lit by nothing: a pixel is the material's
// colour times the picture's.
class TexturedRender : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsReady()) << m_gl.GetError();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }
    Rgba At(float x, float y) const { return m_gl.PixelAt(int((x + 2) * 16), int((y + 2) * 16)); }
    void ExpectAt(float x, float y, Rgba expected, int tolerance = 2) const
    {
        const Rgba got = At(x, y);
        EXPECT_LE(std::abs(got.r - expected.r), tolerance) << "at " << x << "," << y << ": " << int(got.r);
        EXPECT_LE(std::abs(got.g - expected.g), tolerance) << "at " << x << "," << y << ": " << int(got.g);
        EXPECT_LE(std::abs(got.b - expected.b), tolerance) << "at " << x << "," << y << ": " << int(got.b);
    }

    HeadlessGL m_gl{64, 64};
};

}  // namespace

TEST(Textures, MaterialsNamingOnePictureShareItDecodedOnce)
{
    CobWriter writer;
    writer.AddPolygonObject(TexturedSquare(1, -2, -2, 0, 2));
    writer.AddMaterial(TexturedMaterial(1, "quarters.png"));
    CobPolygonObject second = TexturedSquare(2, 0, -2, 2, 2);
    second.parentId = 1;
    writer.AddPolygonObject(second);
    writer.AddMaterial(TexturedMaterial(2, "quarters.png", 1, false));
    writer.AddImage(50, "quarters.png", EncodePNG(2, 2, kQuarters));
    writer.AddImage(51, "unused.png", "never decoded, so never reported");
    const LoadedModel loaded = LoadWriter(writer);
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.errors.empty());
    const QVObject& root = *loaded.model;
    const QVObject& child = *root.GetChildren().at(0);
    ASSERT_EQ(root.GetMaterialTextures().size(), 1u);
    EXPECT_EQ(root.GetMaterialTextures()[0].fileName, "quarters.png");
    EXPECT_TRUE(root.GetMaterialTextures()[0].repeat);
    EXPECT_FALSE(child.GetMaterialTextures().at(0).repeat);
    ASSERT_EQ(root.GetPictures().size(), 1u);
    EXPECT_EQ(root.GetTextures().at(0), root.GetPictures()[0]);
    EXPECT_EQ(child.GetTextures().at(0), root.GetPictures()[0]);
    EXPECT_EQ(root.GetPictures()[0]->GetImage().width, 2);
}

TEST(Textures, TextureDataOfThePublishedFormatIsReadAfterAnEnvironmentMap)
{
    // Highlight and refraction index, an environment map, then the texture with its offsets and
    // repeats; and one whose name runs past the chunk's end, which is left without a texture.
    auto mat1 = [](int16_t number, const std::string& textureData) {
        CobData data;
        data.Int16(number).Int8('p').Int8('f').Int8(30).Float(1).Float(1).Float(1).Float(1).Float(0.5f).Float(0);
        data.Float(5).Float(1).Text("e:").Int8(0).Int16(7).Text("sky.png");
        return data.Bytes() + textureData;
    };
    CobWriter writer;
    writer.AddPolygonObject(TexturedSquare(1, -2, -2, 2, 2, 1, 1));
    writer.AddChunk(
        "Mat1", 10, 1,
        mat1(0, CobData().Text("t:").Int8(0).Int16(9).Text("tiles.tga").Float(0).Float(0).Float(1).Float(1).Bytes()));
    writer.AddChunk("Mat1", 11, 1, mat1(1, CobData().Text("t:").Int8(2).Int16(200).Text("short").Bytes()));
    writer.AddImage(50, "tiles.tga", EncodeTGA(2, 2, kQuarters));
    const LoadedModel loaded = LoadWriter(writer);
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.errors.empty());
    // Material 1 names none: the list ends before it.
    ASSERT_EQ(loaded.model->GetMaterialTextures().size(), 1u);
    EXPECT_EQ(loaded.model->GetMaterialTextures()[0].fileName, "tiles.tga");
    EXPECT_FALSE(loaded.model->GetMaterialTextures()[0].repeat);
    ASSERT_EQ(loaded.model->GetPictures().size(), 1u);
}

TEST_F(TexturedRender, ThePictureIsModulatedByTheMaterialColourAndLeavesNoStateBehind)
{
    CobWriter writer;
    writer.AddPolygonObject(TexturedSquare(1, -2, -2, 2, 2));
    writer.AddMaterial(TexturedMaterial(1, "quarters.png", 0.5f));
    writer.AddImage(50, "quarters.png", EncodePNG(8, 8, Quarters(8)));
    const LoadedModel loaded = LoadWriter(writer);
    ASSERT_TRUE(loaded.errors.empty());
    loaded.model->Render();
    // The picture's first row is its top: red and green above, blue and white below.
    ExpectAt(-1, 1, {128, 0, 0, 255});
    ExpectAt(1, 1, {0, 128, 0, 255});
    ExpectAt(-1, -1, {0, 0, 128, 255});
    ExpectAt(1, -1, {128, 128, 128, 255});
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    // Drawn again, and through display lists, it looks the same.
    const std::vector<Rgba> first = m_gl.ReadPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    loaded.model->Render();
    EXPECT_EQ(m_gl.ReadPixels(), first);
    glClear(GL_COLOR_BUFFER_BIT);
    loaded.model->BuildDisplayList();
    loaded.model->Render();
    EXPECT_EQ(m_gl.ReadPixels(), first);
}

TEST_F(TexturedRender, RepeatTilesThePictureAndClampStretchesItsEdge)
{
    // Texture coordinates from 0 to 2: at x = 0.5 the coordinate u is 1.25.
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "repeat" : "clamp");
        CobWriter writer;
        writer.AddPolygonObject(TexturedSquare(1, -2, -2, 2, 2, 2));
        writer.AddMaterial(TexturedMaterial(1, "quarters.png", 1, repeat));
        writer.AddImage(50, "quarters.png", EncodePNG(8, 8, Quarters(8)));
        const LoadedModel loaded = LoadWriter(writer);
        glClear(GL_COLOR_BUFFER_BIT);
        loaded.model->Render();
        ExpectAt(0.5f, -1.5f, repeat ? kQuarters[2] : kQuarters[3]);
        ExpectAt(-1.5f, -1.5f, kQuarters[2]);
    }
}

TEST_F(TexturedRender, AMissingOrDamagedPictureLeavesTheModelInItsColour)
{
    const std::string png = EncodePNG(2, 2, kQuarters);
    const struct {
        const char* name;
        std::string picture;  // empty: no image chunk, as files of other programs name their bitmaps
        const char* reason;   // null: no message
    } cases[] = {
        {"missing", "", nullptr},
        {"damaged", png.substr(0, png.size() - 20), "the PNG file is damaged"},
        {"oversized", EncodeTGA(2, 2, kQuarters).replace(12, 2, "\x60\xea"), "is larger than 8192 x 8192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CobWriter writer;
        writer.AddPolygonObject(TexturedSquare(1, -2, -2, 2, 2));
        writer.AddMaterial(TexturedMaterial(1, "picture", 0.5f));
        if (!c.picture.empty()) writer.AddImage(50, "picture", c.picture);
        const LoadedModel loaded = LoadWriter(writer);
        EXPECT_TRUE(loaded.loaded);
        if (c.reason) {
            ASSERT_EQ(loaded.errors.size(), 1u);
            EXPECT_NE(loaded.errors[0].find("The texture picture of Square1 is drawn without its picture: "),
                      std::string::npos);
            EXPECT_NE(loaded.errors[0].find(c.reason), std::string::npos) << loaded.errors[0];
        } else {
            EXPECT_TRUE(loaded.errors.empty());
        }
        EXPECT_TRUE(loaded.model->GetPictures().empty());
        glClear(GL_COLOR_BUFFER_BIT);
        loaded.model->Render();
        ExpectAt(-1, 1, {128, 128, 128, 255});
        ExpectAt(1, -1, {128, 128, 128, 255});
    }
}

TEST_F(TexturedRender, PickingMakesNoTextureAndDrawingMakesOnePerPictureOnce)
{
    CobWriter writer;
    writer.AddPolygonObject(TexturedSquare(1, -2, -2, 0, 2));
    writer.AddMaterial(TexturedMaterial(1, "quarters.png"));
    CobPolygonObject second = TexturedSquare(2, 0, -2, 2, 2);
    second.parentId = 1;
    writer.AddPolygonObject(second);
    writer.AddMaterial(TexturedMaterial(2, "quarters.png"));
    writer.AddImage(50, "quarters.png", EncodePNG(8, 8, Quarters(8)));
    const LoadedModel loaded = LoadWriter(writer);
    // This context is new: the first texture object made in it is number 1.
    GLuint hits[64];
    glSelectBuffer(64, hits);
    glRenderMode(GL_SELECT);
    loaded.model->Render();
    glRenderMode(GL_RENDER);
    EXPECT_FALSE(glIsTexture(1));
    for (int frame = 0; frame < 3; ++frame) loaded.model->Render();
    EXPECT_TRUE(glIsTexture(1));
    EXPECT_FALSE(glIsTexture(2));
}
