// The binary COB files written by the original modelling program (Debian's assimp-testmodels),
// read by this reader and, as a cross-check, by the independent importer of `assimp info`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CobFixtures.h"
#include "DiskFile.h"

namespace {

const std::string kModels = "/usr/share/assimp/models/COB/";

struct Extents {
    long triangles = 0;
    double min[3] = {1e30, 1e30, 1e30}, max[3] = {-1e30, -1e30, -1e30};
};

// Every vertex where it is drawn: each object's center added down the tree.
void Measure(const QVObject& object, const double origin[3], Extents& extents)
{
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
    for (const Pointer<QVObject>& child : object.GetChildren()) Measure(*child, here, extents);
}

// The peer's face count and bounding box, from the text of `assimp info`.
bool PeerExtents(const std::string& path, Extents& extents)
{
    FILE* pipe = popen(("assimp info '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char line[512];
    int found = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        found += std::sscanf(line, "Faces: %ld", &extents.triangles);
        found += std::sscanf(line, "Minimum point (%lf %lf %lf)", &extents.min[0], &extents.min[1], &extents.min[2]);
        found += std::sscanf(line, "Maximum point (%lf %lf %lf)", &extents.max[0], &extents.max[1], &extents.max[2]);
    }
    return pclose(pipe) == 0 && found == 7;
}

struct Loaded {
    Pointer<QVObject> model = new QVObject;
    bool loaded = false;
    std::vector<std::string> errors;
};

Loaded LoadFromDisk(const std::string& path)
{
    ScopedRecordingDebugger debugger;
    Loaded result;
    result.loaded = result.model->LoadFromFile(nullptr, path.c_str());
    result.errors = debugger.Errors();
    return result;
}

class RealModels : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kModels + "spider_4_3.cob")) GTEST_SKIP() << "assimp-testmodels is not installed";
    }
};

}  // namespace

TEST_F(RealModels, BinaryFilesLoadCompletelyAndTextFilesAreRefused)
{
    for (const char* name : {"molecule", "spider_4_3", "spider_6_6", "dwarf"}) {
        const Loaded binary = LoadFromDisk(kModels + name + ".cob");
        EXPECT_TRUE(binary.loaded) << name;
        EXPECT_TRUE(binary.errors.empty()) << name;
        EXPECT_TRUE(IndicesInside(*binary.model)) << name;
        const std::string text = kModels + name + "_ascii.cob";
        const Loaded refused = LoadFromDisk(text);
        EXPECT_FALSE(refused.loaded);
        EXPECT_THAT(refused.errors, ::testing::ElementsAre("Not a binary COB file " + text + "\n"));
    }
}

// Without groups both readers place every vertex alike.
TEST_F(RealModels, FilesWithoutGroupsAgreeWithThePeer)
{
    for (const char* name : {"spider_4_3", "spider_6_6"}) {
        const std::string path = kModels + name + ".cob";
        Extents peer;
        if (!PeerExtents(path, peer)) GTEST_SKIP() << "assimp info is not available";
        Extents ours;
        const double origin[3] = {0, 0, 0};
        Measure(*LoadFromDisk(path).model, origin, ours);
        EXPECT_EQ(ours.triangles, peer.triangles) << name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ours.min[i], peer.min[i], 1e-5) << name;
            EXPECT_NEAR(ours.max[i], peer.max[i], 1e-5) << name;
        }
    }
}

// With groups the peer composes the group's matrix with its children's and shares equal meshes;
// this reader reads and drops the group's matrix and places each object by its own.
TEST_F(RealModels, GroupedFilesFollowTheReadersRules)
{
    const Loaded molecule = LoadFromDisk(kModels + "molecule.cob");
    EXPECT_STREQ(molecule.model->GetName(), "Nitrogen");
    EXPECT_TRUE(molecule.model->GetTriangles().empty());
    std::vector<std::string> names;
    for (const Pointer<QVObject>& sphere : molecule.model->GetChildren()) {
        names.push_back(sphere->GetName().c_str());
        EXPECT_EQ(sphere->GetTriangles().size(), 224u);
        EXPECT_EQ(sphere->GetMaterials().size(), 1u);
    }
    EXPECT_THAT(names, ::testing::ElementsAre("Sphere", "Sphere,1", "Sphere,3", "Sphere,2"));
    EXPECT_TRUE(molecule.model->FindObject("sphere,3"));

    const Loaded dwarf = LoadFromDisk(kModels + "dwarf.cob");
    ASSERT_EQ(dwarf.model->GetChildren().size(), 1u);
    QVObject& mesh = *dwarf.model->GetChildren()[0];
    EXPECT_STREQ(mesh.GetName(), "test2Mesh");
    Extents peer;
    if (PeerExtents(kModels + "dwarf.cob", peer)) {
        EXPECT_EQ(long(mesh.GetTriangles().size()), peer.triangles);
    }
}
