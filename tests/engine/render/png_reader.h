#pragma once
// A tiny PNG reader for tests: 8-bit RGBA, non-interlaced, with deflate
// blocks stored or fixed-Huffman (what our writer produces). Checks every
// chunk CRC and the zlib Adler-32; any problem gives ok = false and a reason.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"

namespace render_test {

struct DecodedPng {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row 0 first
};

class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& d, std::size_t start) : data_(d), byte_(start) {}
    int Bit() {
        if (byte_ >= data_.size()) {
            failed = true;
            return 0;
        }
        int b = (data_[byte_] >> bit_) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++byte_;
        }
        return b;
    }
    std::uint32_t Bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(Bit()) << i;
        return v;
    }
    void AlignToByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++byte_;
        }
    }
    std::size_t byte() const { return byte_; }
    void Seek(std::size_t byte) {
        byte_ = byte;
        bit_ = 0;
    }
    bool failed = false;

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t byte_;
    int bit_ = 0;
};

inline bool Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out, std::string& error) {
    static const int lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                     33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) {
        error = "bad zlib header";
        return false;
    }
    BitReader r(z, 2);
    bool last = false;
    while (!last) {
        last = r.Bit();
        int type = static_cast<int>(r.Bits(2));
        if (type == 0) {
            r.AlignToByte();
            std::size_t p = r.byte();
            if (p + 4 > z.size()) return error = "truncated stored block", false;
            unsigned len = z[p] | (z[p + 1] << 8), nlen = z[p + 2] | (z[p + 3] << 8);
            if ((len ^ 0xFFFFu) != nlen || p + 4 + len > z.size()) return error = "bad stored block", false;
            out.insert(out.end(), z.begin() + static_cast<long>(p + 4), z.begin() + static_cast<long>(p + 4 + len));
            r.Seek(p + 4 + len);
            continue;
        }
        if (type != 1) return error = "only stored and fixed-Huffman blocks are read here", false;
        for (;;) {
            int code = 0, symbol = -1;
            for (int len = 1; len <= 9 && symbol < 0; ++len) {
                code = (code << 1) | r.Bit();
                if (len == 7 && code <= 23) symbol = 256 + code;
                else if (len == 8 && code >= 48 && code <= 191) symbol = code - 48;
                else if (len == 8 && code >= 192 && code <= 199) symbol = 280 + code - 192;
                else if (len == 9 && code >= 400) symbol = 144 + code - 400;
            }
            if (r.failed || symbol < 0 || symbol > 285) return error = "bad literal/length code", false;
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) break;
            int li = symbol - 257;
            int length = lengthBase[li] + static_cast<int>(r.Bits(lengthExtra[li]));
            int dc = 0;
            for (int i = 0; i < 5; ++i) dc = (dc << 1) | r.Bit();
            if (dc > 29) return error = "bad distance code", false;
            std::size_t distance = static_cast<std::size_t>(distBase[dc]) + r.Bits(distExtra[dc]);
            if (distance > out.size()) return error = "distance before the start", false;
            for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
    r.AlignToByte();
    std::size_t p = r.byte();
    if (p + 4 > z.size()) return error = "missing Adler-32", false;
    std::uint32_t adler = (std::uint32_t{z[p]} << 24) | (z[p + 1] << 16) | (z[p + 2] << 8) | z[p + 3];
    if (adler != engine::Adler32(out)) return error = "Adler-32 mismatch", false;
    return true;
}

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& png) {
    DecodedPng d;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return d.error = "no PNG signature", d;
    auto be32 = [&](std::size_t p) {
        return (std::uint32_t{png[p]} << 24) | (png[p + 1] << 16) | (png[p + 2] << 8) | png[p + 3];
    };
    std::vector<std::uint8_t> idat;
    bool sawEnd = false;
    for (std::size_t p = 8; p + 12 <= png.size() && !sawEnd;) {
        std::uint32_t length = be32(p);
        if (p + 12 + length > png.size()) return d.error = "truncated chunk", d;
        std::string type(png.begin() + static_cast<long>(p + 4), png.begin() + static_cast<long>(p + 8));
        std::span<const std::uint8_t> typed(png.data() + p + 4, length + 4);
        if (engine::Crc32(typed) != be32(p + 8 + length)) return d.error = "CRC mismatch in " + type, d;
        const std::uint8_t* data = png.data() + p + 8;
        if (type == "IHDR") {
            d.width = static_cast<int>(be32(p + 8));
            d.height = static_cast<int>(be32(p + 12));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) return d.error = "not 8-bit RGBA non-interlaced", d;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        p += 12 + length;
    }
    if (!sawEnd) return d.error = "no IEND", d;
    std::vector<std::uint8_t> raw;
    if (!Inflate(idat, raw, d.error)) return d;
    const std::size_t stride = static_cast<std::size_t>(d.width) * 4;
    if (raw.size() != (stride + 1) * static_cast<std::size_t>(d.height)) return d.error = "wrong data size", d;
    d.rgba.assign(stride * static_cast<std::size_t>(d.height), 0);
    for (int y = 0; y < d.height; ++y) {
        int filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
        const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
        std::uint8_t* row = &d.rgba[static_cast<std::size_t>(y) * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = (up && x >= 4) ? up[x - 4] : 0;
            int pr = 0;
            switch (filter) {
                case 0: pr = 0; break;
                case 1: pr = a; break;
                case 2: pr = b; break;
                case 3: pr = (a + b) / 2; break;
                case 4: {
                    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pr = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default: return d.error = "bad filter type", d;
            }
            row[x] = static_cast<std::uint8_t>(in[x] + pr);
        }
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
