// Models of other formats converted into COB files: real files that no one here wrote, checked
// against the importer's own command-line reader (`assimp info`), small files written by the test
// for materials and a node tree, hostile files, and the modelconvert tool.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "CobFixtures.h"
#include "ModelConverter.h"

namespace fs = std::filesystem;

namespace {

// Folder of the assimp sample models package; RealModelFiles skips its tests when the package is
// missing.
const std::string kModels = "/usr/share/assimp/models/";

// Triangle count and box of a scene. min starts high and max starts low so that the first vertex
// sets both, and a scene with no vertices is left with a negative Size.
struct Extents {
    long triangles = 0;
    double min[3] = {1e30, 1e30, 1e30}, max[3] = {-1e30, -1e30, -1e30};
    // Largest side of the box, used to scale the tolerance of the box comparison.
    double Size() const { return std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]}); }
};

// Every vertex where it is drawn: each object's center added down the tree.
void Measure(const QVObject& object, const double origin[3], Extents& extents)
{
    // Only each object's center is added on the way down, so any turn or scale of a source node
    // must already be in the vertices for the box to come out right.
    double here[3];
    for (int i = 0; i < 3; ++i) here[i] = origin[i] + object.GetCenterValues()[i];
    extents.triangles += long(object.GetTriangles().size());
    for (const COBVertex& v : object.GetVertices()) {
        const double p[3] = {here[0] + v.x, here[1] + v.y, here[2] + v.z};
        for (int i = 0; i < 3; ++i) {
            extents.min[i] = std::min(extents.min[i], p[i]);
            extents.max[i] = std::max(extents.max[i], p[i]);
        }
    }
    // Each child starts from this object's placed center, so a grandchild's position is the sum of
    // three centers plus its vertex.
    for (const Pointer<QVObject>& child : object.GetChildren()) Measure(*child, here, extents);
}

Extents MeasureModel(const QVObject& model)
{
    Extents extents;
    const double origin[3] = {0, 0, 0};
    Measure(model, origin, extents);
    return extents;
}

// Runs a shell command and returns its standard output. status is left untouched when the command
// cannot be started, and set to -1 when it does not exit normally.
std::string Output(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int end = pclose(pipe);
    status = WIFEXITED(end) ? WEXITSTATUS(end) : -1;
    return output;
}

// The peer's scene as drawn: `assimp export -ptv` places every mesh instance where its nodes put
// it, and `assimp info` on that file counts its triangles and measures its box.
bool PeerExtents(const std::string& path, const std::string& scratch, Extents& extents)
{
    int status = -1;
    // The export must succeed before its output file is read; any failure returns false, so the
    // caller's assertion fails instead of comparing against nothing.
    Output("assimp export '" + path + "' '" + scratch + "' -ptv >/dev/null 2>&1", status);
    if (status != 0) return false;
    const std::string info = Output("assimp info '" + scratch + "' 2>/dev/null", status);
    if (status != 0) return false;
    // Counts the Minimum point and Maximum point lines; only exactly one of each gives true, so a
    // report with no box or with two boxes is refused.
    int found = 0;
    size_t start = 0;
    while (start < info.size()) {
        // The last line may lack a newline, so the missing result of find is clamped to the end of
        // the text.
        const size_t end = std::min(info.find('\n', start), info.size());
        const std::string line = info.substr(start, end - start);
        start = end + 1;
        long vertices, bones, faces;
        char type[32];
        // "    3 (name): [112 / 0 / 98 | triangle]"
        const size_t bracket = line.find(": [");
        // Only meshes of triangles count: for the example line above, the third number, 98, is
        // added, while meshes of points or lines are skipped. %31[a-z] stops one short of the
        // 32-byte buffer, so the type word always fits with its terminator.
        if (bracket != std::string::npos &&
            std::sscanf(line.c_str() + bracket, ": [%ld / %ld / %ld | %31[a-z]", &vertices, &bones, &faces, type) ==
                4 &&
            std::string(type) == "triangle")
            extents.triangles += faces;
        if (std::sscanf(line.c_str(), "Minimum point (%lf %lf %lf)", &extents.min[0], &extents.min[1],
                        &extents.min[2]) == 3)
            ++found;
        if (std::sscanf(line.c_str(), "Maximum point (%lf %lf %lf)", &extents.max[0], &extents.max[1],
                        &extents.max[2]) == 3)
            ++found;
    }
    return found == 2;
}

// Converts into memory and reads the bytes back with the COB loader, so the tests check what the
// loader sees rather than what the converter meant to write. A failed conversion is recorded as a
// test failure with the converter's reason and returns a default LoadedModel.
LoadedModel Convert(const std::string& path, ModelConversionStats& stats)
{
    CobWriter cob;
    std::string error;
    if (!ConvertModel(path, cob, stats, error)) {
        ADD_FAILURE() << path << ": " << error;
        return LoadedModel();
    }
    return LoadBytes(cob.Bytes());
}

