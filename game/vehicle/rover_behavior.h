#pragma once
// The vehicle: assembled from a body and parts in the build phase, then
// driving itself in the drive phase with drag, gravity, damping and every
// force that parts and obstacles queued, until the finish or the floor.
//
// A vehicle that stops getting anywhere is lost as if it had touched the
// floor: when the furthest x it has reached along the track has not grown by
// stallDistance for stallSeconds, it explodes and the game over screen opens.
// A slow climb, a hover that drifts on or a flight all keep adding to that
// furthest x; rocking in a valley or standing still does not.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/tween/tween_system.h"
#include "game/vehicle/body_part_behavior.h"
#include "game/vehicle/wheel_part_behavior.h"

namespace engine {
class Rigidbody2D;
}

namespace Kestova {

class RoverPart;
class SnapPoint;

// One queued force; applied in the vehicle's next fixed step.
struct ForceData {
    glm::vec2 force{0.0f};     // world space, newtons or newton-seconds
    bool withPosition = false;  // false: at the centre of mass
    glm::vec2 position{0.0f};  // world point, read only when withPosition
    engine::ForceMode2D mode = engine::ForceMode2D::Force;
};

class RoverBehavior : public engine::Component {
public:
    // Authored
    float airResistanceMultiplier = 0.1f;    // quadratic drag coefficient
    float torqueResistanceMultiplier = 0.1f; // angular damping coefficient
    // No progress: the furthest x must grow by more than stallDistance (world units) within stallSeconds
    // (seconds of game time). A longer time spares slow climbs but leaves a stuck player waiting; a larger
    // distance catches a wider rocking but may cut short a crawl up a steep bend (the levels' slowest spike
    // climbs go 1.7 s between half-unit gains). stallSeconds <= 0 switches the rule off.
    float stallDistance = 0.5f;
    float stallSeconds = 4.0f;

    engine::Rigidbody2D* Rigidbody() const { return rigidbodyRef_.Get(); }
    BodyPartBehavior* Body() const { return body_.Get(); }
    const std::vector<engine::Ref<WheelPartBehavior>>& Wheels() const { return wheels; }
    const std::vector<engine::Ref<RoverPartBehavior>>& Parts() const { return parts; }
    const std::vector<engine::Ref<Kestova::SnapPoint>>& AvailableSnapPoints() const { return availableSnapPoints; }
    bool IsRunning() const { return isRunning_; }
    const glm::vec2& Gravity() const { return gravity_; }
    void SetGravity(const glm::vec2& g) { gravity_ = g; }
    float AirResistanceMult() const { return airResistanceMult_; }
    void SetAirResistanceMult(float value) { airResistanceMult_ = value; }
    const std::vector<ForceData>& QueuedForces() const { return forces; }
    const glm::vec3& Nearest() const { return nearest; }
    // Seconds of the drive since the furthest x last grew by stallDistance; 0 outside a drive.
    float SecondsWithoutProgress() const { return stallTime_; }

    // Assembly
    void SetBody(BodyPartBehavior* bodyPart, const RoverPart* data, const std::vector<int>& activeSlots);
    RoverPartBehavior* PlacePart(const RoverPart* partData, Kestova::SnapPoint* snap);
    void PlacePartPermanent(const RoverPart* partData, int pointId);
    void Disconect(RoverPartBehavior* part);
    void ResetRover();

    // Driving
    void Drive();
    void AddForce(const glm::vec2& force, const glm::vec2& position, engine::ForceMode2D mode);
    void AddForce(const glm::vec2& force, engine::ForceMode2D mode);
    void Finish(engine::Transform* finishPoint);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnFixedStep() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void AppendPart(RoverPartBehavior* part);
    void SetSimulated(bool simulated);
    // The furthest x grew enough, or the time without progress ran out and the vehicle is lost.
    void CheckProgress(float deltaTime);
    // The vehicle is lost: it explodes and the game over screen opens (once per drive).
    void Lose();

    engine::Ref<engine::Rigidbody2D> rigidbodyRef_;
    engine::Ref<BodyPartBehavior> body_;
    std::vector<engine::Ref<WheelPartBehavior>> wheels;
    std::vector<engine::Ref<RoverPartBehavior>> parts;
    std::vector<engine::Ref<RoverPartBehavior>> partsScratch_;  // lent to ResetRover
    std::vector<engine::Ref<Kestova::SnapPoint>> availableSnapPoints;
    std::vector<ForceData> forces;
    glm::vec3 nearest{0.0f};
    glm::vec2 gravity_{0.0f, -9.81f};
    float airResistanceMult_ = 1.0f;
    bool isRunning_ = false;
    bool lost_ = false;  // touched the floor, or stalled, in this drive
    float progressX_ = 0.0f;  // the furthest x when the progress clock last started, world units
    float stallTime_ = 0.0f;  // seconds since then
    bool stallRuleReported_ = false;  // a broken rule is logged once
    engine::TweenCase finishMoveCase_;
    engine::TweenCase finishRotateCase_;
};

}  // namespace Kestova
