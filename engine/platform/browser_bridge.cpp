#include "engine/platform/browser_bridge.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/platform/script_player.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

namespace {
const ScreenLocator* g_locator = nullptr;
BrowserResizer g_resizer;
}  // namespace

void SetBrowserLocator(const ScreenLocator* locator) { g_locator = locator; }
void SetBrowserResizer(BrowserResizer resizer) { g_resizer = std::move(resizer); }

#if defined(__EMSCRIPTEN__)
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestova_locate(const char* path) {
    static std::string answer;  // lives until the next call; the page copies it at once
    answer.clear();
    if (!g_locator || !path) return answer.c_str();
    ScreenLocation where = g_locator->Locate(path);
    if (where.found && where.centre) answer = Format("{0},{1}", where.centre->x, where.centre->y);
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestova_resize(int width, int height, int top, int bottom, int left, int right) {
    // The page measures its own viewport; a size no screen has is refused rather than allocated.
    constexpr int kLargestSide = 16384;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return;
    const SafeAreaInsets insets{std::max(top, 0), std::max(bottom, 0), std::max(left, 0), std::max(right, 0)};
    if (g_resizer) g_resizer({width, height}, insets);
}
#endif

}  // namespace engine
