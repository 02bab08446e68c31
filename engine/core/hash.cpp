#include "engine/core/hash.h"

#include <vector>

namespace engine {

namespace {

// Decodes UTF-8 into UTF-16 code units, handing each to out.push_back in
// order; malformed sequences become U+FFFD.
template <class Out>
void AppendUtf16(std::string_view text, Out& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            std::uint32_t value = c & (0x7F >> len);
            for (std::size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) ok = false;
                else value = (value << 6) | (s[i + k] & 0x3F);
            }
            static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && value >= kMin[len] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
                cp = value;
            } else {
                cp = 0xFFFD;
                len = 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
        i += len;
    }
}

}  // namespace

namespace {
// Takes the units as they are decoded, so hashing a name (a pool looked up
// every redraw) allocates nothing: even units feed h1, odd ones h2, and the
// first zero unit ends the string.
struct PairHasher {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    std::size_t index = 0;
    bool ended = false;
    void push_back(std::uint16_t unit) {
        if (ended) return;
        if (unit == 0) {
            ended = true;
            return;
        }
        if (index++ % 2 == 0)
            h1 = (h1 * 33u) ^ unit;
        else
            h2 = (h2 * 33u) ^ unit;
    }
};
}  // namespace

std::int32_t StringHash(std::string_view utf8) {
    PairHasher hasher;
    AppendUtf16(utf8, hasher);
    return static_cast<std::int32_t>(hasher.h1 + hasher.h2 * 1566083941u);
}

}  // namespace engine
