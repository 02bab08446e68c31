#include "engine/platform/browser_bridge.h"

#include <string>

#include "engine/core/format.h"
#include "engine/platform/script_player.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

namespace {
const ScreenLocator* g_locator = nullptr;
}

void SetBrowserLocator(const ScreenLocator* locator) { g_locator = locator; }

#if defined(__EMSCRIPTEN__)
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestova_locate(const char* path) {
    static std::string answer;  // lives until the next call; the page copies it at once
    answer.clear();
    if (!g_locator || !path) return answer.c_str();
    ScreenLocation where = g_locator->Locate(path);
    if (where.found && where.centre) answer = Format("{0},{1}", where.centre->x, where.centre->y);
    return answer.c_str();
}
#endif

}  // namespace engine
