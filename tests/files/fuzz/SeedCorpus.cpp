// Writes the seed corpora of the container and archive fuzzing targets into the two folders named:
// containers of a few elements, and archives bare, appended to a small program, and behind a
// program without any.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../ContainerWriter.h"
#include "ResourceArchive.h"

namespace {

// Writes the bytes to folder/name in binary mode, replacing any file already there.
void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Read as first and last byte offsets, inclusive, each range fits its data exactly: 88..97 spans
// the ten bytes of "0123456789", and 168..177 plus 178..180 span the thirteen bytes of
// "0123456789abc".
void WriteContainers(const std::filesystem::path& folder)
{
    Write(folder, "empty.slv", ContainerBytes(0, {}, {}));
    Write(folder, "one.slv", ContainerBytes(1, {{".castList", 88, 97}}, BytesOf("0123456789")));
    Write(folder, "two.slv",
          ContainerBytes(2, {{".castList", 168, 177}, {"Sound\\loose.wav", 178, 180}}, BytesOf("0123456789abc")));
    // Two element names that differ only in letter case.
    Write(folder, "same-name.slv", ContainerBytes(2, {{"a", 168, 169}, {"A", 170, 172}}, BytesOf("xyzzy")));
}

void WriteArchives(const std::filesystem::path& folder)
{
    Bytes archive;
    EncodeResourceArchive(
        {{kViewerProjectResourceName, kViewerProjectResourceType, BytesOf(std::string("QVMF\0\0\0\0", 8))},
         {"IDR_ICON", "PNG", BytesOf("icon")}},
        archive);
    Write(folder, "archive.bin", archive);
    Bytes empty;
    EncodeResourceArchive({}, empty);
    Write(folder, "empty-archive.bin", empty);
    // The same program bytes with no archive after them.
    Write(folder, "plain-program.bin",
          BytesOf("\x7f"
                  "ELF program bytes"));
    // program.bin is written first and then has the archive appended to it, giving the layout that
    // ReadAppendedArchive looks for.
    const std::string program = (folder / "program.bin").string();
    Write(folder, "program.bin",
          BytesOf("\x7f"
                  "ELF program bytes"));
    AppendResourceArchive(program.c_str(), archive);
}

}  // namespace

int main(int argc, char** argv)
{
    // Exits with 2 on a wrong argument count, before any folder is created.
    if (argc != 3) {
        std::fprintf(stderr,
                     "Usage: %s CONTAINER_FOLDER ARCHIVE_FOLDER\n"
                     "Writes the seed corpora of the container and archive fuzzing targets.\n",
                     argv[0]);
        return 2;
    }
    // Creating the folders succeeds as well when they already exist.
    std::filesystem::create_directories(argv[1]);
    std::filesystem::create_directories(argv[2]);
    WriteContainers(argv[1]);
    WriteArchives(argv[2]);
    return 0;
}
