#include "game/flow/level_bounds.h"

#include <cmath>

#include "engine/core/format.h"
#include "game/world/bezier.h"

namespace Kestova {

namespace {

// NaN fails the comparison too.
bool InBounds(const glm::vec3& p) {
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(p[i]) <= kMaximumLevelCoordinate)) return false;
    return true;
}

std::string OutOfBounds(const std::string& path, const glm::vec3& p) {
    return engine::Format("{0} puts a point at ({1}, {2}, {3}), beyond {4} units from the origin", path, p.x, p.y,
                          p.z, kMaximumLevelCoordinate);
}

}  // namespace

int CoinsOnSegment(const GroundPoint& a, const GroundPoint& b) {
    float length = Bezier::AproximateLength(a.position, a.position + a.rightKey, b.position + b.leftKey, b.position);
    // The bounds check counts a segment before it reaches the segment's far point, which may lie anywhere:
    // a length past what any level lays (or not a number) counts as too many coins.
    if (!(length * 0.5f < static_cast<float>(kMaximumLevelCoins))) return kMaximumLevelCoins + 1;
    return static_cast<int>(std::floor(length * 0.5f));
}

std::string CheckLevelBounds(const Level& level) {
    // Paths are spelled out only for the point that fails: every level load checks, and takes no heap block.
    auto stripPath = [](std::size_t s) { return "/cardboards/" + std::to_string(s); };
    auto pointPath = [&](std::size_t s, std::size_t i, const char* field) {
        return stripPath(s) + "/points/" + std::to_string(i) + field;
    };
    long long coins = 0;
    for (std::size_t s = 0; s < level.cardboards.size(); ++s) {
        const CardboardSave& strip = level.cardboards[s];
        if (!InBounds(strip.position)) return OutOfBounds(stripPath(s) + "/position", strip.position);
        bool run = false;
        for (std::size_t i = 0; i < strip.points.size(); ++i) {
            const GroundPoint& point = strip.points[i];
            const glm::vec3 at = strip.position + point.position;
            if (!InBounds(at)) return OutOfBounds(pointPath(s, i, "/position"), at);
            if (!InBounds(at + point.leftKey)) return OutOfBounds(pointPath(s, i, "/leftKey"), at + point.leftKey);
            if (!InBounds(at + point.rightKey)) return OutOfBounds(pointPath(s, i, "/rightKey"), at + point.rightKey);
            // Laid as the level controller lays them; the next point is checked at its own turn.
            if (point.battery) run = !run;
            if (run && i + 1 < strip.points.size()) coins += CoinsOnSegment(point, strip.points[i + 1]);
        }
    }
    for (std::size_t i = 0; i < level.itemSaves.size(); ++i)
        if (!InBounds(level.itemSaves[i].position))
            return OutOfBounds("/itemSaves/" + std::to_string(i) + "/position", level.itemSaves[i].position);
    if (!InBounds(level.finishPosition)) return OutOfBounds("/finishPosition", level.finishPosition);
    if (coins > kMaximumLevelCoins)
        return engine::Format("its strips would lay {0} coins, more than {1}", coins, kMaximumLevelCoins);
    return {};
}

}  // namespace Kestova
