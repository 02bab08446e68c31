#include "engine/platform/host.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/camera.h"

namespace engine {

int RunHost(const HostOptions& options, const GameHooks& game) {
    HeadlessHost::Limit limit{options.frames, options.seconds};
    if (!options.headless)
        LogWarning("[Host] the window host is not built yet; running headless instead (3 seconds unless "
                   "--frames, --seconds or --script say otherwise)");

    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = LoadScript(options.scriptFile);
        if (!parsed.ok()) {
            LogError("[Script] " + parsed.error);
            return 1;
        }
        script = std::move(parsed.script);
    }

    Camera::SetScreenSize({options.screenWidth, options.screenHeight});

    World world;
    world.MakeCurrent();
    if (game.start) game.start(world);

    // Draws only when a screenshot asks for it: the offscreen context starts then.
    ScreenRenderer screen(world);
    HeadlessHost host(world);
    host.SetScreenshotTaker(&screen);
    host.SetSave(game.save);
    if (script) host.SetScript(std::move(*script));
    if (!options.recordFile.empty()) host.SetRecordFile(options.recordFile);
    HeadlessHost::Result result = host.Run(limit);
    return result.ok() ? 0 : 1;
}

std::filesystem::path DefaultSaveDirectory() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "kestova";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kestova";
    return {};
}

}  // namespace engine
