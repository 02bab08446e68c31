#pragma once
// Logging with three levels. Every line goes to stderr unless a LogCapture is
// alive, in which case it is recorded instead so tests can assert on exact texts.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

const char* LogLevelName(LogLevel level);

// Records every line written while it lives (nested captures: the innermost
// one receives the lines). Lines are not printed while captured unless
// echo is requested.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some line of the level equals the text exactly.
    bool Has(LogLevel level, std::string_view text) const;
    // True when some line of the level contains the fragment.
    bool HasFragment(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* previous_;
    bool echo_;
};

}  // namespace engine
