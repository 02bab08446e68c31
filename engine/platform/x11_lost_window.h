#pragma once
// A window destroyed from outside (not closed through the window manager, which
// asks first) is gone before SDL hears of it: the next frame's swap draws into a
// drawable that no longer exists, the X server answers BadDrawable, and Xlib's
// default answer to any error is to end the process, before the save is written.
// This catches the errors that say the window is gone so the host can quit as
// from a close; any other error goes on to the handler that was there before.
// Engine-only; no effect without X11 (other platforms, the browser).
namespace engine::x11 {

// Puts the handler in front of the one installed now (SDL's, or Xlib's own); once per process.
void WatchForLostWindow();
// An X error has said that the window is gone (latched: a lost window does not come back).
bool WindowLost();

}  // namespace engine::x11