class ModelConverter : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(m_folder); }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    // Writes the text exactly as given, with no newline translation, and returns the full path for
    // use as a test input.
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    const std::string m_folder =
        (fs::temp_directory_path() / ("modelconvert-test-" + std::to_string(getpid()))).string();
};

class RealModelFiles : public ModelConverter {
  protected:
    // GTEST_SKIP leaves SetUp at once, so when the sample models are absent the folder is not made
    // and the test body does not run.
    void SetUp() override
    {
        if (!fs::exists(kModels + "OBJ/spider.obj")) GTEST_SKIP() << "assimp-testmodels is not installed";
        ModelConverter::SetUp();
    }
};

// One unit cube, the named material on all its faces.
const char kCubeMesh[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";

}  // namespace

// Each sample is measured twice: once by assimp's own tools after its node transforms are baked
// into vertices, and once by walking the converted COB tree. The triangle counts and the boxes
// must agree.
TEST_F(RealModelFiles, EveryFormatKeepsTheImportersTrianglesAndBox)
{
    const char* const files[] = {
        "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb",  // glTF 2, a deep tree of instanced meshes
        "glTF2/BoxTextured-glTF/BoxTextured.gltf",                // glTF 2, text with a buffer file
        "OBJ/spider.obj",                                         // with degenerate faces the importer drops
        "FBX/box.fbx",                                            // with pivot nodes
        "Collada/duck.dae",
        "PLY/Wuson.ply",
        "STL/Spider_binary.stl",
        "3DS/fels.3ds",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Extents peer;
        ASSERT_TRUE(PeerExtents(kModels + file, Path("peer.obj"), peer));
        ModelConversionStats stats;
        const LoadedModel converted = Convert(kModels + file, stats);
        ASSERT_TRUE(converted.loaded);
        EXPECT_TRUE(converted.errors.empty());
        const Extents ours = MeasureModel(*converted.model);
        EXPECT_EQ(ours.triangles, peer.triangles);
        // The converter's own count must also match what the loader reads back.
        EXPECT_EQ(stats.triangles, peer.triangles);
        // The tolerance grows with the model: for a model whose largest side is 200 units, each
        // box edge may differ by 0.2.
        const double tolerance = 1e-3 * peer.Size();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ours.min[i], peer.min[i], tolerance) << "axis " << i;
            EXPECT_NEAR(ours.max[i], peer.max[i], tolerance) << "axis " << i;
        }
    }
}

TEST_F(RealModelFiles, ATexturedMaterialKeepsItsBaseColour)
{
    // The textured box of the glTF samples: its base colour factor is white and multiplies its picture.
    ModelConversionStats stats;
    const LoadedModel converted = Convert(kModels + "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", stats);
    ASSERT_TRUE(converted.loaded);
    ASSERT_EQ(converted.model->GetChildren().size(), 1u);
    const QVObject& box = *converted.model->GetChildren()[0];
    ASSERT_EQ(box.GetMaterials().size(), 1u);
    EXPECT_FLOAT_EQ(box.GetMaterials()[0].red, 1.0f);
    EXPECT_FLOAT_EQ(box.GetMaterials()[0].opacity, 1.0f);
    // Texture coordinates are kept, one per vertex.
    EXPECT_EQ(box.GetTexCoords().size(), box.GetVertices().size());
}

