#pragma once
// A wheel: hangs on a wheel joint from the vehicle's body, pushes the vehicle
// forward while it touches the ground, and stiffens its suspension with speed.
#include <cstdint>

#include "game/vehicle/rover_part_behavior.h"

namespace engine {
class Collider2D;
class MeshRenderer;
class WheelJoint2D;
}  // namespace engine

namespace Kestova {

class WheelPartBehavior : public RoverPartBehavior {
public:
    engine::Ref<engine::WheelJoint2D> wheelJoint;
    engine::Ref<engine::MeshRenderer> rendererRef;
    float force = 0.0f;  // newtons of drive while touching the ground
    engine::Ref<engine::Collider2D> colliderRef;

    static std::uint32_t GetLayerMask(PhysicsLayer layer) { return LayerMask(layer); }

    void Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point) override;
    void Disconect(bool immediately) override;
    void Explode() override;
    // Once per vehicle fixed step, before the vehicle's own forces.
    virtual void DriveUpdate();

    void Reflect(engine::Fields& f) override;
};

class SpikedWheelsPart : public WheelPartBehavior {
public:
    engine::Ref<engine::Transform> spikes;  // scale (0, 0, 1) retracted, (1, 1, 1) out

    bool IsPressed() const { return isPressed_; }

    void OnButtonPressed() override;
    void OnButtonReleased() override;
    void DriveUpdate() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    engine::Ref<engine::Component> circleCollider_;
    bool isPressed_ = false;
    engine::TweenCase spikesCase_;
};

}  // namespace Kestova
