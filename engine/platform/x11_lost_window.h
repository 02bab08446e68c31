#pragma once
// A window destroyed from outside (not closed through the window manager, which
// asks first) is gone before SDL hears of it: the next frame's swap draws into a
// drawable that no longer exists, the X server answers BadDrawable, and Xlib's
// default answer to any error is to end the process, before the save is written.
// This catches the errors that say the window is gone so the host can quit as
// from a close; any other error goes on to the handler that was there before.
// Engine-only; no effect without X11 (other platforms, the browser).
struct SDL_Window;

namespace engine::x11 {

// Puts the handler in front of the one installed now (SDL's, or Xlib's own); once per process.
// The window names the connection to the X server (null in tests: none).
void WatchForLostWindow(SDL_Window* window = nullptr);
// An X error has said that the window is gone (latched: a lost window does not come back).
bool WindowLost();
// Once SDL has torn down a lost window: its requests about the window fail too, and their errors must
// be read while the handler still stands (SDL puts Xlib's own back when its video quits).
void SettleLostWindow();

}  // namespace engine::x11
