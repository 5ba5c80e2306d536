// Textured models that no one here made (the importer's own test models) keep their pictures
// through conversion, and a picture of them, seen from the front without light, shows at each
// sampled pixel the colour of the picture at the texture coordinates that land there, times the
// material's colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CobFixtures.h"
#include "HeadlessGL.h"
#include "ModelConverter.h"

namespace fs = std::filesystem;

namespace {

const std::string kModels = "/usr/share/assimp/models/";
constexpr int kSize = 256;

// One triangle as drawn: world positions and texture coordinates of its corners, its material.
struct DrawnTriangle {
    double x[3], y[3], z[3], u[3], v[3];
    const ModelTexture* texture;
    COBMaterial material;
};

void Gather(const QVObject& object, const double origin[3], std::vector<DrawnTriangle>& triangles)
{
    double here[3];
    for (int i = 0; i < 3; ++i) here[i] = origin[i] + object.GetCenterValues()[i];
    for (const COBTriangle& t : object.GetTriangles()) {
        DrawnTriangle drawn{};
        const bool known = t.material >= 0 && size_t(t.material) < object.GetMaterials().size();
        drawn.material = known ? object.GetMaterials()[size_t(t.material)] : kDefaultCOBMaterial;
        drawn.texture = known && size_t(t.material) < object.GetTextures().size()
                            ? object.GetTextures()[size_t(t.material)].get()
                            : nullptr;
        for (int c = 0; c < 3; ++c) {
            const COBVertex& p = object.GetVertices()[size_t(t.vertex[c])];
            const COBTexCoord& uv = object.GetTexCoords()[size_t(t.texCoord[c])];
            drawn.x[c] = here[0] + p.x;
            drawn.y[c] = here[1] + p.y;
            drawn.z[c] = here[2] + p.z;
            drawn.u[c] = uv.u;
            drawn.v[c] = uv.v;
        }
        triangles.push_back(drawn);
    }
    for (const Pointer<QVObject>& child : object.GetChildren()) Gather(*child, here, triangles);
}

// Barycentric weights of (x, y) in the triangle's projection; false outside it.
bool Weights(const DrawnTriangle& t, double x, double y, double w[3])
{
    const double d = (t.y[1] - t.y[2]) * (t.x[0] - t.x[2]) + (t.x[2] - t.x[1]) * (t.y[0] - t.y[2]);
    if (std::abs(d) < 1e-12) return false;
    w[0] = ((t.y[1] - t.y[2]) * (x - t.x[2]) + (t.x[2] - t.x[1]) * (y - t.y[2])) / d;
    w[1] = ((t.y[2] - t.y[0]) * (x - t.x[2]) + (t.x[0] - t.x[2]) * (y - t.y[2])) / d;
    w[2] = 1 - w[0] - w[1];
    return w[0] >= 0.02 && w[1] >= 0.02 && w[2] >= 0.02;  // well inside, away from the edges
}

// The front-most triangle at (x, y) and its weights there.
const DrawnTriangle* Front(const std::vector<DrawnTriangle>& triangles, double x, double y, double w[3])
{
    const DrawnTriangle* front = nullptr;
    double nearest = -1e30;
    for (const DrawnTriangle& t : triangles) {
        double here[3];
        if (!Weights(t, x, y, here)) continue;
        const double z = here[0] * t.z[0] + here[1] * t.z[1] + here[2] * t.z[2];
        if (z > nearest) {
            nearest = z;
            front = &t;
            std::copy(here, here + 3, w);
        }
    }
    return front;
}

// The picture's colour around (u, v), repeated: the mean of the texels within `reach` of it, which
// is what a mipmapped texture gives where one pixel spans them. False where they differ widely
// (an edge of the picture there says little about where it was sampled).
bool PictureColour(const ModelImage& image, double u, double v, int reach, Rgba& colour)
{
    const auto at = [&](int x, int y) {
        x = ((x % image.width) + image.width) % image.width;
        y = ((y % image.height) + image.height) % image.height;
        return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    };
    const int cx = int(std::floor(u * image.width)), cy = int(std::floor(v * image.height));
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx, ++count) {
            for (int c = 0; c < 3; ++c) sum[c] += at(cx + dx, cy + dy)[c];
        }
    }
    const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(at(cx + dx, cy + dy)[c] - mean[c]) > 24) return false;
            }
        }
    }
    colour = {uint8_t(std::lround(mean[0])), uint8_t(std::lround(mean[1])), uint8_t(std::lround(mean[2])), 255};
    return true;
}

}  // namespace

