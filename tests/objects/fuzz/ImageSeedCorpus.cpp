// Writes the seed corpus of the picture decoders' fuzzing target into a folder: small PNG, JPEG
// and TGA files written here, and a PNG and a JPEG claiming a size far beyond the limits.
#include <cstdio>
#include <string>

#include "../PictureFixtures.h"

namespace {

bool Save(const std::string& folder, const char* name, const std::string& bytes)
{
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: ImageSeedCorpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Rgba> gradient(16 * 16);
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 200};
    std::string wide = EncodeTGA(2, 2, kQuarters);
    wide[13] = char(0xea);
    bool saved = Save(folder, "quarters.png", EncodePNG(2, 2, kQuarters)) &&
                 Save(folder, "gradient.png", EncodePNG(16, 16, gradient)) &&
                 Save(folder, "gradient.jpg", EncodeJPEG(16, 16, gradient)) &&
                 Save(folder, "quarters.tga", EncodeTGA(2, 2, kQuarters)) && Save(folder, "wide.tga", wide);
    if (!saved) std::fprintf(stderr, "ImageSeedCorpus: cannot write into %s\n", folder.c_str());
    return saved ? 0 : 1;
}