TEST_F(ModelConverter, TwoMaterialsKeepTheirColoursAndFaces)
{
    // Red and Glass split the cube's six quad faces three and three, and Glass has d 0.5, which is
    // an opacity of one half.
    Write("two.mtl",
          "newmtl Red\nKd 1 0 0\nKa 0 0 0\nKs 0.5 0.5 0.5\n"
          "newmtl Glass\nKd 0 0.25 1\nd 0.5\n");
    const std::string obj = Write("two.obj", std::string("mtllib two.mtl\n") + kCubeMesh +
                                                 "o Crate\nusemtl Red\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\n"
                                                 "usemtl Glass\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
    ModelConversionStats stats;
    const LoadedModel converted = Convert(obj, stats);
    ASSERT_TRUE(converted.loaded);
    EXPECT_EQ(stats.materials, 2);
    ASSERT_EQ(converted.model->GetChildren().size(), 1u);
    const QVObject& crate = *converted.model->GetChildren()[0];
    const std::vector<COBMaterial>& materials = crate.GetMaterials();
    ASSERT_EQ(materials.size(), 2u);
    // The two materials may come in either order, so Red is picked out as the one whose red
    // channel is 1.
    const auto& red = materials[0].red == 1.0f ? materials[0] : materials[1];
    const auto& glass = materials[0].red == 1.0f ? materials[1] : materials[0];
    EXPECT_EQ(std::make_tuple(red.red, red.green, red.blue, red.opacity), std::make_tuple(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(red.specular, 0.5f, 1e-5f);
    EXPECT_EQ(std::make_tuple(glass.red, glass.green, glass.blue, glass.opacity),
              std::make_tuple(0.0f, 0.25f, 1.0f, 0.5f));
    // Neither glows: the file's ambient coefficient of 0.5 reads as no emission.
    EXPECT_FLOAT_EQ(red.ambient, 0.0f);
    int perMaterial[2] = {0, 0};
    // Each quad face becomes two triangles, so three quads per material give six triangles each.
    for (const COBTriangle& t : crate.GetTriangles()) ++perMaterial[t.material];
    EXPECT_EQ(perMaterial[0], 6);
    EXPECT_EQ(perMaterial[1], 6);
}

TEST_F(ModelConverter, ANodeTreeOfThreeLevelsDrawsWhereTheSourcePutsIt)
{
    // Base moves a unit cube to x + 10; Arm turns its child a quarter about z after moving it 3 along
    // x; Hand doubles the cube; Mirror (beside Arm) turns the cube inside out along x.
    const std::string cube =
        "<source id=\"p\"><float_array id=\"pa\" count=\"24\">0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 1 0 1 1 1 1 0 1 1"
        "</float_array><technique_common><accessor source=\"#pa\" count=\"8\" stride=\"3\"><param name=\"X\" "
        "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor>"
        "</technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
        "<triangles count=\"12\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 3 2 0 2 1 4 5 6 4 6 7 "
        "0 1 5 0 5 4 1 2 6 1 6 5 2 3 7 2 7 6 3 0 4 3 4 7</p></triangles>";
    const std::string dae =
        Write("tree.dae",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
              "<asset><unit meter=\"1\" name=\"meter\"/><up_axis>Y_UP</up_axis></asset>"
              "<library_geometries><geometry id=\"cube\" name=\"cube\"><mesh>" +
                  cube +
                  "</mesh></geometry></library_geometries>"
                  "<library_visual_scenes><visual_scene id=\"Scene\" name=\"Scene\">"
                  "<node id=\"Base\" name=\"Base\"><translate>10 0 0</translate><instance_geometry url=\"#cube\"/>"
                  "<node id=\"Arm\" name=\"Arm\"><rotate>0 0 1 90</rotate><translate>3 0 0</translate>"
                  "<node id=\"Hand\" name=\"Hand\"><scale>2 2 2</scale><instance_geometry url=\"#cube\"/></node></node>"
                  "<node id=\"Mirror\" name=\"Mirror\"><scale>-1 1 1</scale><instance_geometry url=\"#cube\"/></node>"
                  "</node></visual_scene></library_visual_scenes>"
                  "<scene><instance_visual_scene url=\"#Scene\"/></scene></COLLADA>\n");
    ModelConversionStats stats;
    const LoadedModel converted = Convert(dae, stats);
    ASSERT_TRUE(converted.loaded);
    const Extents ours = MeasureModel(*converted.model);
    // Three instances of the twelve-triangle cube: Base, Hand and Mirror.
    EXPECT_EQ(ours.triangles, 36);
    // Base [10, 11] × [0, 1]; Hand [8, 10] × [3, 5] × [0, 2]; Mirror [9, 10] × [0, 1].
    const double min[3] = {8, 0, 0}, max[3] = {11, 5, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ours.min[i], min[i], 1e-5) << "axis " << i;
        EXPECT_NEAR(ours.max[i], max[i], 1e-5) << "axis " << i;
    }
    Extents peer;
    // The result is also checked against assimp's only when its command-line tools are installed
    // and read the file, and then only the lower corner is compared.
    if (PeerExtents(dae, Path("peer.obj"), peer)) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ours.min[i], peer.min[i], 1e-4);
    }

    // The names and the tree are kept, and every face, mirrored or not, faces outwards.
    std::vector<std::string> names;
    std::vector<int> depths;
    int inward = 0;
    // Walks the tree in the loader's child order, recording each name with its depth. It also
    // counts triangles whose first corner's normal points toward the mean of the object's vertices
    // instead of away from it.
    std::function<void(const QVObject&, const double*, int)> walk = [&](const QVObject& object, const double* origin,
                                                                        int depth) {
        double here[3];
        for (int i = 0; i < 3; ++i) here[i] = origin[i] + object.GetCenterValues()[i];
        names.push_back(const_cast<QVObject&>(object).GetName().c_str());
        depths.push_back(depth);
        const std::vector<COBVertex>& v = object.GetVertices();
        if (!v.empty()) {
            double middle[3] = {0, 0, 0};
            for (const COBVertex& p : v) middle[0] += p.x, middle[1] += p.y, middle[2] += p.z;
            for (double& m : middle) m /= double(v.size());
            for (const COBTriangle& t : object.GetTriangles()) {
                const COBVertex& a = v[size_t(t.vertex[0])];
                const COBVertex& n = object.GetNormals()[size_t(t.normal[0])];
                // For a cube, the vector from its middle to any corner of a face leans outward, so
                // a dot product of zero or less marks a face turned inward. Mirror's negative
                // scale reverses the winding, which is the case this catches.
                if (n.x * (a.x - middle[0]) + n.y * (a.y - middle[1]) + n.z * (a.z - middle[2]) <= 0) ++inward;
            }
        }
        for (const Pointer<QVObject>& child : object.GetChildren()) walk(*child, here, depth + 1);
    };
    const double origin[3] = {0, 0, 0};
    walk(*converted.model, origin, 0);
    // The visual scene's name becomes the root's name.
    const std::vector<std::string> tree = {"Scene", "Base", "Arm", "Hand", "Mirror"};
    EXPECT_EQ(names, tree);
    // Mirror is a child of Base, beside Arm, so in this preorder it comes after Hand at depth 2.
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 3, 2}));
    EXPECT_EQ(inward, 0);
}

