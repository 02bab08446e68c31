#pragma once
// Reads a PNG for tests with libpng's simple API, as RGBA8; any problem
// (bad signature, a chunk's CRC, truncated data) gives ok = false and libpng's reason.
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace render_test {

struct DecodedPng {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row 0 first
};

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes) {
    DecodedPng d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        d.error = image.message;
        return d;
    }
    image.format = PNG_FORMAT_RGBA;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        d.error = image.message;
        d.rgba.clear();
        return d;
    }
    d.ok = true;
    return d;
}

inline DecodedPng ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes);
}

}  // namespace render_test
