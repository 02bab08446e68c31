#pragma once
// Host options: how the program is run (window or headless, screen size, how
// long, which input script), not how the game plays. Parsed from argv.
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The longest run any option or script step may ask for: as long as --frames
// can count at 60 frames a second (about 414 days). Beyond it a frame count
// no longer fits, and a larger value is surely a typo.
constexpr int kMaximumRunSeconds = std::numeric_limits<int>::max() / 60;

// Screen pixels a notch, rounded corners or a home indicator cover at each edge.
struct SafeAreaInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

struct HostOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;      // run this many frames, then quit
    std::optional<double> seconds;  // or run this long (unscaled seconds), then quit
    int screenWidth = 1080;         // pixels; portrait phone by default
    int screenHeight = 1920;
    std::string saveDir;            // empty: the save store's default place
    std::string scriptFile;         // input script to play back (empty: none)
    std::string recordFile;         // where to write the pointer input as a script (empty: none)
    std::string scene;              // first scene to load (asset name); empty: the game's own start
    std::optional<int> level;       // the game's level for this run (1 up); the saved one is left alone
    std::string assetsDir;          // the asset folder; empty: $KESTOVA_ASSETS, else the installed one
    std::optional<SafeAreaInsets> safeArea;  // what the screen's edges hide (none: the whole screen is safe)
    // Samples a pixel of the drawing, window and offscreen (0: none). Unset: the renderer's
    // default (RenderSystem::kScreenSamples), or none in a window on software GL.
    std::optional<int> msaa;
    std::string frameLogFile;       // where each frame's time goes (empty: nowhere); a summary at exit
    std::string audioOutFile;       // headless: the whole run's mix written here as a WAV at exit (empty: none)
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // empty on success; one line, ready to print
    bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] is the program and is skipped). Accepts "--name value"
// and "--name=value". Never exits and never throws: problems come back as error.
HostOptionsResult ParseHostOptions(int argc, const char* const* argv);

// The --help text: a usage line and one line per option.
std::string HostOptionsHelp(std::string_view program);

}  // namespace engine
