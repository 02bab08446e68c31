#pragma once
// One control button of the drive phase: drives every mounted part of one
// kind. A hold kind fires on press and stops on release, with an optional
// cooldown (from release) shown by a shrinking fill; a toggle kind switches
// on and off with each press.
//
// Looks (reference pixels): up = shadow on, button image at (0, kUpOffset);
// down = shadow off, image at (0, 0).
//
// The component listens to the pointer down and up of the `button`'s object
// and to the button's click; it may sit on that object or above it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace engine {
class Button;
class Image;
class Shadow;
}  // namespace engine

namespace Kestova {

class RoverPart;
class RoverPartBehavior;

class RoverPartButton : public engine::Component {
public:
    static constexpr float kUpOffset = 15.0f;

    // Authored
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Shadow> buttonShadow;  // shown while the button is up
    engine::Ref<engine::Button> button;        // disabled while a cooldown runs
    engine::Ref<engine::Image> toggleBottomImage;  // base plate under toggle buttons
    engine::Ref<engine::Image> progressImage;      // cooldown overlay, by its fill amount

    const std::vector<engine::Ref<RoverPartBehavior>>& Parts() const { return parts_; }
    const RoverPart* Data() const { return data_; }
    // Toggle state: on.
    bool IsPressed() const { return isPressed_; }
    // A hold kind's press went through and its release has not come yet.
    bool IsHeld() const { return isHeld_; }
    // The cooldown fill of the last release; inactive when none runs.
    const engine::TweenCase& CooldownCase() const { return cooldownCase_; }

    // Takes the kind's look and the parts to drive. Resets the toggle state,
    // not a cooldown still running from the last drive.
    void Init(const RoverPart* data, const std::vector<RoverPartBehavior*>& roverParts);

    // Pointer down, pointer up and click of the button.
    void OnPressed();
    void OnReleased();
    void OnClick();

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;

private:
    void SetUpLook(bool up);
    void PlayPowerUpSound();
    template <class Call>
    void ForEachPart(Call call);

    std::vector<engine::Ref<RoverPartBehavior>> parts_;
    const RoverPart* data_ = nullptr;
    bool isPressed_ = false;
    bool isHeld_ = false;
    engine::TweenCase cooldownCase_;
};

}  // namespace Kestova
