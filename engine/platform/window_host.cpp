#include "engine/platform/window_host.h"

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"
#include "engine/core/world.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/screen_renderer.h"
#include "engine/platform/x11_lost_window.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/screen.h"

namespace engine {

glm::ivec2 FitWindowToDisplay(glm::ivec2 logical, glm::ivec2 display) {
    float scale = 1.0f;
    if (display.x > 0 && display.y > 0)
        scale = std::min({1.0f, 0.9f * static_cast<float>(display.y) / static_cast<float>(logical.y),
                          0.9f * static_cast<float>(display.x) / static_cast<float>(logical.x)});
    return glm::max(glm::ivec2(glm::round(glm::vec2(logical) * scale)), glm::ivec2(1));
}

WindowHost::WindowHost(World& world, glm::ivec2 logicalScreen)
    : world_(world),
      logical_(glm::max(logicalScreen, glm::ivec2(1))),
      defaultLocator_(std::make_unique<WorldPathLocator>(world)),
      locator_(defaultLocator_.get()) {}

WindowHost::~WindowHost() {
#if defined(__EMSCRIPTEN__)
    SDL_DelEventWatch(&WindowHost::WatchEvent, this);
#endif
    screen_.reset();  // its GL objects go before the context
    surface_.reset();
}

bool WindowHost::Open() {
    int started = 0;
    {
        // SDL tries Wayland first, which prints its own line when there is no Wayland session.
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        LogWarning(Format("[Host] cannot start SDL video: {0}", SDL_GetError()));
        return false;
    }
    // Without a display SDL falls back to its offscreen driver: an invisible
    // window would run in real time for nobody, so run headless instead.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        LogWarning(Format("[Host] no display (SDL chose its '{0}' video driver)", driver));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_DisplayMode mode{};
    glm::ivec2 display(0, 0);
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) display = {mode.w, mode.h};
    // Touch events come as touch only; no made-up mouse events from fingers or the other way round.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    GlSurface::Options options;
    options.title = "Kestova";
    options.windowSize = FitWindowToDisplay(logical_, display);
    surface_ = GlSurface::Create(options);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the surface holds its own reference
    if (!surface_) return false;
    if (driver == "x11") x11::WatchForLostWindow(surface_->window());
    screen_ = std::make_unique<ScreenRenderer>(world_);
    if (samples_) screen_->SetSamples(*samples_);
    if (!screen_->AttachWindow(*surface_)) {
        screen_.reset();
        surface_.reset();
        return false;
    }
    if (!samples_ && IsSoftwareRenderer(screen_->glRenderer()->description())) {
        screen_->SetSamples(1);
        LogInfo(Format("[Render] software GL ({0}): drawing without multisampling (--msaa 4 to have it)",
                       screen_->glRenderer()->description()));
    }
#if defined(__EMSCRIPTEN__)
    SDL_AddEventWatch(&WindowHost::WatchEvent, this);
#endif
    return true;
}

int WindowHost::WatchEvent(void* host, SDL_Event* event) {
    auto* self = static_cast<WindowHost*>(host);
    if (event->type == SDL_APP_TERMINATING) {  // the page is being closed
        self->Save();
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
        LogInfo("[Host] the page is hidden: the game pauses and saves");
        self->pause_.SetFocused(false);
        self->Save();
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        LogInfo("[Host] the page is shown again: the game goes on");
        self->pause_.SetFocused(true);
    }
    return 1;
}

void WindowHost::SetLogicalScreen(glm::ivec2 logicalScreen) {
    logical_ = glm::max(logicalScreen, glm::ivec2(1));
    Screen::SetSize(logical_.x, logical_.y);
    if (!surface_) return;
    // The window's size is in the page's CSS pixels: its drawing buffer gets the device's.
    int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(surface_->window(), &w, &h);
    SDL_GL_GetDrawableSize(surface_->window(), &pixelsW, &pixelsH);
    const float ratio = w > 0 && pixelsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(w) : 1.0f;
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(logical_) / ratio)), glm::ivec2(1));
    SDL_SetWindowSize(surface_->window(), size.x, size.y);
}

glm::ivec2 WindowHost::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(surface_->window(), &w, &h);
    return {w, h};
}

void WindowHost::SetSamples(int samples) {
    samples_ = samples;
    if (screen_) screen_->SetSamples(samples);
}

void WindowHost::Save() {
    if (save_) save_();
}

WindowKeyAction ActionForKey(int key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return WindowKeyAction::Back;
        case SDLK_p:
        case SDLK_SPACE:
        case SDLK_PAUSE: return WindowKeyAction::Pause;
        case SDLK_F11: return WindowKeyAction::Fullscreen;
        default: return WindowKeyAction::None;
    }
}

WindowEventAction ActionForWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: return WindowEventAction::Pause;
        // Only the focus itself: a window un-minimised or un-maximised while another one keeps the
        // focus is restored, shown and exposed, and the player is not looking at it yet.
        case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEventAction::Resume;
        case SDL_WINDOWEVENT_CLOSE: return WindowEventAction::Quit;
        default: return WindowEventAction::None;  // every frame is drawn anyway, paused or not
    }
}

void WindowHost::SetIcon(const WindowIcon& icon) {
    if (!surface_ || icon.size <= 0 || icon.rgba.size() != static_cast<std::size_t>(icon.size * icon.size) * 4) return;
    // SDL reads the bytes in memory order R, G, B, A.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.size,
                                                              icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return;
    SDL_SetWindowIcon(surface_->window(), picture);
    SDL_FreeSurface(picture);
}

