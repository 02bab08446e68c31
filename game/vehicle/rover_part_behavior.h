#pragma once
// Base of every mounted vehicle part (body, wheels, boosters). The level
// pools lend parts by this kind; the mounting, driving and exploding
// behaviour of the parts builds on it.
#include "engine/core/component.h"

namespace Kestova {

class RoverPartBehavior : public engine::Component {};

// The vehicle body a level builds on.
class BodyPartBehavior : public RoverPartBehavior {};

}  // namespace Kestova
