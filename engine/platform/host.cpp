#include "engine/platform/host.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/camera_screen_locator.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/screen_renderer.h"
#include "engine/platform/window_host.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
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

    World world;
    world.MakeCurrent();

    std::unique_ptr<WindowHost> window;
    if (!options.headless) {
        window = std::make_unique<WindowHost>(world, screenSize);
        if (!window->Open()) {
            LogWarning("[Host] no window could be opened; running headless instead (3 seconds unless "
                       "--frames, --seconds or --script say otherwise)");
            window.reset();
        }
    }
    // Pointer input goes to the interface; scripts aim at interface rects first, then at world objects.
    PointerSink* pointer = &EventSystem::Of(world);
    CameraScreenLocator cameraLocator(world);
    UiScreenLocator locator(world, &cameraLocator);
    if (game.start) game.start(world);

    if (window) {
        window->SetPointerSink(pointer);
        window->SetScreenLocator(&locator);
        window->SetSave(game.save);
        window->SetIcon(game.icon);
        if (script) window->SetScript(std::move(*script));
        if (!options.recordFile.empty()) window->SetRecordFile(options.recordFile);
        WindowHost::Result result = window->Run({options.frames, options.seconds});
        return result.ok() ? 0 : 1;
    }

    // Draws only when a screenshot asks for it: the offscreen context starts then.
    ScreenRenderer screen(world);
    HeadlessHost host(world);
    host.SetScreenshotTaker(&screen);
    host.SetPointerSink(pointer);
    host.SetScreenLocator(&locator);
    host.SetSave(game.save);
    if (script) host.SetScript(std::move(*script));
    if (!options.recordFile.empty()) host.SetRecordFile(options.recordFile);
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
