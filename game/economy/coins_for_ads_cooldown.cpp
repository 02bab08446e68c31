/*
 * Stores the moment of readiness instead of a running timer, so the wait is worked out from the
 * caller's clock on each query.
 */
#include "game/economy/coins_for_ads_cooldown.h"

#include <algorithm>
#include <cstdio>

namespace Kestova {

std::int64_t CoinsForAdsCooldown::SecondsLeft(std::int64_t now) const {
    // With readyAt_ at 1000, now 900 gives 100, now 1200 gives 0, and now 100 gives 900, held to
    // 300.
    return std::clamp<std::int64_t>(readyAt_ - now, 0, kCooldownSeconds);
}

void CoinsForAdsCooldown::Start(std::int64_t now) {
    readyAt_ = now + kCooldownSeconds;
    MarkSaveRequired();
}

std::string CoinsForAdsCooldown::Caption(std::int64_t secondsLeft) {
    const std::int64_t s = std::max<std::int64_t>(secondsLeft, 0);
    char text[32];
    // The seconds are padded to two digits: 65 gives "1:05".
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return text;
}

}  // namespace Kestova
