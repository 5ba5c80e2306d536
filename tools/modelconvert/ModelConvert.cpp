// modelconvert: converts a model of another format (glTF, OBJ, FBX, COLLADA, PLY, STL, 3DS, ...)
// into a binary COB file that Solvane reads. The authoring program runs it when a model of such a
// format is inserted into the cast list; authors and scripts can run it themselves.
#include <cstdio>
#include <string>
#include <vector>

#include "ModelConverter.h"
#include "ToolArguments.h"

namespace {

const char kUsage[] =
    "Usage: modelconvert [--quiet] IN OUT.cob\n"
    "Converts the 3D model IN (glTF 2 .gltf/.glb, Wavefront .obj, FBX, COLLADA .dae, PLY, STL,\n"
    "3DS and the other formats of the Open Asset Import Library) into the binary Caligari COB\n"
    "file OUT.cob. Kept: the node tree with names and placement, triangles, and per material the\n"
    "base colour, opacity, ambient and specular strength and its base-colour texture (a PNG, JPEG\n"
    "or TGA picture inside the model or beside it, carried in OUT.cob). Not kept: other maps,\n"
    "vertex colours, cameras, lights and animation. A texture that cannot be kept is named on\n"
    "standard error; its material keeps its colour.\n"
    "\n"
    "  --quiet  print nothing on success\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when OUT.cob was written, 1 when IN cannot be read or OUT.cob cannot be\n"
    "written (the reason goes to standard error), 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv)
{
    ToolArguments arguments;
    if (const std::optional<int> status = ReadToolArguments(argc, argv, "modelconvert", kUsage, {"--quiet"}, arguments))
        return *status;
    const bool quiet = arguments.Has("--quiet");
    const std::vector<const char*>& files = arguments.files;
    if (files.size() != 2) {
        std::fprintf(stderr, "modelconvert: %s\n%s",
                     files.size() < 2 ? "give an input and an output file" : "too many files", kUsage);
        return 2;
    }
    ModelConversionStats stats;
    std::string error;
    if (!ConvertModelFile(files[0], files[1], stats, error)) {
        std::fprintf(stderr, "modelconvert: %s cannot be converted: %s\n", files[0], error.c_str());
        return 1;
    }
    for (const std::string& warning : stats.warnings) std::fprintf(stderr, "modelconvert: %s\n", warning.c_str());
    if (!quiet) {
        std::printf("%s: %ld objects, %ld triangles, %ld materials, %ld pictures\n", files[1], stats.objects,
                    stats.triangles, stats.materials, stats.pictures);
    }
    return 0;
}
