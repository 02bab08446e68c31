#pragma once
// Vibrations in a phone's browser through the Vibration API. The API takes
// only lengths (buzz, pause, buzz, ... in milliseconds), so patterns are cut
// into segments as on Android and their strengths dropped; a single buzz is
// one length, its intensity unused.
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/core/base_haptic_wrapper.h"

namespace Kestova {

class BrowserHapticWrapper : public BaseHapticWrapper {
public:
    // Takes a pattern of lengths to the browser; engine::BrowserVibration::Vibrate unless a test gives its own.
    using Vibrate = std::function<bool(std::span<const int>)>;

    BrowserHapticWrapper();
    explicit BrowserHapticWrapper(Vibrate vibrate) : vibrate(std::move(vibrate)) {}

    void Init() override {}
    void Play(float duration, float intensity) override;
    void Play(const std::string& patternID) override;
    void RegisterPattern(const HapticPattern& pattern) override;

    // The Android segments with the strengths dropped: neighbouring buzzes (events back
    // to back) join into one, and a pattern that starts with a pause starts with a 0 ms buzz.
    static std::vector<int> Convert(const HapticPattern& pattern);

private:
    Vibrate vibrate;
    std::unordered_map<std::int32_t, std::vector<int>> registeredPatterns;
};

}  // namespace Kestova