TEST_F(ModelConverter, HostileFilesAreRefusedWithTheirReason)
{
    // A folder that carries a model's name, to be opened as if it were a file.
    fs::create_directories(Path("folder.obj"));
    std::string truncated;
    // This is half of the real glTF sample when it is installed, and otherwise a JSON text cut off
    // mid-word; either way the importer must fail to parse it.
    if (fs::exists(kModels + "glTF2/BoxTextured-glTF/BoxTextured.gltf")) {
        std::ifstream source(kModels + "glTF2/BoxTextured-glTF/BoxTextured.gltf", std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
        truncated.resize(truncated.size() / 2);
    } else {
        truncated = "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [{\"primitives\": [{\"attr";
    }
    // Each case must fail with a non-empty error that holds its reason. The first case's empty
    // reason matches any message, since finding an empty string always succeeds.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {Write("half.gltf", truncated), ""},  // the importer's own words
        {Write("lost.obj", std::string("mtllib lost.mtl\n") + kCubeMesh + "usemtl A\nf 1 2 3\n"),
         "the material library \"lost.mtl\" it names is missing"},
        {Write("empty.stl", ""), "the file is empty"},
        {Path("folder.obj"), "it is a folder"},
        {Path("absent.glb"), "it does not exist"},
        {Write("lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nl 2 3\n"), "it holds no triangles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ModelConversionStats stats;
        std::string error;
        // All cases share out.cob, so checking that it is absent after each one shows that a
        // failed conversion leaves no file behind.
        EXPECT_FALSE(ConvertModelFile(c.path, Path("out.cob"), stats, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(Path("out.cob")));
    }
}

TEST_F(ModelConverter, TheToolWritesAFileCobinfoReadsAndAnswersWithItsExitStatus)
{
    const char* appDir = std::getenv("SOLVANE_APP_DIR");
    const std::string tools = std::string(appDir ? appDir : "app") + "/tools/";
    // Two quad faces of the cube, hence the four triangles the tool must report.
    const std::string obj = Write("box.obj", std::string(kCubeMesh) + "o Box\nf 1 4 3 2\nf 5 6 7 8\n");
    int status = -1;
    const std::string converted = Output(tools + "modelconvert '" + obj + "' '" + Path("box.cob") + "' 2>&1", status);
    EXPECT_EQ(status, 0) << converted;
    EXPECT_NE(converted.find("4 triangles"), std::string::npos) << converted;
    const std::string info = Output(tools + "cobinfo '" + Path("box.cob") + "' 2>&1", status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Box"), std::string::npos) << info;

    // An unreadable input gives status 1 and must not create the output file.
    const std::string unreadable =
        Output(tools + "modelconvert '" + Write("bad.obj", "") + "' '" + Path("bad.cob") + "' 2>&1", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(unreadable.find("the file is empty"), std::string::npos) << unreadable;
    EXPECT_FALSE(fs::exists(Path("bad.cob")));

    // No arguments, one path, an unknown option and three paths are each usage errors with status
    // 2.
    for (const std::string& arguments : std::vector<std::string>{"", "'" + obj + "'", "--frobnicate a b", "a b c"}) {
        Output(tools + "modelconvert " + arguments + " 2>/dev/null", status);
        EXPECT_EQ(status, 2) << arguments;
    }
    const std::string help = Output(tools + "modelconvert --help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("Usage: modelconvert"), std::string::npos);
}