TEST(TexturedModels, EachFormatShowsItsPictureWhereItsTextureCoordinatesPutIt)
{
    if (!fs::exists(kModels + "OBJ/spider.obj")) GTEST_SKIP() << "assimp-testmodels is not installed";
    const struct {
        const char* file;
        long pictures;
    } models[] = {
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 1},  // a PNG inside the binary file
        {"Collada/duck.dae", 1},                               // a TGA file beside it
        {"OBJ/spider.obj", 4},                                 // JPEG files named by map_Kd
    };
    HeadlessGL gl(kSize, kSize);
    ASSERT_TRUE(gl.IsReady()) << gl.GetError();
    for (const auto& m : models) {
        SCOPED_TRACE(m.file);
        CobWriter cob;
        ModelConversionStats stats;
        std::string error;
        ASSERT_TRUE(ConvertModel(kModels + m.file, cob, stats, error)) << error;
        EXPECT_EQ(stats.pictures, m.pictures);
        EXPECT_TRUE(stats.warnings.empty()) << stats.warnings.front();
        const LoadedModel loaded = LoadBytes(cob.Bytes());
        ASSERT_TRUE(loaded.loaded);
        ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
        ASSERT_EQ(long(loaded.model->GetPictures().size()), m.pictures);

        std::vector<DrawnTriangle> triangles;
        const double origin[3] = {0, 0, 0};
        Gather(*loaded.model, origin, triangles);
        double low[3] = {1e30, 1e30, 1e30}, high[3] = {-1e30, -1e30, -1e30};
        for (const DrawnTriangle& t : triangles) {
            for (int c = 0; c < 3; ++c) {
                const double p[3] = {t.x[c], t.y[c], t.z[c]};
                for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
            }
        }
        const double side = std::max(high[0] - low[0], high[1] - low[1]) * 1.1;
        const double left = (low[0] + high[0] - side) / 2, bottom = (low[1] + high[1] - side) / 2;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, left + side, bottom, bottom + side, -high[2] - 1, -low[2] + 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        loaded.model->Render();
        const std::vector<Rgba> pixels = gl.ReadPixels();
        glDisable(GL_DEPTH_TEST);

        // Pixel centres on a grid; each where a textured triangle is in front and its picture is
        // even around the sampled texel is compared.
        const double step = side / kSize;
        int compared = 0, matching = 0;
        for (int py = 2; py < kSize; py += 5) {
            for (int px = 2; px < kSize; px += 5) {
                const double x = left + (px + 0.5) * step, y = bottom + (py + 0.5) * step;
                double w[3];
                const DrawnTriangle* t = Front(triangles, x, y, w);
                if (!t || !t->texture) continue;
                const double u = w[0] * t->u[0] + w[1] * t->u[1] + w[2] * t->u[2];
                const double v = w[0] * t->v[0] + w[1] * t->v[1] + w[2] * t->v[2];
                // How many texels one pixel spans, from the coordinates one pixel to the right and up.
                double wx[3], wy[3];
                if (Front(triangles, x + step, y, wx) != t || Front(triangles, x, y + step, wy) != t) continue;
                const ModelImage& image = t->texture->GetImage();
                const double du = (wx[0] * t->u[0] + wx[1] * t->u[1] + wx[2] * t->u[2]) - u;
                const double dv = (wy[0] * t->v[0] + wy[1] * t->v[1] + wy[2] * t->v[2]) - v;
                const int reach = 1 + int(std::ceil(std::max(std::abs(du) * image.width, std::abs(dv) * image.height)));
                Rgba texel;
                if (!PictureColour(image, u, v, reach, texel)) continue;
                const Rgba expected = {uint8_t(std::lround(texel.r * std::clamp(t->material.red, 0.0f, 1.0f))),
                                       uint8_t(std::lround(texel.g * std::clamp(t->material.green, 0.0f, 1.0f))),
                                       uint8_t(std::lround(texel.b * std::clamp(t->material.blue, 0.0f, 1.0f))), 255};
                const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
                ++compared;
                if (std::abs(got.r - expected.r) <= 16 && std::abs(got.g - expected.g) <= 16 &&
                    std::abs(got.b - expected.b) <= 16)
                    ++matching;
                else
                    ADD_FAILURE() << "pixel " << px << "," << py << " at uv " << u << "," << v << ": got " << int(got.r)
                                  << " " << int(got.g) << " " << int(got.b) << ", picture " << int(expected.r) << " "
                                  << int(expected.g) << " " << int(expected.b);
            }
        }
        EXPECT_GE(compared, 5);
        EXPECT_EQ(matching, compared);
    }
}
