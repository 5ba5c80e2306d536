// The fuzzing target of the COB reader: any bytes are loaded as a model, which must come back
// without a crash, a leak or undefined behaviour, holding only triangles that point inside their
// lists, and must then survive smoothing and the tree's lookups.
#include <cstdint>
#include <cstdlib>

#include "../CobFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const LoadedModel result = LoadBytes(std::vector<unsigned char>(data, data + size));
    if (!IndicesInside(*result.model)) std::abort();
    result.model->SmoothNormals(42.0f);
    if (!IndicesInside(*result.model)) std::abort();
    result.model->FindObject("NoName");
    return 0;
}
