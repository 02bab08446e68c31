/*
 * Gives calendar time in whole seconds, from a replaceable function when one is set and from the
 * system clock otherwise.
 */
#include "engine/core/wall_clock.h"

#include <chrono>
#include <utility>

namespace engine::WallClock {

namespace {
// A function-local static, so it is constructed before its first use.
std::function<std::int64_t()>& Override() {
    static std::function<std::int64_t()> clock;
    return clock;
}
}  // namespace

std::int64_t Now() {
    if (const auto& clock = Override()) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SetForTests(std::function<std::int64_t()> clock) { Override() = std::move(clock); }

}  // namespace engine::WallClock
