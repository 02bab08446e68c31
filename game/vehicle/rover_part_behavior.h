#pragma once
// Base of every mounted vehicle part (body, wheels, spiked wheels, boosters):
// attaching to a mount point with a spawn animation, coming off again (back
// to its pool), flying off when the vehicle is lost, and the layer of its
// visuals. Each part has its own 2D rigid body on a child object.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "game/flow/level_enums.h"

namespace engine {
class Collider3D;
class Rigidbody2D;
}  // namespace engine

namespace Kestova {

class RoverBehavior;
class RoverPart;
class SnapPoint;

class RoverPartBehavior : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Rigidbody2D> rigidbodyRef;
    engine::AnimationCurve partSpawnCurve;      // scale 0 → 1 on mounting
    engine::AnimationCurve partDissapearCurve;  // scale 1 → 0 on unmounting
    // The pick collider of drag and drop (layer Pickable, on the part's root). Off while the part is in its
    // pool and while the vehicle drives; mounting it from the tray switches it back on.
    engine::Ref<engine::Collider3D> pickableCollidier;
    std::vector<engine::Ref<engine::SceneObject>> visualsObjects;

    RoverBehavior* Master() const { return master_.Get(); }
    const RoverPart* Data() const { return data_; }
    Kestova::SnapPoint* SnapPoint() const { return snapPoint_.Get(); }
    engine::Rigidbody2D* Rigidbody() const { return rigidbodyRef.Get(); }

    virtual void Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point);
    virtual void Disconect(bool immediately);
    virtual void OnButtonPressed() {}
    virtual void OnButtonReleased() {}
    virtual void OnButtonClick() {}
    virtual void Explode();

    void SetLayer(PhysicsLayer layer);
    void DisablePickableCollider();

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;

    glm::vec3 rigidbodyStartPosition{0.0f};
    glm::quat rigidbodyStartRotation = glm::identity<glm::quat>();
    engine::Ref<engine::Transform> rigidbodyParent;

private:
    void ResetRigidbody();

    engine::Ref<RoverBehavior> master_;
    const RoverPart* data_ = nullptr;
    engine::Ref<Kestova::SnapPoint> snapPoint_;
    engine::TweenCase scaleCase_;
    engine::TweenCase moveCase_;
};

}  // namespace Kestova
