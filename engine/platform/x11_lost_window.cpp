/*
 * Notes when the X server reports the window's drawable gone, so the host can ask WindowLost
 * instead of the process ending inside Xlib. WatchForLostWindow must come first: it installs
 * OnError and remembers the connection that SettleLostWindow later syncs. Without KESTOVA_X11 the
 * same functions do nothing and report no loss.
 */
#include "engine/platform/x11_lost_window.h"

#if defined(KESTOVA_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "engine/core/log.h"
#endif

namespace engine::x11 {

#if defined(KESTOVA_X11)
namespace {

std::atomic<bool> lost{false};
XErrorHandler previous = nullptr;
bool installed = false;
Display* connection = nullptr;

// Xlib calls this from inside whatever call met the error (the swap, an event read); it must not call
// back into Xlib, so it only notes the loss.
int OnError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadDrawable || error->error_code == BadWindow) {
        // One lost window can cause several errors; exchange lets only the first write the
        // warning.
        if (!lost.exchange(true)) {
            char line[128];
            std::snprintf(line, sizeof line, "[Host] the window is gone (X error %d on 0x%lx, request %d.%d)",
                          static_cast<int>(error->error_code), static_cast<unsigned long>(error->resourceid),
                          static_cast<int>(error->request_code), static_cast<int>(error->minor_code));
            LogWarning(line);
        }
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

void WatchForLostWindow(SDL_Window* window) {
    // A second install would store OnError as its own previous handler, and any other error would
    // then recurse without end.
    if (installed) return;
    installed = true;
    previous = XSetErrorHandler(OnError);
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        connection = info.info.x11.display;
}

bool WindowLost() { return lost.load(); }

void SettleLostWindow() {
    if (lost.load() && connection) XSync(connection, False);
}
#else
void WatchForLostWindow(SDL_Window*) {}
bool WindowLost() { return false; }
void SettleLostWindow() {}
#endif

}  // namespace engine::x11
