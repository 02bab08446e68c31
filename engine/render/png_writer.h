#pragma once
// A small PNG encoder of our own: 8-bit RGBA, one IDAT chunk, rows filtered
// per row (the cheapest of the five PNG filters by the usual sum-of-bytes
// guess) and compressed with fixed-Huffman deflate and a greedy LZ77 match
// search. Flat-coloured screenshots come out at a few percent of raw size.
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

// The checksums PNG and zlib use (CRC-32 of ISO 3309, Adler-32 of RFC 1950).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);
// The zlib stream (RFC 1950 around RFC 1951 fixed-Huffman deflate) of the bytes.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace engine
