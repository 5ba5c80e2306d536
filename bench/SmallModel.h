// The bytes of a small model file, a cube of twelve triangles, for benchmarks that place many
// instances and measure what each costs rather than what its triangles cost.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "CobWriter.h"

inline std::string SmallModelBytes()
{
    const std::vector<std::array<float, 3>> corners = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const std::vector<std::array<int, 3>> triangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                       {0, 1, 5}, {0, 5, 4}, {3, 6, 2}, {3, 7, 6},
                                                       {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    const CobWriter model = SolidModel("cube", corners, triangles, 0.8f, 0.8f, 0.8f);
    return std::string(model.Bytes().begin(), model.Bytes().end());
}
