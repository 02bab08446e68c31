/*
 * Routes log lines through one global pointer, g_capture: while it is null a line goes to stderr,
 * otherwise the innermost living capture stores it and its echo flag decides about printing.
 * Captures link back through previous_, so they must be destroyed in the reverse order of their
 * construction. The query methods scan the stored lines.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view text) {
    bool print = true;
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        print = g_capture->echo_;
    }
    if (print) {
        // A string_view need not end in a zero, so the length is passed along; a zero inside the
        // text still ends the output.
        std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
}

LogCapture::LogCapture(bool echo) : previous_(g_capture), echo_(echo) { g_capture = this; }

LogCapture::~LogCapture() { g_capture = previous_; }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text == text) return true;
    return false;
}

bool LogCapture::HasFragment(LogLevel level, std::string_view fragment) const {
    // An empty fragment is found at position 0, so it matches any line of the level.
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
