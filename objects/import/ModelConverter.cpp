#include "ModelConverter.h"

#include "ModelImage.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Polygons become triangles, points and lines are set apart from them, triangles without area
// (which draw nothing and have no normal) are dropped, and corners the files repeat per face are
// shared again, which keeps the COB file small.
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_FindDegenerates |
                                  aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure;

// Names longer than this are cut: the file stores a name's length in 16 bits, and no author reads
// more in the cast list or cobinfo.
constexpr size_t kMaxNameLength = 255;

// The share of light the fixed-function scene ambient (OpenGL's 0.2) adds to an ambient colour.
constexpr float kSceneAmbient = 0.2f;

float Luminance(const aiColor4D& colour)
{
    return 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
}

float Clamped(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

bool ColourOf(const aiMaterial* material, const char* key, unsigned type, unsigned index, aiColor4D& colour)
{
    return aiGetMaterialColor(material, key, type, index, &colour) == AI_SUCCESS;
}

// The COB material closest to `material`. A COB material has one colour and two strengths that the
// renderer applies to it: emission is (2 × ambient − 1) × colour, and specular a grey of that
// strength; the source's emissive and ambient colours become the share of the colour that glows.
// A textured material keeps its base colour too: drawing multiplies the picture by it.
CobMaterial MaterialOf(const aiMaterial* material)
{
    CobMaterial cob;
    aiColor4D diffuse(1, 1, 1, 1);
    if (!ColourOf(material, AI_MATKEY_BASE_COLOR, diffuse)) ColourOf(material, AI_MATKEY_COLOR_DIFFUSE, diffuse);
    cob.red = Clamped(diffuse.r);
    cob.green = Clamped(diffuse.g);
    cob.blue = Clamped(diffuse.b);

    float opacity = diffuse.a;
    material->Get(AI_MATKEY_OPACITY, opacity);
    cob.opacity = Clamped(opacity);

    aiColor4D emissive(0, 0, 0, 1), ambient(0, 0, 0, 1);
    ColourOf(material, AI_MATKEY_COLOR_EMISSIVE, emissive);
    ColourOf(material, AI_MATKEY_COLOR_AMBIENT, ambient);
    const float colour = Luminance(diffuse);
    const float glow =
        colour > 1e-6f ? Clamped((Luminance(emissive) + kSceneAmbient * Luminance(ambient)) / colour) : 0;
    cob.ambient = 0.5f + 0.5f * glow;

    aiColor4D specular(0, 0, 0, 1);
    float strength = 1;
    ColourOf(material, AI_MATKEY_COLOR_SPECULAR, specular);
    material->Get(AI_MATKEY_SHININESS_STRENGTH, strength);
    cob.specular = Clamped(Luminance(specular) * strength);
    return cob;
}

std::string NameOf(const aiNode* node)
{
    std::string name(node->mName.C_Str(), std::min<size_t>(node->mName.length, kMaxNameLength));
    return name;
}

// The node's name, where it is in the world, and how its own axes lie: its world transform as the
// position matrix the reader applies to the vertices, and its world origin as the object's center.
void PlaceObject(CobObjectFields& fields, const aiNode* node, const aiMatrix4x4& world, int32_t id, int32_t parentId)
{
    fields.id = id;
    fields.parentId = parentId;
    fields.name = NameOf(node);
    fields.center = {world.a4, world.b4, world.c4};
    fields.matrix = {world.a1, world.a2, world.a3, world.a4, world.b1, world.b2,
                     world.b3, world.b4, world.c1, world.c2, world.c3, world.c4};
}

// The node's meshes as one polygon object; the materials it uses are numbered from 0 in the order
// they are first met and returned in `used` (scene material indices).
CobPolygonObject PolygonObjectOf(const aiScene* scene, const aiNode* node, const aiMatrix4x4& world,
                                 std::vector<unsigned>& used, long& triangles)
{
    CobPolygonObject object;
    // A mirroring transform turns the winding over; the faces are written so that they still run
    // clockwise seen from outside once placed.
    const bool mirrored = world.Determinant() < 0;
    std::map<unsigned, int16_t> numbers;
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        if (node->mMeshes[m] >= scene->mNumMeshes) continue;
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
        auto [entry, added] = numbers.try_emplace(mesh->mMaterialIndex, int16_t(numbers.size()));
        if (added) used.push_back(mesh->mMaterialIndex);
        const int16_t number = entry->second;
        const int32_t first = int32_t(object.vertices.size());
        const aiVector3D* uv = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0] : nullptr;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            object.vertices.push_back({p.x, p.y, p.z});
            object.texCoords.push_back(uv ? std::array<float, 2>{uv[v].x, uv[v].y} : std::array<float, 2>{0, 0});
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3) continue;
            const int32_t a = first + int32_t(face.mIndices[0]);
            const int32_t b = first + int32_t(face.mIndices[1]);
            const int32_t c = first + int32_t(face.mIndices[2]);
            CobFace cob;
            cob.material = number;
            cob.corners = mirrored ? std::vector<std::array<int32_t, 2>>{{a, a}, {b, b}, {c, c}}
                                   : std::vector<std::array<int32_t, 2>>{{a, a}, {c, c}, {b, b}};
            object.faces.push_back(std::move(cob));
            ++triangles;
        }
    }
    return object;
}

