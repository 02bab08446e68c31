/*
 * Plays haptics through a vibrate function that takes only a list of lengths. Patterns are cut
 * into segments by the Android converter, folded into an alternating buzz and pause list at
 * registration, and looked up by ID hash when played.
 */
#include "game/core/browser_haptic_wrapper.h"

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/platform/browser_vibration.h"
#include "game/core/android_haptic_wrapper.h"

namespace Kestova {

BrowserHapticWrapper::BrowserHapticWrapper() : vibrate(&engine::BrowserVibration::Vibrate) {}

std::vector<int> BrowserHapticWrapper::Convert(const HapticPattern& pattern) {
    const AndroidHapticWrapper::AndroidHapticPattern segments = AndroidHapticWrapper::Convert(pattern);
    std::vector<int> lengths;
    for (std::size_t i = 0; i < segments.Pattern.size(); ++i) {
        const bool buzz = segments.Amplitudes[i] != 0;
        const int ms = static_cast<int>(segments.Pattern[i]);
        if (lengths.empty() && !buzz) lengths.push_back(0);
        // An odd count means the last entry has an even index, which is a buzz.
        const bool lastIsBuzz = lengths.size() % 2 == 1;  // the list alternates, a buzz first
        if (!lengths.empty() && lastIsBuzz == buzz)
            lengths.back() += ms;
        else
            lengths.push_back(ms);
    }
    return lengths;
}

void BrowserHapticWrapper::Play(float duration, float) {
    // Whole milliseconds, truncated as the Android one-shot is.
    const int lengths[] = {static_cast<int>(duration * 1000.0f)};
    Try([&] { vibrate(lengths); }, "Failed to play haptic!");
}

void BrowserHapticWrapper::Play(const std::string& patternID) {
    auto it = registeredPatterns.find(engine::StringHash(patternID));
    if (it == registeredPatterns.end()) return;
    Try([&] { vibrate(it->second); }, engine::Format("Failed to play pattern with ID: {0}!", patternID));
}

void BrowserHapticWrapper::RegisterPattern(const HapticPattern& pattern) {
    registeredPatterns.try_emplace(engine::StringHash(pattern.ID), Convert(pattern));
}

}  // namespace Kestova
