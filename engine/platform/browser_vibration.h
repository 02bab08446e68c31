#pragma once
// The browser's Vibration API (navigator.vibrate), for the page's haptics.
// A pattern is milliseconds, buzz and pause in turn, starting with a buzz; the
// API has no strengths. Natively, and in a browser without the API, it is not
// available and Vibrate does nothing.
#include <span>

namespace engine {

class BrowserVibration {
public:
    static bool Available();
    // False when the browser refused (a page the player has not touched yet, a bad pattern).
    static bool Vibrate(std::span<const int> pattern);
};

}  // namespace engine
