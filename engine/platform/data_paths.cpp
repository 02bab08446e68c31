/*
 * Works out where the assets and fonts are, checks that they exist and hands them to the loaders.
 * Problems come back as text in the result rather than as exceptions from the checks, so ok() is
 * worth asking before UseDataPaths.
 */
#include "engine/platform/data_paths.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/format.h"
#include "engine/data/assets.h"
#include "engine/ui/font.h"

namespace engine {

std::filesystem::path ProgramDataDirectory() {
    std::filesystem::path program;
    // SDL allocates this string, so it is copied and then freed; on null the working folder stands
    // in.
    if (char* base = SDL_GetBasePath()) {  // the program's folder, from /proc/self/exe on Linux
        program = base;
        SDL_free(base);
    }
    if (program.empty()) program = std::filesystem::current_path();
    // Resolved as text, without looking at the disk: /opt/game/bin/ becomes
    // /opt/game/share/kestova.
    return (program / ".." / "share" / "kestova").lexically_normal();
}

DataPaths FindDataPaths(const std::string& assetsOption, const std::filesystem::path& dataDirectory) {
    DataPaths paths;
    std::string from = "next to the program";
    if (!assetsOption.empty()) {
        paths.assets = assetsOption;
        from = "from --assets";
    } else if (const char* variable = std::getenv(kAssetsVariable); variable && *variable) {
        paths.assets = variable;
        from = Format("from {0}", kAssetsVariable);
    } else {
        paths.assets = dataDirectory / "assets";
    }
    paths.fonts = dataDirectory / "fonts";
    // With an error code, a folder that cannot be examined is reported as absent instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(paths.assets, ec)) {
        paths.error = Format("no asset folder at {0} ({1}); point to one with --assets DIR or {2}",
                             paths.assets.string(), from, kAssetsVariable);
        return paths;
    }
    for (const char* file : {kRegularFontFile, kBoldFontFile}) {
        if (!std::filesystem::is_regular_file(paths.fonts / file, ec)) {
            paths.error = Format("the font {0} is missing from {1} (the build copies it there from Debian's "
                                 "fonts-quicksand; reinstall the game or rerun cmake)",
                                 file, paths.fonts.string());
            return paths;
        }
    }
    return paths;
}

void UseDataPaths(const DataPaths& paths) {
    Assets::SetDefaultRoot(paths.assets.string());
    Font::SetFiles((paths.fonts / kRegularFontFile).string(), (paths.fonts / kBoldFontFile).string());
}

}  // namespace engine
