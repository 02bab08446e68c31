#pragma once
// What the cup pyramid and the road block share: the pieces' resting poses,
// put back on every placement, and the smash that brakes a slow vehicle and
// throws the pieces away from it.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Collider2D;
class Rigidbody3D;
}  // namespace engine

namespace Kestova {

class RoverBehavior;

using ObstaclePieces = std::vector<engine::Ref<engine::Rigidbody3D>>;

// Local positions and Euler angles (degrees) of the pieces, in list order.
struct PiecePoses {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> rotations;

    void Record(const ObstaclePieces& pieces);
    // Each piece at rest, kinematic, without gravity, back at its recorded pose.
    void Restore(const ObstaclePieces& pieces) const;
};

// Tuning of one obstacle kind, world units.
struct SmashShape {
    float contactProbe;        // how far below the vehicle's centre of mass the contact is sought
    float pieceReferenceDrop;  // how far below it the pieces are pushed away from
    float impulseSpread;       // radius of the random scatter of each piece's impulse point
    bool activatePieces;       // pieces start inactive and appear on the hit
};

// Speeds (units per second) at and above which a vehicle is no longer braked.
inline constexpr float kUnbrakedSpeed = 10.0f;
// Pieces farther than this (units) from the reference point get no push.
inline constexpr float kPieceReach = 5.0f;
// Newton-seconds against the motion for a vehicle at rest; falls off linearly to 0 at kUnbrakedSpeed.
inline constexpr float kBrakeImpulse = 5.0f;

// The vehicle `rover` entered the obstacle with collider `entering`.
void SmashObstacle(RoverBehavior& rover, const engine::Collider2D& entering, const ObstaclePieces& pieces,
                   const SmashShape& shape);

}  // namespace Kestova
