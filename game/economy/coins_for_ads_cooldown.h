#pragma once
// The store's coins-for-ads button pays once per cooldown: the time it is
// ready again is saved, so reopening the store, or the game, does not pay at
// once again. Read by the device's calendar clock; a clock set back leaves at
// most one cooldown to wait, never more.
#include <cstdint>
#include <string>

#include "game/core/save_object.h"

namespace Kestova {

class CoinsForAdsCooldown : public ISaveObject {
public:
    static inline const std::string SAVE_KEY = "coins_for_ads_ready_at";
    static constexpr std::int64_t kCooldownSeconds = 5 * 60;

    // The record in the game's save store; null when the store holds another kind under the key (logged).
    static CoinsForAdsCooldown* Get() { return GetSave<CoinsForAdsCooldown>(SAVE_KEY); }

    // Seconds until the button pays again (0: now), at most one cooldown.
    std::int64_t SecondsLeft(std::int64_t now) const;
    // A video was watched and paid: the next is one cooldown from now (saved soon).
    void Start(std::int64_t now);
    // "4:59": minutes and seconds left.
    static std::string Caption(std::int64_t secondsLeft);

    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("readyAt", readyAt_); }

private:
    std::int64_t readyAt_ = 0;  // seconds since 1970 UTC
};

}  // namespace Kestova
