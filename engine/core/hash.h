#pragma once
// The game's stable 32-bit string hash. Saved skin selections store its
// values, so it must never change between runs, builds or platforms.
#include <cstdint>
#include <string_view>

namespace engine {

// Reads the UTF-8 text as UTF-16 code units (invalid bytes count as U+FFFD),
// feeds them in pairs to two accumulators and combines them; stops at the
// first zero unit.
std::int32_t StringHash(std::string_view utf8);

}  // namespace engine
