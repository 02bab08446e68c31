// The browser build's PNG encoder: libpng is not built for WebAssembly, and the
// page's script steps still write screenshots into its file system. 8-bit
// RGBA, one IDAT chunk, rows filtered per row and packed with fixed-Huffman
// deflate and a greedy match search. Native builds use libpng (png_writer.cpp).
// PNG encoding, written from the PNG (ISO 15948), zlib (RFC 1950) and
// deflate (RFC 1951) formats.
#include "engine/render/png_writer.h"

#if defined(__EMSCRIPTEN__)

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The checksums PNG and zlib use (CRC-32 of ISO 3309, Adler-32 of RFC 1950).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// Built once, on first use. Entry n is the CRC effect of one byte: 128 shifts down to 1 in seven
// steps, and the eighth turns it into 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Deflate's bit order: values go in from the lowest bit; Huffman codes go
// in from their highest bit, so they are reversed first.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Fewer than 8 bits stay pending between calls. The value must fit in count bits, since higher
    // ones would be ORed into whatever is written next.
    void Bits(std::uint32_t value, int count) {
        buffer_ |= static_cast<std::uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    // Code 3 of length 5 (00011) is reversed to 11000, so 24 goes to Bits.
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Pads the last partial byte with zero bits; without this call up to 7 bits would be lost.
    void Flush() {
        if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        used_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void Literal(BitWriter& w, int symbol) {
    // Symbols 0 to 255 are plain bytes, 256 ends the block and 257 upwards are match lengths. Byte
    // 65 becomes 0x71 in 8 bits, and 256 becomes 0 in 7 bits.
    if (symbol <= 143) w.Code(0x30 + symbol, 8);
    else if (symbol <= 255) w.Code(0x190 + (symbol - 144), 9);
    else if (symbol <= 279) w.Code(symbol - 256, 7);
    else w.Code(0xC0 + (symbol - 280), 8);
}

// Entry li belongs to symbol 257 + li: the shortest length it covers, with the extra bits below
// adding the rest. Length 258 has its own entry without extra bits.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Same scheme for distances; the last entry reaches 24577 + 8191 = 32768, the full window.
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768; anything smaller would run the searches
// below index 0. Length 20 at distance 100 gives symbol 269 with extra value 1 in 2 bits, then
// distance code 13 with extra value 3 in 5 bits.
void Match(BitWriter& w, int length, int distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    Literal(w, 257 + li);
    w.Bits(static_cast<std::uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
    int di = 29;
    while (kDistanceBase[di] > distance) --di;
    w.Code(static_cast<std::uint32_t>(di), 5);
    w.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[di]), kDistanceExtra[di]);
}

void Deflate(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    // kMaxChain bounds the candidates tried per position, trading some compression for time on
    // repetitive input.
    constexpr int kWindow = 32768, kMaxMatch = 258, kMinMatch = 3, kHashBits = 15, kMaxChain = 48;
    BitWriter w(out);
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes
    const std::size_t n = in.size();
    // head holds the newest position for each hash, and prev links a position to the older one
    // with the same hash. prev is a ring of kWindow slots, so old links get overwritten; -1 means
    // none.
    std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int32_t> prev(kWindow, -1);
    auto hash = [&](std::size_t i) {
        // Reads three bytes, so callers first check that i + 3 does not pass the end.
        std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > n) return;
        std::uint32_t h = hash(i);
        prev[i % kWindow] = head[h];
        head[h] = static_cast<std::int32_t>(i);
    };
    std::size_t i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= n) {
            std::int32_t candidate = head[hash(i)];
            // Keeps the comparison inside the input: with 10 bytes left, no match exceeds 10.
            int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, n - i));
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                std::size_t c = static_cast<std::size_t>(candidate);
                if (i - c > static_cast<std::size_t>(kWindow)) break;
                // The source may run past i into the bytes being matched. Ten equal bytes become
                // one literal and a match of length 9 at distance 1.
                int length = 0;
                while (length < limit && in[c + length] == in[i + length]) ++length;
                // Strictly longer only: candidates come newest first, so a tie keeps the shorter
                // distance, which never needs more extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = static_cast<int>(i - c);
                    if (length == limit) break;
                }
                std::int32_t next = prev[c % kWindow];
                // Links must lead strictly backwards, or the walk could jump to unrelated
                // positions.
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            Match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += static_cast<std::size_t>(bestLength);
        } else {
            Literal(w, in[i]);
            insert(i);
            ++i;
        }
    }
    Literal(w, 256);  // end of block
    w.Flush();
}

// Highest byte first, as PNG fields and the zlib trailer need: 258 is written as 0, 0, 1, 2.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC covers type and data; start is therefore
    // taken after the length is written.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

// Picks the neighbour nearest to a + b - c. For 10, 20, 12 the estimate is 18 and the result 20.
// Ties go to a, then b, an order decoders rely on.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Each row prefixed by the filter that makes it cheapest (smallest sum of
// the bytes read as signed values).
std::vector<std::uint8_t> FilterRows(int width, int height, std::span<const std::uint8_t> rgba) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> best(stride), trial(stride);
    // Stands in for the row above the first one, which PNG treats as zeros.
    const std::vector<std::uint8_t> zeros(stride, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + stride * static_cast<std::size_t>(y);
        const std::uint8_t* up = y > 0 ? row - stride : zeros.data();
        long bestCost = -1;
        std::uint8_t bestFilter = 0;
        for (std::uint8_t filter = 0; filter < 5; ++filter) {
            long cost = 0;
            for (std::size_t x = 0; x < stride; ++x) {
                // Neighbours are four bytes back, the same channel of the previous pixel, and come
                // from unfiltered rows.
                int a = x >= 4 ? row[x - 4] : 0, b = up[x], c = x >= 4 ? up[x - 4] : 0;
                int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                                                                                                   : Paeth(a, b, c);
                // Wraps modulo 256, which the decoder's addition undoes: 5 predicted as 10 stores
                // 251, and costs 5 when read as -5.
                trial[x] = static_cast<std::uint8_t>(row[x] - predicted);
                cost += std::abs(static_cast<int>(static_cast<std::int8_t>(trial[x])));
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                // Swapping avoids a copy; the old contents left in trial are fully overwritten by
                // the next filter.
                best.swap(trial);
            }
        }
        out.push_back(bestFilter);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    const auto& table = CrcTable();
    // Inverted on entry and exit, so passing an earlier result as crc continues that checksum.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    for (std::uint8_t byte : bytes) {
        // Reducing at each byte keeps both sums below 65521. A single byte 97 gives 98 in each
        // half.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    Deflate(bytes, out);
    // The checksum is taken over the uncompressed bytes, not the deflate output.
    Put32(out, Adler32(bytes));
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    // An empty result signals failure, and WritePng checks for it. Widening before multiplying
    // avoids int overflow.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
    Chunk(png, "IHDR", header);
    // FilterRows adds one filter byte per row, so the compressed stream expands to (width * 4 + 1)
    // * height bytes.
    Chunk(png, "IDAT", ZlibCompress(FilterRows(width, height, rgba)));
    Chunk(png, "IEND", {});
    return png;
}


}  // namespace engine

#endif
