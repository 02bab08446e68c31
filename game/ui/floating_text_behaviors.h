#pragma once
// Short-lived texts in the world, lent by named pools (the floating text
// controller spawns them):
//   FloatingTextHitBehavior  tilts in by 18 degrees one way or the other at
//                            a larger scale, settles upright and shrinks
//                            back, then deactivates itself (back to its pool)
//   FollowingTextBehavior    pops in and keeps to a moving object at an offset
// Both show their text through a world text label. Every animation is bound
// to the text's object and killed when it is deactivated, so a text taken
// back early and lent again starts clean.
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/world_text.h"

namespace Kestova {

class FloatingTextBaseBehavior : public engine::Component {
public:
    engine::Ref<engine::WorldText> textRef;  // authored: the label shown

    // textRef shows text in color.
    virtual void Activate(const std::string& text, const engine::Color& color);

    void Reflect(engine::Fields& f) override;
};

class FloatingTextHitBehavior : public FloatingTextBaseBehavior {
public:
    // The settled pose: tipped back 70 degrees about x (the template's label
    // child turns it to face the game camera); the tilt is about the local z.
    static constexpr float SETTLED_X_DEGREES = 70.0f;
    static constexpr float TILT_DEGREES = 18.0f;

    // Authored
    engine::Ref<engine::WorldText> floatingText;
    float delay = 0.2f;         // seconds before the settle starts
    float disableDelay = 0.4f;  // seconds after the settle before it deactivates
    float startScale = 1.5f;    // times defaultScale at activation
    float time = 0.3f;          // seconds of the settle rotation
    engine::Ease easing = engine::Ease::BackOut;
    float scaleTime = 0.3f;     // seconds of the scale-back
    engine::Ease scaleEasing = engine::Ease::QuadOut;
    // From the authored local scale, at creation
    glm::vec3 defaultScale{1.0f};

    void Activate(const std::string& text, const engine::Color& color) override;
    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnDisabled() override;
};

class FollowingTextBehavior : public FloatingTextBaseBehavior {
public:
    // Authored
    engine::Ref<engine::WorldText> floatingText;
    float scaleTime = 0.25f;                    // seconds of the pop-in
    engine::AnimationCurve scaleAnimationCurve;  // easing of the pop-in (empty: linear)
    // From the authored local scale, at creation
    glm::vec3 defaultScale{1.0f};
    // From Activate
    engine::Ref<engine::Transform> followTransform;
    glm::vec3 followOffset{0.0f};

    using FloatingTextBaseBehavior::Activate;
    // Starts following followTransform's position + followOffset, popping in from scale 0.
    void Activate(engine::Transform* followTransform, const glm::vec3& followOffset);
    // Stops following; the text stays where it is.
    void Unload();

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnLateUpdate() override;
    void OnDisabled() override;
};

}  // namespace Kestova
