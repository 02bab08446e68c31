#pragma once
// The device's calendar clock, for what must count on while the game is
// closed (a cooldown kept in the save). Seconds since 1970-01-01 UTC. The
// player can set the clock back or forward: callers bound what a jump can do.
#include <cstdint>
#include <functional>

namespace engine::WallClock {

std::int64_t Now();
// Tests: a clock of their own; an empty function gives the device's back.
void SetForTests(std::function<std::int64_t()> clock);

}  // namespace engine::WallClock