bool HasTriangles(const aiScene* scene, const aiNode* node)
{
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        if (node->mMeshes[m] < scene->mNumMeshes &&
            (scene->mMeshes[node->mMeshes[m]]->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            return true;
    }
    return false;
}

// An OBJ file names its material libraries on "mtllib" lines; the importer would go on without a
// missing one and draw every face white, which an author would take for a broken import.
bool CheckMaterialLibraries(const fs::path& path, std::string& error)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension != ".obj") return true;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 6, "mtllib") != 0) continue;
        size_t name = line.find_first_not_of(" \t", start + 6);
        if (name == std::string::npos || name == start + 6) continue;
        std::string library = line.substr(name);
        while (!library.empty() && (library.back() == '\r' || library.back() == ' ' || library.back() == '\t'))
            library.pop_back();
        std::error_code ignored;
        if (!fs::is_regular_file(path.parent_path() / library, ignored)) {
            error = "the material library \"" + library + "\" it names is missing";
            return false;
        }
    }
    return true;
}

// Pictures larger than this are not carried: the reader refuses far smaller ones once decoded.
constexpr uintmax_t kMaxPictureBytes = uintmax_t{256} << 20;

bool ReadWholeFile(const fs::path& path, std::string& bytes)
{
    std::error_code status;
    const uintmax_t size = fs::file_size(path, status);
    if (status || size > kMaxPictureBytes) return false;
    std::ifstream file(path, std::ios::binary);
    bytes.resize(size_t(size));
    return file.read(bytes.data(), std::streamsize(size)) && file.gcount() == std::streamsize(size);
}

// The base-colour pictures of a model's materials, each carried once in the COB file.
class PictureTable {
  public:
    PictureTable(const aiScene* scene, const fs::path& folder) : m_scene(scene), m_folder(folder) {}

    // Sets `material.texture` and its wrap to the base-colour texture of `source`, when it has one
    // that can be carried; otherwise says why in `warnings`.
    void Texture(const aiMaterial* source, CobMaterial& material, std::vector<std::string>& warnings)
    {
        aiString path;
        aiTextureMapMode modes[2] = {aiTextureMapMode_Wrap, aiTextureMapMode_Wrap};
        aiTextureType type = aiTextureType_BASE_COLOR;
        if (source->GetTextureCount(type) == 0) type = aiTextureType_DIFFUSE;
        if (source->GetTextureCount(type) == 0) return;
        if (source->GetTexture(type, 0, &path, nullptr, nullptr, nullptr, nullptr, modes) != AI_SUCCESS) return;
        const std::string reference = path.C_Str();
        if (reference.empty()) return;
        auto found = m_names.find(reference);
        if (found == m_names.end()) found = m_names.emplace(reference, Carry(reference, source, warnings)).first;
        if (found->second.empty()) return;
        material.texture = found->second;
        material.repeat = modes[0] != aiTextureMapMode_Clamp && modes[0] != aiTextureMapMode_Decal;
    }

    // Writes the image chunks of every picture carried.
    long Write(CobWriter& cob, int32_t& nextId) const
    {
        for (const auto& [name, bytes] : m_pictures) cob.AddImage(nextId++, name, bytes);
        return long(m_pictures.size());
    }

