#pragma once
// One mount point of a vehicle body: its marker (a ring sprite with a shadow
// and a 3D marker mesh), its drop-target collider and the force point of a
// booster mounted on it. Looks: hidden, free (red, 0.3), highlighted
// (green, 0.4, and a pulsing tick), switched off (gray, shrinking to nothing).
// The tick is what tells "this point takes the part you hold" without colour:
// it is drawn nearer the camera than a carried part, so the part never hides it.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace engine {
class Collider3D;
class Material;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace Kestova {

class SnapPoint : public engine::Component {
public:
    static constexpr float kFreeSize = 0.3f;
    static constexpr float kHighlightedSize = 0.4f;

    // Authored
    const engine::Material* redMaterial = nullptr;
    const engine::Material* greenMaterial = nullptr;
    const engine::Material* grayMaterial = nullptr;
    engine::Ref<engine::MeshRenderer> rendererRef;
    engine::Ref<engine::Collider3D> snapCollider;  // 3D collider on the Snap layer; on = a drop target
    engine::Ref<engine::Transform> forcePoint;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteRenderer> shadowSprite;
    engine::Ref<engine::SceneObject> tick;  // may be absent; active exactly while highlighted

    int Id() const { return id_; }
    void SetId(int id) { id_ = id; }
    engine::Transform* ForcePoint() const { return forcePoint.Get(); }
    bool IsActive() const;
    bool isRed() const { return isRed_; }
    const engine::TweenCase& spriteSizeCase() const { return spriteSizeCase_; }

    // Places the marker ring facing the camera, 3 units in front of it.
    void Init();
    void MakeRed();
    void MakeGreen();
    void EnableCollider();
    void DisableCollider();
    void SetActive(bool isActive);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;

private:
    void SetMaterial(const engine::Material* material);
    void ShowTick(bool shown);
    void AnimateSize(float to, bool hideWhenDone);
    void SetSize(const glm::vec2& size);
    glm::vec2 Size() const;

    int id_ = 0;
    bool isRed_ = true;
    engine::TweenCase spriteSizeCase_;
    glm::vec2 sizeFrom_{0.0f}, sizeTo_{0.0f};  // of the running size animation
};

}  // namespace Kestova
