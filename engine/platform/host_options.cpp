/*
 * Turns the command line into a HostOptions value and produces the help text. One table of options
 * drives both: the parser looks each argument up there to learn whether it takes a value, and the
 * help prints the table in order. Flags are set in the parsing loop itself, while options with a
 * value go through a single function that converts, range-checks and stores them. Parsing stops at
 * the first bad argument and hands its message back in the result; rules that span several options
 * are checked after the loop, so argument order does not matter to them.
 */
#include "engine/platform/host_options.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/format.h"

namespace engine {

namespace {

// Larger than any real screen; keeps width*height and buffer sizes sane.
constexpr int kMaximumScreenSide = 16384;
// Far beyond any authored list (levels repeat after the last); keeps raising it safe.
constexpr int kMaximumLevel = 1000000;

// One row of the option table. Whether value is null decides how the parser treats the option:
// null refuses an inline value, non-null demands one.
struct OptionInfo {
    const char* name;
    const char* value;  // placeholder for the help text; null for flags
    const char* help;
};

// Built on the first call and kept for the life of the program, so pointers to its rows stay
// valid. A row alone only makes a name known: an option with a value also needs a branch in Apply,
// and a flag needs its line in ParseHostOptions, or it is accepted without effect.
const std::vector<OptionInfo>& Options() {
    static const std::vector<OptionInfo> options = {
        {"--help", nullptr, "print this help and exit"},
        {"--version", nullptr, "print the version and exit"},
        {"--headless", nullptr, "run without a window (same loop, fixed frame time of 1/60 s)"},
        {"--frames", "N", "run N frames, then quit"},
        {"--seconds", "S", "run S seconds of game time (at 60 frames a second), then quit"},
        {"--screen", "WIDTHxHEIGHT", "screen size in pixels to emulate (default 1080x1920, portrait)"},
        {"--save-dir", "DIR", "keep the save file in DIR instead of the default place"},
        {"--script", "FILE", "play back the input script FILE (JSON: waits, taps, drags, screenshots, quit)"},
        {"--record", "FILE", "write the pointer input of this run to FILE as an input script"},
        {"--scene", "NAME", "start in the scene asset NAME (e.g. examples/render/scene) instead of the game"},
        {"--level", "N", "play from level N in this run; the saved level number stays as it is"},
        {"--assets", "DIR", "read the game's assets from DIR (default: $KESTOVA_ASSETS, else the installed ones)"},
        {"--safe-area", "T,B,L,R", "emulate a notched phone: pixels at the top, bottom, left and right the game keeps clear"},
        {"--msaa", "N", "multisampling: 0 (off), 2, 4 or 8 samples a pixel, in the window and offscreen (default 4; 0 in a window on software GL)"},
        {"--frame-log", "FILE", "write each frame's time (ms) to FILE and print fps, median, 95th and 99th percentile at exit"},
        {"--audio-out", "FILE", "headless: write everything the run played (music and sounds, as mixed) to FILE as a WAV at exit"},
    };
    return options;
}

// The whole text must be digits with an optional leading minus: "12a" stops before the end and
// fails, as does a number too large for int. out may already hold 12 by then, so callers parse
// into a local and store it only on success.
bool ParseWholeNumber(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars)
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", which the range checks of the callers are not written
    // for; isfinite keeps them out.
    return ec == std::errc() && ptr == end && std::isfinite(out);
#else
    // libc++ (the browser build) has no floating-point from_chars; strtod
    // reads the same plain decimals once signs, spaces and hex are kept out.
    if (text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
#endif
}

bool ParseScreen(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    // The height is everything after the first x, so "1080x1920x3" fails on "1920x3".
    return ParseWholeNumber(text.substr(0, x), width) && ParseWholeNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= kMaximumScreenSide && height <= kMaximumScreenSide;
}

// Four whole numbers, none negative, that leave some of the screen between them.
bool ParseSafeArea(std::string_view text, SafeAreaInsets& out) {
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three values end at a comma, the fourth takes all that is left. With
        // "1,2,3,4,5" the last piece is "4,5", which is no whole number, so a fifth value is
        // refused; with "1,2,3" the third finds no comma.
        std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return false;
        if (!ParseWholeNumber(text.substr(0, comma), values[i]) || values[i] < 0 || values[i] > kMaximumScreenSide)
            return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    // The order typed, top, bottom, left, right, is the order in which SafeAreaInsets declares its
    // members; reordering those would swap the edges.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// Applies one option with its value; returns the error text or "".
std::string Apply(HostOptions& o, std::string_view name, std::string_view value) {
    if (name == "--frames") {
        int n = 0;
        if (!ParseWholeNumber(value, n)) return Format("--frames needs a whole number, got '{0}'", value);
        if (n < 1) return Format("--frames needs at least 1 frame, got '{0}'", value);
        o.frames = n;
    } else if (name == "--seconds") {
        double s = 0;
        if (!ParseNumber(value, s)) return Format("--seconds needs a number of seconds, got '{0}'", value);
        if (s <= 0) return Format("--seconds needs more than 0 seconds, got '{0}'", value);
        // The limit is 2147483647 / 60 = 35791394 seconds, which makes 2147483640 frames and so
        // still fits an int.
        if (s > kMaximumRunSeconds)
            return Format("--seconds needs at most {0} seconds, got '{1}'", kMaximumRunSeconds, value);
        o.seconds = s;
    } else if (name == "--screen") {
        int w = 0, h = 0;
        if (!ParseScreen(value, w, h))
            return Format("--screen needs WIDTHxHEIGHT in pixels (1 to {0} each, e.g. 1080x1920), got '{1}'",
                          kMaximumScreenSide, value);
        o.screenWidth = w;
        o.screenHeight = h;
    } else if (name == "--safe-area") {
        SafeAreaInsets insets;
        if (!ParseSafeArea(value, insets))
            return Format("--safe-area needs TOP,BOTTOM,LEFT,RIGHT in whole pixels (e.g. 132,102,0,0), got '{0}'",
                          value);
        o.safeArea = insets;
    } else if (name == "--level") {
        int n = 0;
        if (!ParseWholeNumber(value, n) || n < 1 || n > kMaximumLevel)
            return Format("--level needs a level number from 1 to {0}, got '{1}'", kMaximumLevel, value);
        o.level = n;
    } else if (name == "--msaa") {
        int n = 0;
        if (!ParseWholeNumber(value, n) || (n != 0 && n != 2 && n != 4 && n != 8))
            return Format("--msaa needs 0, 2, 4 or 8 samples a pixel, got '{0}'", value);
        // 0 is stored as a set value: it asks for no multisampling, while an unset msaa leaves the
        // choice to the renderer.
        o.msaa = n;
    } else if (name == "--save-dir" || name == "--script" || name == "--record" || name == "--scene" ||
               name == "--assets" || name == "--frame-log" || name == "--audio-out") {
        if (value.empty()) return Format("{0} needs a non-empty value", name);
        // The record file is the fallback of this chain, so a name added to the condition above
        // without its own case here would overwrite recordFile.
        std::string& target = name == "--save-dir" ? o.saveDir
                              : name == "--script" ? o.scriptFile
                              : name == "--scene"  ? o.scene
                              : name == "--assets" ? o.assetsDir
                              : name == "--frame-log" ? o.frameLogFile
                              : name == "--audio-out" ? o.audioOutFile
                                                   : o.recordFile;
        target = std::string(value);
    }
    return {};
}

}  // namespace

HostOptionsResult ParseHostOptions(int argc, const char* const* argv) {
    HostOptionsResult result;
    HostOptions& o = result.options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=' only, so "--save-dir=a=b" gives the value "a=b". An argument
        // without the two dashes stays whole and is reported as typed.
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionInfo* info = nullptr;
        for (const auto& option : Options())
            if (name == option.name) info = &option;
        if (!info) {
            result.error = arg.starts_with("-") ? Format("unknown option '{0}'", arg)
                                                : Format("unexpected argument '{0}'", arg);
            return result;
        }
        if (!info->value) {
            // Tests whether a value was given, not whether it has text, so "--headless=" is
            // refused too.
            if (inlineValue) {
                result.error = Format("{0} takes no value, got '{1}'", name, *inlineValue);
                return result;
            }
            if (name == "--help") o.help = true;
            if (name == "--version") o.version = true;
            if (name == "--headless") o.headless = true;
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc && argv[i + 1]) {
            // Advancing i consumes the value, so the loop does not read it as an option. A leading
            // dash is no obstacle: "--frames -5" gets as far as the message about needing at least
            // 1 frame.
            value = argv[++i];
        } else {
            result.error = Format("{0} needs a value ({1})", name, info->value);
            return result;
        }
        result.error = Apply(o, name, value);
        // A repeated option simply overwrites the earlier value, so the last one wins.
        if (!result.ok()) return result;
    }
    if (o.frames && o.seconds) result.error = "--frames and --seconds cannot be used together; pick one";
    // Checked here because --screen may follow --safe-area, and without it the default 1080x1920
    // applies. Insets of 960 at top and bottom add up to 1920 and are refused, since no row would
    // remain. The ok() test keeps an earlier error from being replaced.
    if (result.ok() && o.safeArea &&
        (o.safeArea->top + o.safeArea->bottom >= o.screenHeight || o.safeArea->left + o.safeArea->right >= o.screenWidth))
        result.error = Format("--safe-area leaves nothing of the {0}x{1} screen", o.screenWidth, o.screenHeight);
    return result;
}

std::string HostOptionsHelp(std::string_view program) {
    std::string text = Format("Usage: {0} [options]\n\nOptions:\n", program);
    for (const auto& option : Options()) {
        std::string left = option.name;
        if (option.value) left += std::string(" ") + option.value;
        // Pads the left column to 26 characters, so "--screen WIDTHxHEIGHT" with its 21 gets 5
        // spaces. An entry longer than 24 would push its own help text right but keep two spaces
        // before it.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += "  " + left + option.help + "\n";
    }
    text +=
        "\nWithout --frames or --seconds, a headless run lasts until its script ends, or 3 seconds without one.\n";
    return text;
}

}  // namespace engine
