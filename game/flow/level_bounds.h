#pragma once
// The bounds a level must keep to before it is built. Authored data can hold
// any float: a strip point at 2e9 once made the load lay a coin every 2 units
// of a billion-unit curve, and coordinates that far out break the physics.
#include <string>

#include "game/flow/level.h"

namespace Kestova {

// Every point of a level (strip points and their handles, props, the finish)
// lies within this many world units of the origin, on each axis. The room
// spans a few hundred.
constexpr float kMaximumLevelCoordinate = 1e5f;
// No level lays more coins than this (the authored ones lay a few dozen).
constexpr int kMaximumLevelCoins = 5000;

// The coins laid along one segment of a strip, from point a to point b: one
// per 2 units of the curve's approximate length.
int CoinsOnSegment(const GroundPoint& a, const GroundPoint& b);

// Empty when the level keeps to the bounds; otherwise what is wrong, naming
// the field by its path in the level's file ("/cardboards/0/points/3/position").
std::string CheckLevelBounds(const Level& level);

}  // namespace Kestova
