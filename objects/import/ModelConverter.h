// ModelConverter: turns a model of another format (glTF, OBJ, FBX, COLLADA, PLY, STL, 3DS and
// whatever else the Open Asset Import Library reads) into a binary COB file, so that the program
// and its viewers only ever read COB. Kept: the node tree with its names, every node's place (its
// world transform as the object's position matrix and center), the triangles with their texture
// coordinates, and per material the diffuse (base) colour, opacity, ambient and specular strength and
// its base-colour texture (a PNG, JPEG or TGA picture beside the model or inside it, carried in the COB
// file once however many materials use it). Not kept: other maps, vertex colours, cameras, lights,
// animation and skins.
#pragma once

#include <string>
#include <vector>

#include "CobWriter.h"

// What a conversion produced.
struct ModelConversionStats {
    long objects = 0;    // PolH and Grou chunks, one per node
    long triangles = 0;  // triangles written, after the importer's triangulation
    long materials = 0;  // Mat1 chunks
    long pictures = 0;   // pictures carried in the file, each once
    // Textures that could not be kept (the material then keeps its colour alone), one line each.
    std::vector<std::string> warnings;
};

// Reads the model at `inputPath` and builds its COB file in `cob`. False with `error` set to why
// the file cannot be read (the importer's own message where it gives one); `cob` is then unusable.
bool ConvertModel(const std::string& inputPath, CobWriter& cob, ModelConversionStats& stats, std::string& error);

// ConvertModel, then writes the COB file to `outputPath`; nothing is left at `outputPath` when the
// model or the output cannot be written.
bool ConvertModelFile(const std::string& inputPath, const std::string& outputPath, ModelConversionStats& stats,
                      std::string& error);
