#pragma once
// Silences the process's stderr while it lives: for calls into system
// libraries that print their own probing noise (ALSA looking for a sound card
// that is not there, Wayland looking for its socket) where the caller reports
// the outcome itself in one tagged line. Our own log lines must not be
// written meanwhile. POSIX only; elsewhere it does nothing.
namespace engine {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    [[maybe_unused]] int saved_ = -1;  // unused where stderr is left as it is (the browser)
};

}  // namespace engine
