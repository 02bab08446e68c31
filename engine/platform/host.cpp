#include "engine/platform/host.h"

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/browser_bridge.h"
#include "engine/platform/camera_screen_locator.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/screen_renderer.h"
#include "engine/platform/window_host.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_locator.h"

namespace engine {

int RunHost(const HostOptions& options, const GameHooks& game) {
    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = LoadScript(options.scriptFile);
        if (!parsed.ok()) {
            LogError("[Script] " + parsed.error);
            return 1;
        }
        script = std::move(parsed.script);
    }

    const glm::ivec2 screenSize(options.screenWidth, options.screenHeight);
    Camera::SetScreenSize(screenSize);

    // On the heap: in the browser the frames go on after this function has gone.
    struct Run {
        World world;
        CameraScreenLocator cameraLocator{world};
        UiScreenLocator locator{world, &cameraLocator};
    };
    auto run = std::make_unique<Run>();
    World& world = run->world;
    world.MakeCurrent();
    // What this run hands to global services goes with it (a test may run several hosts).
    struct GlobalsReset {
        bool safeArea = false;
        ~GlobalsReset() {
            SetBrowserLocator(nullptr);
            if (safeArea) SafeArea::SetProvider(nullptr);
        }
    } globalsReset;
    // A notched phone: the interface's pages keep inside what the insets leave. In the
    // browser they change as the page is turned, so the provider is always there.
#if defined(__EMSCRIPTEN__)
    const bool insetsChange = true;
#else
    const bool insetsChange = false;
#endif
    auto insets = std::make_shared<SafeAreaInsets>(options.safeArea.value_or(SafeAreaInsets{}));
    if (options.safeArea || insetsChange) {
        globalsReset.safeArea = true;
        SafeArea::SetProvider([insets] {
            return Rect2D{static_cast<float>(insets->left), static_cast<float>(insets->top),
                          static_cast<float>(Screen::width() - insets->left - insets->right),
                          static_cast<float>(Screen::height() - insets->top - insets->bottom)};
        });
    }

    std::unique_ptr<WindowHost> window;
    if (!options.headless) {
        window = std::make_unique<WindowHost>(world, screenSize);
        if (options.msaa) window->SetSamples(std::max(*options.msaa, 1));
        if (!window->Open()) {
            LogWarning("[Host] no window could be opened; running headless instead (3 seconds unless "
                       "--frames, --seconds or --script say otherwise)");
            window.reset();
        }
    }
    // Pointer input goes to the interface; scripts aim at interface rects first, then at world objects.
    PointerSink* pointer = &EventSystem::Of(world);
    UiScreenLocator& locator = run->locator;
    SetBrowserLocator(&locator);
    if (game.start && !game.start(world)) {
        LogError("[Host] The game could not start; nothing was run");
        return 1;
    }

    if (window) {
        window->SetPointerSink(pointer);
        window->SetScreenLocator(&locator);
        window->SetSave(game.save);
        window->SetIcon(game.icon);
        if (script) window->SetScript(std::move(*script));
        if (!options.recordFile.empty()) window->SetRecordFile(options.recordFile);
        if (!options.frameLogFile.empty()) window->SetFrameLog(options.frameLogFile);
#if defined(__EMSCRIPTEN__)
        // The browser calls every frame from now on: the run and the window stay for
        // good (the page is the game's lifetime), and this never returns.
        // A script plays on the headless host's fixed frames, so it ends as it does natively.
        window->SetFixedFrames(!options.scriptFile.empty());
        SetBrowserResizer([w = window.get(), insets](glm::ivec2 screen, SafeAreaInsets given) {
            *insets = given;
            w->SetLogicalScreen(screen);
        });
        window->Begin({options.frames, options.seconds});
        run.release();
        emscripten_set_main_loop_arg(
            [](void* host) {
                auto* w = static_cast<WindowHost*>(host);
                if (w->Step()) return;
                const WindowHost::Result& result = w->Finish();
                LogInfo(Format("[Host] run over after {0} frames{1}", result.frames,
                               result.ok() ? "" : " (the script failed)"));
                emscripten_cancel_main_loop();
            },
            window.release(), 0, 1);
        return 0;
#else
        WindowHost::Result result = window->Run({options.frames, options.seconds});
        return result.ok() ? 0 : 1;
#endif
    }

    // Draws only when a screenshot asks for it: the offscreen context starts then.
    ScreenRenderer screen(world);
    if (options.msaa) screen.SetSamples(std::max(*options.msaa, 1));
    HeadlessHost host(world);
    host.SetScreenshotTaker(&screen);
    host.SetPointerSink(pointer);
    host.SetScreenLocator(&locator);
    host.SetSave(game.save);
    if (script) host.SetScript(std::move(*script));
    if (!options.recordFile.empty()) host.SetRecordFile(options.recordFile);
    if (!options.frameLogFile.empty()) host.SetFrameLog(options.frameLogFile);
    HeadlessHost::Result result = host.Run({options.frames, options.seconds});
    return result.ok() ? 0 : 1;
}

std::filesystem::path DefaultSaveDirectory() {
    // SDL's per-user folder (made if missing): ~/.local/share/kestova/kestova on Linux.
    if (char* pref = SDL_GetPrefPath("kestova", "kestova")) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "kestova";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kestova";
    return {};
}

}  // namespace engine
