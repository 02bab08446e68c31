#pragma once
// Where and along which axes a booster pushes the vehicle. A booster takes its
// mount point's rotation when mounted, so its own axes are the push axes.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/vehicle/snap_point.h"

namespace Kestova {

// World point (x, y) of the push: the mount point's force point; the mount
// point itself when it has none, the part's own position when it is unmounted.
inline glm::vec2 BoosterForcePoint(const RoverPartBehavior& part) {
    glm::vec3 p = part.transform().position();
    if (Kestova::SnapPoint* point = part.SnapPoint()) {
        engine::Transform* forcePoint = point->ForcePoint();
        p = forcePoint ? forcePoint->position() : point->transform().position();
    }
    return {p.x, p.y};
}

inline glm::vec2 XY(const glm::vec3& v) { return {v.x, v.y}; }

}  // namespace Kestova
