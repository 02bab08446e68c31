#pragma once
// PNG files of RGBA8 pixels, written with libpng: screenshots, previews and
// the icon.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// width x height RGBA8 pixels, row 0 (the top of the picture) first. Empty
// when the size does not match the pixels.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);
// Encodes and writes the file; false (after a "[Render]" error) when the
// size does not match or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine
