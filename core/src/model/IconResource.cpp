/*
 * Loads a binary PPM picture (P6, maximum 255) from a module resource into an IconPicture,
 * returning an empty icon when the resource is missing or malformed.
 */
#include "IconResource.h"

#include <cstdio>

#include "ResourceFile.h"

IconPicture ReadIconResource(void* module, const char* name)
{
    IconPicture icon;
    Pointer<ResourceFile> file = new ResourceFile;
    file->SetModule(module);
    if (!file->OpenFile(String(name) + "\nBITMAP", "rb")) return icon;
    std::vector<char> bytes(file->GetFileSize());
    if (bytes.empty() || file->ReadData(bytes.data(), static_cast<unsigned>(bytes.size()), 1) != 1) return icon;
    // The added zero ends the text that sscanf parses, and %n gives the length of the header.
    bytes.push_back(0);
    int w = 0, h = 0, maximum = 0, headerLength = 0;
    if (std::sscanf(bytes.data(), "P6 %d %d %d%n", &w, &h, &maximum, &headerLength) != 3 || maximum != 255) return icon;
    if (w <= 0 || h <= 0) return icon;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    // The +1 skips the one blank after the maximum: the header "P6 2 1 255" is 10 characters, so a
    // 2 by 1 icon needs 10 + 1 + 6 = 17 bytes in the resource.
    if (static_cast<size_t>(headerLength) + 1 + size > bytes.size() - 1) return icon;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data() + headerLength + 1);
    icon.pixels.assign(data, data + size);
    icon.width = w;
    icon.height = h;
    return icon;
}
