/*
 * Keeps an obstacle's loose 3D pieces in one of two states: held kinematic at recorded poses, or
 * released and thrown by the vehicle's 2D motion. Record must run while the pieces still stand in
 * place; Restore then matches poses to pieces by index, so both need the same list in the same
 * order.
 */
#include "game/world/obstacle_pieces.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/world_random.h"
#include "game/world/screen_jolt.h"

namespace Kestova {

void PiecePoses::Record(const ObstaclePieces& pieces) {
    positions.clear();
    rotations.clear();
    for (const auto& ref : pieces) {
        engine::Rigidbody3D* piece = ref.Get();
        // A null reference still takes a slot, so later pieces keep their index.
        positions.push_back(piece ? piece->transform().localPosition() : glm::vec3(0.0f));
        rotations.push_back(piece ? piece->transform().localEulerAngles() : glm::vec3(0.0f));
    }
}

void PiecePoses::Restore(const ObstaclePieces& pieces) const {
    for (std::size_t i = 0; i < pieces.size() && i < positions.size(); ++i) {
        engine::Rigidbody3D* piece = pieces[i].Get();
        if (!piece) continue;
        // Speeds are cleared while the body is still dynamic, before it is made kinematic below,
        // so none is left over from the last smash.
        if (!piece->isKinematic()) {
            piece->SetVelocity(glm::vec3(0.0f));
            piece->SetAngularVelocity(glm::vec3(0.0f));
        }
        piece->SetIsKinematic(true);
        piece->SetUseGravity(false);
        piece->transform().SetLocalPosition(positions[i]);
        piece->transform().SetLocalEulerAngles(rotations[i]);
    }
}

void SmashObstacle(RoverBehavior& rover, const engine::Collider2D& entering, const ObstaclePieces& pieces,
                   const SmashShape& shape) {
    engine::Rigidbody2D* body = rover.Rigidbody();
    if (!body) return;
    ScreenJolt::Play(ScreenJolt::kSmash);
    // Read once before braking, so the brake impulse does not weaken the throw.
    glm::vec2 v = body->velocity();
    float speed = glm::length(v);
    glm::vec2 com = body->worldCenterOfMass();
    float depth = rover.transform().position().z;

    glm::vec2 contact = entering.ClosestPoint(com + glm::vec2(0.0f, -shape.contactProbe));
    glm::vec2 dir = speed > 1e-5f ? v / speed : glm::vec2(0.0f);
    // 1 at rest, 0 from kUnbrakedSpeed on.
    float slowness = std::clamp((speed - kUnbrakedSpeed) / -kUnbrakedSpeed, 0.0f, 1.0f);
    // At speed 4 slowness is 0.6, so the brake is 5 * 0.6 = 3 and strength below is 1.4. At rest
    // dir is zero and the impulse vanishes.
    if (slowness > 0.0f)
        rover.AddForce(-dir * kBrakeImpulse * slowness, contact, engine::ForceMode2D::Impulse);
    // A fast vehicle throws the pieces twice as hard as a crawling one.
    float strength = 2.0f - slowness;

    // Lying below the centre of mass, it gives pieces level with the vehicle an upward push as
    // well.
    glm::vec3 reference{com.x, com.y - shape.pieceReferenceDrop, depth};
    glm::vec3 hitPoint{contact.x, contact.y, depth};
    for (const auto& ref : pieces) {
        engine::Rigidbody3D* piece = ref.Get();
        if (!piece) continue;
        if (shape.activatePieces) piece->object().SetActive(true);
        piece->SetIsKinematic(false);
        piece->SetUseGravity(true);
        glm::vec3 offset = piece->transform().position() - reference;
        float distance = glm::length(offset);
        glm::vec3 away = distance > 1e-5f ? offset / distance : glm::vec3(0.0f);
        // Full push at the reference point, 0.6 of it at distance 2, none from 5 on. Pieces out of
        // reach are still released and fall under gravity.
        float falloff = std::clamp((distance - kPieceReach) / -kPieceReach, 0.0f, 1.0f);
        // An impulse away from the piece's centre also makes it spin. Each piece present takes one
        // random draw, even when its push is zero.
        glm::vec3 point = hitPoint + shape.impulseSpread * WorldRandom::InsideUnitSphere();
        piece->AddImpulse(away * speed * strength * falloff, point);
    }
}

}  // namespace Kestova
