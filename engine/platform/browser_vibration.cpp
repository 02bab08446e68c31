/*
 * Hands a buzz pattern to the page's navigator.vibrate through two JavaScript functions; in a
 * native build both methods simply answer false.
 */
#include "engine/platform/browser_vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(int, kestova_can_vibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// The pointer is a byte address, so shifting by 2 gives its index among 32-bit ints: address 1024
// is element 256.
EM_JS(int, kestova_vibrate, (const int* pattern, int count), {
    const ms = Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count));
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

bool BrowserVibration::Available() { return kestova_can_vibrate() != 0; }

bool BrowserVibration::Vibrate(std::span<const int> pattern) {
    if (pattern.empty() || !Available()) return false;
    return kestova_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
}
#else
bool BrowserVibration::Available() { return false; }
bool BrowserVibration::Vibrate(std::span<const int>) { return false; }
#endif

}  // namespace engine