  private:
    // The name under which the picture `reference` is carried; empty when it cannot be.
    std::string Carry(const std::string& reference, const aiMaterial* source, std::vector<std::string>& warnings)
    {
        const std::string materialName = source->GetName().C_Str();
        std::string bytes;
        std::string name;
        if (const aiTexture* embedded = m_scene->GetEmbeddedTexture(reference.c_str())) {
            if (embedded->mHeight != 0) {
                warnings.push_back("the texture " + reference + " of material " + materialName +
                                   " is stored as raw pixels, which are not kept");
                return {};
            }
            bytes.assign(reinterpret_cast<const char*>(embedded->pcData), embedded->mWidth);
            name = fs::path(embedded->mFilename.C_Str()).filename().string();
            if (name.empty()) name = "picture." + std::string(embedded->achFormatHint);
        } else {
            std::string relative = reference;
            std::replace(relative.begin(), relative.end(), '\\', '/');
            fs::path file = m_folder / relative;
            std::error_code status;
            if (!fs::is_regular_file(file, status)) file = m_folder / fs::path(relative).filename();
            if (!fs::is_regular_file(file, status) || !ReadWholeFile(file, bytes)) {
                warnings.push_back("the texture " + reference + " of material " + materialName +
                                   " cannot be read beside the model");
                return {};
            }
            name = file.filename().string();
        }
        // A picture is carried only when it will be drawn: the reader decodes it the same way.
        ModelImage image;
        std::string error;
        if (!DecodeModelImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error)) {
            warnings.push_back("the texture " + reference + " of material " + materialName +
                               " cannot be used: " + error);
            return {};
        }
        name = name.substr(0, kMaxNameLength - 8);
        // Two pictures of one name (from two folders) are told apart by a number in front.
        const std::string base = name;
        for (int n = 2; m_pictures.count(name); ++n) name = std::to_string(n) + "-" + base;
        m_pictures.emplace(name, std::move(bytes));
        return name;
    }

    const aiScene* m_scene;
    fs::path m_folder;
    std::map<std::string, std::string> m_names;     // reference in the model → name carried
    std::map<std::string, std::string> m_pictures;  // name carried → the file's bytes
};

}  // namespace

bool ConvertModel(const std::string& inputPath, CobWriter& cob, ModelConversionStats& stats, std::string& error)
{
    stats = ModelConversionStats();
    std::error_code status;
    const fs::path path(inputPath);
    if (fs::is_directory(path, status)) {
        error = "it is a folder";
        return false;
    }
    if (!fs::is_regular_file(path, status)) {
        error = fs::exists(path, status) ? "it is not a regular file" : "it does not exist";
        return false;
    }
    if (fs::file_size(path, status) == 0) {
        error = "the file is empty";
        return false;
    }
    if (!CheckMaterialLibraries(path, error)) return false;

    Assimp::Importer importer;
    importer.SetPropertyBool(AI_CONFIG_PP_FD_REMOVE, true);
    const aiScene* scene = importer.ReadFile(inputPath, kImportSteps);
    if (!scene || !scene->mRootNode) {
        error = importer.GetErrorString();
        if (error.empty()) error = "the importer cannot read it";
        return false;
    }

    // Depth first, parents before their children, as the reader needs them; a stack of its own
    // so that a deep tree in a hostile file cannot exhaust the call stack.
    struct Pending {
        const aiNode* node;
        int32_t parentId;
        aiMatrix4x4 parentWorld;
    };
    std::vector<Pending> pending{{scene->mRootNode, 0, aiMatrix4x4()}};
    PictureTable pictures(scene, path.parent_path());
    int32_t nextId = 1;
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const aiMatrix4x4 world = item.parentWorld * item.node->mTransformation;
        const int32_t id = nextId++;
        if (HasTriangles(scene, item.node)) {
            std::vector<unsigned> used;
            CobPolygonObject object = PolygonObjectOf(scene, item.node, world, used, stats.triangles);
            PlaceObject(object, item.node, world, id, item.parentId);
            cob.AddPolygonObject(object);
            for (size_t i = 0; i < used.size(); ++i) {
                CobMaterial material =
                    used[i] < scene->mNumMaterials ? MaterialOf(scene->mMaterials[used[i]]) : CobMaterial();
                if (used[i] < scene->mNumMaterials)
                    pictures.Texture(scene->mMaterials[used[i]], material, stats.warnings);
                material.id = nextId++;
                material.parentId = id;
                material.number = int16_t(i);
                cob.AddMaterial(material);
                ++stats.materials;
            }
        } else {
            CobObjectFields group;
            PlaceObject(group, item.node, world, id, item.parentId);
            cob.AddGroup(group);
        }
        ++stats.objects;
        // Pushed last to first, so that the children are written in their own order.
        for (unsigned c = item.node->mNumChildren; c-- > 0;) {
            if (item.node->mChildren[c]) pending.push_back({item.node->mChildren[c], id, world});
        }
    }
    stats.pictures = pictures.Write(cob, nextId);
    cob.AddEnd();
    if (stats.triangles == 0) {
        error = "it holds no triangles (only points, lines or no geometry at all)";
        return false;
    }
    return true;
}

bool ConvertModelFile(const std::string& inputPath, const std::string& outputPath, ModelConversionStats& stats,
                      std::string& error)
{
    CobWriter cob;
    if (!ConvertModel(inputPath, cob, stats, error)) return false;
    if (!cob.Save(outputPath)) {
        std::remove(outputPath.c_str());
        error = "cannot write " + outputPath;
        return false;
    }
    return true;
}
