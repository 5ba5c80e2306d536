// The fuzzing target of the project container: any bytes are opened as a container, and every
// element it lists is opened and read whole and from a seek, which must happen without a crash, a
// leak or undefined behaviour and never yield more bytes than the element's stated size.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MemoryStream.h"
#include "MultiFile.h"

namespace {

void ReadElement(MultiFile& container, const Pointer<MultiFileElement>& element)
{
    if (!container.OpenFile(element->GetName(), "rb")) return;
    const int64_t size = container.GetFileSize();
    unsigned char buffer[512];
    int64_t total = 0;
    while (!container.EndOfFile()) {
        const unsigned got = container.ReadData(buffer, 1, sizeof buffer);
        if (got == 0) break;
        total += got;
    }
    if (total > size) std::abort();
    if (container.Seek(static_cast<long>(size / 2), SEEK_SET)) container.ReadData(buffer, 3, 7);
    container.Seek(-1, SEEK_END);
    container.ReadData(buffer, 1, 1);
    container.CloseFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Pointer<MultiFile> container = new MultiFile();
    if (!container->OpenMultiFile(new MemoryStream(std::vector<unsigned char>(data, data + size)), "memory")) return 0;
    for (int i = 0; i < container->GetElementCount(); ++i) ReadElement(*container, container->GetElement(i));
    container->OpenFile("no such element", "rb");
    container->CloseMultiFile();
    return 0;
}
