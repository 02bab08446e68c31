#pragma once
// Runs a world in a desktop window: SDL2 with OpenGL, portrait by default.
// The game sees the logical screen (--screen, 1080x1920 unless told): cameras
// frame it and the interface is laid out on it. It is drawn at the size it is
// shown in the window (the drawable's pixels, which follow resizing and differ
// from the window's size on high-DPI screens), centred with black bars; the
// window opens at the logical size scaled down to fit 90% of the display.
//   input   the left mouse button and the first finger become pointer
//           events (down, drag, up) in logical screen pixels from the top-left
//   saving  closing the window saves and quits, and so does a window destroyed
//           by another program (x11_lost_window.h); losing focus, minimising and
//           going to the background save (the pause path)
//   pause   losing focus or minimising pauses the game until the focus comes
//           back (GamePause: no fixed step, the music fades): a window restored
//           while another keeps the focus stays paused; P or Space pauses and
//           resumes. In the browser a hidden page (a locked phone, another tab)
//           pauses and saves at once, and closing the page saves
//   keys    Escape is the phone's back button (BackButton), F11 toggles fullscreen
//   time    real frame time (vsync paces the loop); scripts play on real time
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_time_log.h"
#include "engine/platform/game_pause.h"
#include "engine/platform/host.h"
#include "engine/platform/input_script.h"
#include "engine/platform/pointer.h"
#include "engine/platform/window_pointer.h"
#include "engine/platform/script_player.h"

union SDL_Event;

namespace engine {

class World;
class GlSurface;
class ScreenRenderer;

// The window size for a logical screen on a display: the screen scaled down
// (never up) to fit 90% of the display's height and width.
glm::ivec2 FitWindowToDisplay(glm::ivec2 logicalScreen, glm::ivec2 display);

class WindowHost {
public:
    struct Limit {
        std::optional<int> frames;
        std::optional<double> seconds;  // real seconds
    };
    using Result = FrameLoop::Result;

    WindowHost(World& world, glm::ivec2 logicalScreen);
    ~WindowHost();

    // Opens the window and its GL context; false (after a warning) when there
    // is no display or no GL: the caller may run headless instead.
    bool Open();

    void SetPointerSink(PointerSink* sink) { pointer_ = sink; }
    void SetScreenLocator(const ScreenLocator* locator) { locator_ = locator; }
    void SetSave(std::function<void()> save) { save_ = std::move(save); }
    void SetScript(Script script) { script_ = std::move(script); }
    void SetRecordFile(std::string path) { recordFile_ = std::move(path); }
    // Samples a pixel of the drawing (1: no multisampling). Unset: the renderer's
    // default, or none on software GL (IsSoftwareRenderer), where each sample is the processor's work.
    void SetSamples(int samples);
    // Writes the time from each shown frame to the next to this file (FrameTimeLog).
    void SetFrameLog(std::string path) { frameLogFile_ = std::move(path); }
    // Shown in the title bar and task switcher once the window is open.
    void SetIcon(const WindowIcon& icon);
    void RequestQuit() {
        if (loop_) loop_->RequestQuit();
    }
    // A new logical screen (the browser page was resized or turned): the game is laid
    // out for it from the next frame, and the window's drawing surface takes its size.
    void SetLogicalScreen(glm::ivec2 logicalScreen);
    // Frames on a fixed 1/60 s grid instead of the display's time, as the headless host
    // runs them; a display slower than 60 a second gets up to this many a step, drawn once.
    void SetFixedFrames(bool fixed) { fixedFrames_ = fixed; }
    static constexpr int kMostFixedFramesAtOnce = 8;

    // Runs until the window closes, a quit, the limit or a script error; saves on the way out.
    Result Run(const Limit& limit);
    // The same run a frame at a time, for hosts whose frames are called from outside
    // (the browser's animation frames): Begin once the window is open, then Step per
    // frame until it returns false, then Finish.
    void Begin(const Limit& limit);
    bool Step();
    Result Finish();

    // One event as the frame's poll hands it over (tests send synthetic window events this way;
    // a pointer event needs the open window).
    void HandleEvent(const SDL_Event& event, PointerSink* sink);
    const GamePause& pause() const { return pause_; }

private:
    void HandleKey(int key);
    void ToggleFullscreen();
    glm::ivec2 WindowSize() const;  // in window coordinates, as mouse and finger positions are
    FrameLoop::HostFrame HostFrame();
    void FirstFrameShown();
    void Save();
    // Called by SDL as an event is made, not when it is read: the browser calls no
    // frames for a hidden page, so its events would wait until it is shown again.
    static int WatchEvent(void* host, SDL_Event* event);

    World& world_;
    glm::ivec2 logical_;
    std::unique_ptr<GlSurface> surface_;
    std::unique_ptr<ScreenRenderer> screen_;
    std::unique_ptr<WorldPathLocator> defaultLocator_;
    PointerSink* pointer_ = nullptr;
    const ScreenLocator* locator_ = nullptr;
    std::function<void()> save_;
    std::optional<Script> script_;
    std::string recordFile_;
    std::optional<int> samples_;
    std::string frameLogFile_;
    FrameTimeLog frameLog_;
    std::unique_ptr<FrameLoop> loop_;
    std::uint64_t frequency_ = 1, start_ = 0, last_ = 0;
    bool fixedFrames_ = false;
    WindowPointer pointerInput_;
    GamePause pause_;
};

// What a key does in the window: the action for an SDL key code.
enum class WindowKeyAction { None, Back, Pause, Fullscreen };
WindowKeyAction ActionForKey(int sdlKey);

// What a window event does (SDL_WINDOWEVENT_*): the focus going or the window
// minimised pauses (and saves), only the focus coming back resumes, a close quits.
enum class WindowEventAction { None, Pause, Resume, Quit };
WindowEventAction ActionForWindowEvent(int sdlWindowEvent);

}  // namespace engine
