// Writing a rendered frame as a PNG picture (8-bit RGB, no time stamp, so the same pixels always
// give the same file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgba` holds width * height pixels, top row first. False with `error` set when the file could
// not be written completely.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
