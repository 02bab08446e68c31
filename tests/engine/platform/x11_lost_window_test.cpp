// The watch for a window destroyed from outside, fed the errors Xlib would hand it (no X server needed).
#include <gtest/gtest.h>

#include "engine/platform/x11_lost_window.h"

#if defined(KESTOVA_X11)
#include <X11/Xlib.h>  // after the engine's headers: Xlib's macros (None, Bool) would break them

namespace {

// What stood before the watch: SDL's handler, or Xlib's own, which ends the process.
int previousCalls = 0;
int StandsForTheDefault(Display*, XErrorEvent*) {
    ++previousCalls;
    return 0;
}

TEST(LostWindow, an_x_error_saying_the_window_is_gone_is_noted_and_any_other_goes_on_to_the_handler_before) {
    XSetErrorHandler(StandsForTheDefault);
    engine::x11::WatchForLostWindow();
    engine::x11::WatchForLostWindow();  // once: a second call must not put the watch in front of itself
    const XErrorHandler watch = XSetErrorHandler(nullptr);
    XSetErrorHandler(watch);
    ASSERT_NE(watch, &StandsForTheDefault);

    XErrorEvent error{};
    error.error_code = BadValue;
    watch(nullptr, &error);
    EXPECT_EQ(previousCalls, 1);
    EXPECT_FALSE(engine::x11::WindowLost());

    // What a swap into a window destroyed by another client gets (X_ShmPutImage).
    error.error_code = BadDrawable;
    EXPECT_EQ(watch(nullptr, &error), 0);
    EXPECT_TRUE(engine::x11::WindowLost());
    error.error_code = BadWindow;
    watch(nullptr, &error);
    EXPECT_EQ(previousCalls, 1) << "the window's errors never reach Xlib's exit";
    XSetErrorHandler(nullptr);
}

}  // namespace
#endif