void WindowHost::ToggleFullscreen() {
    SDL_Window* window = surface_->window();
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarning(Format("[Host] fullscreen could not be {0}: {1}", full ? "left" : "entered", SDL_GetError()));
}

void WindowHost::HandleKey(int key) {
    switch (ActionForKey(key)) {
        case WindowKeyAction::Back: pause_.PressBack(); break;
        case WindowKeyAction::Pause: pause_.TogglePlayerPause(); break;
        case WindowKeyAction::Fullscreen: ToggleFullscreen(); break;
        case WindowKeyAction::None: break;
    }
}

void WindowHost::HandleEvent(const SDL_Event& e, PointerSink* sink) {
    auto send = [&](PointerPhase phase, glm::vec2 p) {
        // A paused game takes no pointer input; a press that began before the pause still ends.
        if (sink && (!pause_.paused() || phase == PointerPhase::Up)) sink->OnPointerEvent({phase, p});
    };
    switch (e.type) {
        case SDL_QUIT: RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause_.SetFocused(false);
            Save();
            break;
        case SDL_APP_DIDENTERFOREGROUND: pause_.SetFocused(true); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) HandleKey(e.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            switch (ActionForWindowEvent(e.window.event)) {
                case WindowEventAction::Pause:
                    pause_.SetFocused(false);
                    Save();
                    break;
                case WindowEventAction::Resume: pause_.SetFocused(true); break;
                case WindowEventAction::Quit: RequestQuit(); break;
                case WindowEventAction::None: break;
            }
            break;
        default:
            if (std::optional<PointerEvent> pointer = pointerInput_.Translate(e, WindowSize(), logical_))
                send(pointer->phase, pointer->position);
            break;
    }
}

FrameLoop::HostFrame WindowHost::HostFrame() {
    return {[this](PointerSink* sink) {
                SDL_Event event;
                while (SDL_PollEvent(&event)) HandleEvent(event, sink);
            },
            [this](bool) {
                // A window destroyed from outside: nothing to draw into; quit as from a close.
                if (x11::WindowLost()) {
                    RequestQuit();
                    return;
                }
                screen_->Render();
                screen_->Present();  // waits for vsync
                if (x11::WindowLost()) RequestQuit();
            }};
}

void WindowHost::Begin(const Limit& limit) {
    FrameLoop::Limit frames{limit.frames, limit.seconds, true};
    FrameLoop::Setup setup{pointer_, locator_, screen_.get(), [this] { Save(); }, script_, recordFile_};
    loop_ = std::make_unique<FrameLoop>(world_, pause_, std::move(setup), frames);
    frequency_ = SDL_GetPerformanceFrequency();
    start_ = last_ = SDL_GetPerformanceCounter();
    if (!frameLogFile_.empty()) frameLog_.Open(frameLogFile_);
}

WindowHost::Result WindowHost::Finish() {
    const bool logWritten = frameLog_.Close();
    Result result = loop_->Finish();
    result.frameLogFailed = !logWritten;
    return result;
}

void WindowHost::FirstFrameShown() {
#if defined(__EMSCRIPTEN__)
    // The page hides its loading bar and notes the time to the first frame.
    if (loop_->frames() == 1) EM_ASM({ if (Module.kestovaFirstFrame) Module.kestovaFirstFrame(); });
#endif
}

bool WindowHost::Step() {
    const Uint64 now = SDL_GetPerformanceCounter();
    double clock = static_cast<double>(now - start_) / static_cast<double>(frequency_);
    float frameSeconds = static_cast<float>(static_cast<double>(now - last_) / static_cast<double>(frequency_));
    last_ = now;
    if (loop_->frames() == 0) frameSeconds = 0.0f;
    // From one shown frame to the next: the loop's work, the draw and the wait for the display.
    else frameLog_.Add(static_cast<double>(frameSeconds));
    if (fixedFrames_) {
        // The headless host's 1/60 s grid, whatever the display does: a script plays as it
        // does there. A slow display gets several frames at a time, only the last one drawn.
        const auto due = static_cast<std::int64_t>(clock / HeadlessHost::kFrameSeconds) - loop_->frames();
        const std::int64_t frames = std::clamp<std::int64_t>(due, 1, kMostFixedFramesAtOnce);
        FrameLoop::HostFrame host = HostFrame();
        const auto draw = host.draw;
        bool more = true;
        for (std::int64_t i = 0; i < frames && more; ++i) {
            host.draw = i + 1 == frames ? draw : nullptr;
            more = loop_->Step(static_cast<double>(loop_->frames()) * HeadlessHost::kFrameSeconds,
                               static_cast<float>(HeadlessHost::kFrameSeconds), host);
            FirstFrameShown();
        }
        return more;
    }
    const bool more = loop_->Step(clock, frameSeconds, HostFrame());
    FirstFrameShown();
#if !defined(__EMSCRIPTEN__)  // the browser slows a hidden page's frames itself
    // A minimised window may not wait for vsync: do not spin meanwhile.
    if (more && pause_.focusLost()) SDL_Delay(20);
#endif
    return more;
}

WindowHost::Result WindowHost::Run(const Limit& limit) {
    if (!surface_ && !Open()) return {};
    Begin(limit);
    while (Step()) {
    }
    return Finish();
}

}  // namespace engine
