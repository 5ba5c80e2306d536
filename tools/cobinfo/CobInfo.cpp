// cobinfo: what a COB file holds as this system reads it. For each file the object tree with
// names and vertex, triangle and material counts, the totals, and the box around every vertex
// where it is drawn (each object's center added down the tree), and the textures its materials
// name with the size of each picture the file carries. It is what an author runs on a model that
// looks wrong; --json gives the same for programs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "QVObject.h"
#include "Tarn.h"
#include "ToolArguments.h"

namespace {

// Printed by ReadToolArguments for --help, and by main after the "no file given" message; the exit
// statuses it lists are the ones main returns.
const char kUsage[] =
    "Usage: cobinfo [--json] FILE...\n"
    "Shows the object tree of binary Caligari COB files as Solvane reads them: names, vertex,\n"
    "triangle and material counts per object, totals, the bounding box of all vertices as drawn,\n"
    "and the textures the materials name with the size of their pictures. The reader's messages\n"
    "go to standard error.\n"
    "\n"
    "  --json   print one JSON array with an entry per file\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when every file loaded, 1 when one did not, 2 on a usage error.\n";

// Sums for one file's whole object tree; main starts a fresh one for each file, so totals never
// carry over between files.
struct Totals {
    long objects = 0, vertices = 0, triangles = 0, materials = 0;
};

// An axis-aligned box. min and max are uninitialized until the first Add, so `empty` must be
// checked before reading them, as PrintText and JsonEntry do.
struct Bounds {
    bool empty = true;
    double min[3], max[3];
    void Add(const double p[3])
    {
        for (int i = 0; i < 3; ++i) {
            // While the box is empty, the first point sets both min and max on every axis and
            // ignores their garbage. Example: Add (1,5,-2) then (3,0,-2) gives min (1,0,-2) and
            // max (3,5,-2).
            if (empty || p[i] < min[i]) min[i] = p[i];
            if (empty || p[i] > max[i]) max[i] = p[i];
        }
        empty = false;
    }
};

// Sums the counts and grows the box over `object` and its descendants; `origin` is where the
// object's parent has its origin when drawn.
void Measure(const QVObject& object, const double origin[3], Totals& totals, Bounds& bounds)
{
    // Centers accumulate down the tree. Example: a root centered at (1,0,0) with a child centered
    // at (0,2,0) puts the child's vertex (0,0,3) at (1,2,3).
    const double here[3] = {origin[0] + object.GetCenterValues()[0], origin[1] + object.GetCenterValues()[1],
                            origin[2] + object.GetCenterValues()[2]};
    ++totals.objects;
    totals.vertices += long(object.GetVertices().size());
    totals.triangles += long(object.GetTriangles().size());
    totals.materials += long(object.GetMaterials().size());
    for (const COBVertex& v : object.GetVertices()) {
        const double p[3] = {here[0] + v.x, here[1] + v.y, here[2] + v.z};
        bounds.Add(p);
    }
    // Each child gets this object's drawn origin, so recursion goes as deep as the tree.
    for (const Pointer<QVObject>& child : object.GetChildren()) Measure(*child, here, totals, bounds);
}

std::string NameOf(const QVObject& object)
{
    const String name = const_cast<QVObject&>(object).GetName();
    // The text tree shows an empty name as "(unnamed)", while JsonTree writes null for it instead.
    return name.IsEmpty() ? "(unnamed)" : name.c_str();
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // Names are bytes of no declared encoding: each is written as the code point of its value.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value)
{
    // JSON has no literal for NaN or infinity, so such a coordinate is written as null.
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A texture the materials name, each once in the order first named, and its picture when the file
// carries one that can be drawn.
struct TextureEntry {
    std::string name;
    const ModelTexture* picture = nullptr;
};

// Walks the tree depth-first and keeps each file name once. The first object and material naming
// it decide which picture is reported, and materials with no file name are skipped.
void CollectTextures(const QVObject& object, std::vector<TextureEntry>& textures)
{
    const auto& named = object.GetMaterialTextures();
    for (size_t i = 0; i < named.size(); ++i) {
        if (named[i].fileName.empty()) continue;
        const auto same = [&](const TextureEntry& entry) { return entry.name == named[i].fileName; };
        if (std::find_if(textures.begin(), textures.end(), same) != textures.end()) continue;
        // Material textures and loaded pictures are read as parallel lists by index. A material
        // past the end of the picture list, or with a null entry, is reported as having no
        // picture.
        const ModelTexture* picture = i < object.GetTextures().size() ? object.GetTextures()[i].get() : nullptr;
        textures.push_back({named[i].fileName, picture});
    }
    for (const Pointer<QVObject>& child : object.GetChildren()) CollectTextures(*child, textures);
}

void PrintTree(const QVObject& object, int depth)
{
    // The indent is 2+2*depth spaces and the name field is 28-2*depth wide, so the counts start at
    // column 30 at every depth. For example, depth 1 gives 4 spaces and width 26. From depth 14
    // the width stays at 1, and any name longer than its field pushes the counts right.
    std::printf("%*s%-*s vertices %zu  triangles %zu  materials %zu\n", 2 + 2 * depth, "", std::max(1, 28 - 2 * depth),
                NameOf(object).c_str(), object.GetVertices().size(), object.GetTriangles().size(),
                object.GetMaterials().size());
    for (const Pointer<QVObject>& child : object.GetChildren()) PrintTree(*child, depth + 1);
}

// Called only for files that loaded. The texture list is rebuilt here from the model rather than
// taken from Measure.
void PrintText(const char* file, const QVObject& model, const Totals& totals, const Bounds& bounds)
{
    std::printf("%s\n", file);
    PrintTree(model, 0);
    std::printf("  total: %ld objects, %ld vertices, %ld triangles, %ld materials\n", totals.objects, totals.vertices,
                totals.triangles, totals.materials);
    if (bounds.empty) {
        std::printf("  bounds: none (no vertices)\n");
    } else {
        std::printf("  bounds: (%g, %g, %g) to (%g, %g, %g)\n", bounds.min[0], bounds.min[1], bounds.min[2],
                    bounds.max[0], bounds.max[1], bounds.max[2]);
    }
    std::vector<TextureEntry> textures;
    CollectTextures(model, textures);
    for (const TextureEntry& texture : textures) {
        if (texture.picture) {
            std::printf("  texture %s: %d x %d pixels\n", texture.name.c_str(), texture.picture->GetImage().width,
                        texture.picture->GetImage().height);
        } else {
            std::printf("  texture %s: not drawn, no picture that can be read\n", texture.name.c_str());
        }
    }
}

// Nests children recursively in file order, with names as strings or null.
std::string JsonTree(const QVObject& object)
{
    const String name = const_cast<QVObject&>(object).GetName();
    std::string out = "{\"name\": " + (name.IsEmpty() ? std::string("null") : JsonString(name.c_str()));
    out += ", \"vertices\": " + std::to_string(object.GetVertices().size());
    out += ", \"triangles\": " + std::to_string(object.GetTriangles().size());
    out += ", \"materials\": " + std::to_string(object.GetMaterials().size());
    out += ", \"children\": [";
    const auto& children = object.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) out += (i ? ", " : "") + JsonTree(*children[i]);
    return out + "]}";
}

std::string JsonEntry(const char* file, const QVObject* model, const Totals& totals, const Bounds& bounds)
{
    // A file that failed to load gets only "file" and "loaded": false; all later keys need a
    // model.
    std::string out = "{\"file\": " + JsonString(file) + ", \"loaded\": " + (model ? "true" : "false");
    if (!model) return out + "}";
    out += ", \"objects\": " + JsonTree(*model);
    out += ", \"totals\": {\"objects\": " + std::to_string(totals.objects) +
           ", \"vertices\": " + std::to_string(totals.vertices) +
           ", \"triangles\": " + std::to_string(totals.triangles) +
           ", \"materials\": " + std::to_string(totals.materials) + "}";
    std::vector<TextureEntry> textures;
    CollectTextures(*model, textures);
    out += ", \"textures\": [";
    for (size_t i = 0; i < textures.size(); ++i) {
        const ModelTexture* picture = textures[i].picture;
        out += std::string(i ? ", " : "") + "{\"name\": " + JsonString(textures[i].name) +
               ", \"width\": " + (picture ? std::to_string(picture->GetImage().width) : "null") +
               ", \"height\": " + (picture ? std::to_string(picture->GetImage().height) : "null") + "}";
    }
    out += "]";
    out += ", \"bounds\": ";
    // A model with no vertices closes its entry with "bounds": null.
    if (bounds.empty) return out + "null}";
    out += "{\"min\": [" + JsonNumber(bounds.min[0]) + ", " + JsonNumber(bounds.min[1]) + ", " +
           JsonNumber(bounds.min[2]) + "], \"max\": [" + JsonNumber(bounds.max[0]) + ", " + JsonNumber(bounds.max[1]) +
           ", " + JsonNumber(bounds.max[2]) + "]}";
    return out + "}";
}

}  // namespace

int main(int argc, char** argv)
{
    ToolArguments arguments;
    // ReadToolArguments returns a status only for --help (0) or an unknown option (2); otherwise
    // parsing went through and the tool continues.
    if (const std::optional<int> status = ReadToolArguments(argc, argv, "cobinfo", kUsage, {"--json"}, arguments))
        return *status;
    const bool json = arguments.Has("--json");
    const std::vector<const char*>& files = arguments.files;
    if (files.empty()) {
        std::fprintf(stderr, "cobinfo: no file given\n%s", kUsage);
        return 2;
    }

    // Installed before any file is loaded and cleared before main returns.
    Tarn::SetDebugger(new DefaultDebugger);
    int status = 0;
    std::vector<std::string> entries;
    for (const char* file : files) {
        // A new model for each file, so one file's objects never mix into another's.
        Pointer<QVObject> model = new QVObject;
        Totals totals;
        Bounds bounds;
        const bool loaded = model->LoadFromFile(nullptr, file);
        if (!loaded) {
            std::fprintf(stderr, "cobinfo: %s does not load as a binary COB file\n", file);
            // Loading the remaining files continues; the status stays 1 even if later files load.
            status = 1;
        } else {
            const double origin[3] = {0, 0, 0};
            Measure(*model, origin, totals, bounds);
        }
        if (json) {
            // In JSON mode a failed file still gets an entry. In text mode it gets only the
            // standard error message.
            entries.push_back(JsonEntry(file, loaded ? model.Get() : nullptr, totals, bounds));
        } else if (loaded) {
            PrintText(file, *model, totals, bounds);
        }
    }
    if (json) {
        std::printf("[");
        // The first entry gets no comma and each entry sits on its own line indented two spaces.
        // Two entries print "[", "  e0,", "  e1", "]".
        for (size_t i = 0; i < entries.size(); ++i) std::printf("%s\n  %s", i ? "," : "", entries[i].c_str());
        std::printf("\n]\n");
    }
    // Clearing the debugger here means the reader has none installed once loading is over.
    Tarn::SetDebugger(nullptr);
    return status;
}
