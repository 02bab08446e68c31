// kestova: parses the host options, registers the game's kinds and runs the game in a host.
#include <cstdio>

#include "engine/platform/host_options.h"
#include "game/game_types.h"
#include "run_game.h"

int main(int argc, char** argv) {
    engine::HostOptionsResult parsed = engine::ParseHostOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "kestova: %s\nRun 'kestova --help' to see the options.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::HostOptionsHelp("kestova").c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("kestova %s\n", KESTOVA_VERSION);
        return 0;
    }
    Kestova::RegisterGameTypes();
    return kestova_app::RunGame(parsed.options);
}
