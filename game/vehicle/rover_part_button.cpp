/*
 * Turns pointer events on one button into press, release and click calls on a group of mounted
 * parts. The handlers are subscribed once at creation and read the current data when an event
 * arrives, so Init can hand the button another kind and other parts without subscribing again.
 * Toggle kinds do all their work on pointer down, while hold kinds use down, up and click. During
 * a cooldown the button is disabled, and that flag is what makes presses and releases be ignored.
 */
#include "game/vehicle/rover_part_button.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/scene_object.h"
#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/rover_part.h"
#include "game/ui/ui_extensions.h"
#include "game/vehicle/rover_part_behavior.h"

namespace Kestova {

void RoverPartButton::Reflect(engine::Fields& f) {
    f("iconImage", iconImage)("buttonShadow", buttonShadow)("button", button)("toggleBottomImage", toggleBottomImage);
    f("progressImage", progressImage);
}

void RoverPartButton::OnCreated() {
    // Without a button nothing is subscribed, and the component reacts to no pointer event.
    engine::Button* target = button.Get();
    if (!target) return;
    // The handlers hold a handle: the button's object may outlive this component.
    engine::Ref<RoverPartButton> self = this;
    UIExtensions::AddEvent(*target, engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
        if (self) self->OnPressed();
    });
    UIExtensions::AddEvent(*target, engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
        if (self) self->OnReleased();
    });
    target->onClick.Subscribe([self] {
        if (self) self->OnClick();
    });
}

// With null data the parts and flags are still replaced but the look is left alone; the event
// methods then do nothing, since each checks the data first.
void RoverPartButton::Init(const RoverPart* data, const std::vector<RoverPartBehavior*>& roverParts) {
    parts_.assign(roverParts.begin(), roverParts.end());
    data_ = data;
    // A toggle left on in the last drive starts off again, so its next press switches it on. The
    // parts are not called here.
    isPressed_ = false;
    isHeld_ = false;
    if (!data) return;
    if (engine::Image* icon = iconImage.Get()) {
        // An empty sprite name or a failed load keeps the icon already shown; the colour is
        // applied either way.
        if (!data->ButtonSprite().empty())
            if (const auto* sprite = engine::Assets::Main().Load<engine::Texture>(data->ButtonSprite()))
                icon->SetSprite(sprite);
        icon->SetColor(data->IconColor());
    }
    if (engine::Shadow* shadow = buttonShadow.Get()) shadow->effectColor = data->ShadowColor();
    engine::Image* bottom = toggleBottomImage.Get();
    engine::Image* progress = progressImage.Get();
    if (data->IsToggle()) {
        if (bottom) {
            bottom->SetEnabled(true);
            bottom->SetColor(data->AdditionalColor());
        }
        SetUpLook(true);
        if (progress) progress->SetEnabled(false);
    } else {
        if (bottom) bottom->SetEnabled(false);
        // Flat at first: the first release raises it.
        SetUpLook(false);
        if (progress) {
            progress->SetEnabled(false);
            progress->SetColor(data->AdditionalColor());
        }
    }
}

void RoverPartButton::SetUpLook(bool up) {
    if (engine::Shadow* shadow = buttonShadow.Get()) shadow->SetEnabled(up);
    engine::Button* target = button.Get();
    if (!target) return;
    // The button's graphic is what moves, so the pressed look shifts the image rather than the
    // whole object. Only a button without a graphic moves its own rect, and one whose transform is
    // not a RectTransform stays put.
    engine::Graphic* image = target->graphic();
    auto* rect = image ? image->rectTransform() : dynamic_cast<engine::RectTransform*>(&target->transform());
    if (rect) rect->SetAnchoredPosition({0.0f, up ? kUpOffset : 0.0f});
}

void RoverPartButton::PlayPowerUpSound() {
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().powerupSound, 1.0f, 1.0f, 0.0f);
}

template <class Call>
void RoverPartButton::ForEachPart(Call call) {
    // A copy: a part's reaction may change what the vehicle holds.
    std::vector<engine::Ref<RoverPartBehavior>> parts = parts_;
    // Handles that no longer lead to a part are skipped, so one lost part does not stop the others
    // from being called.
    for (const auto& ref : parts)
        if (RoverPartBehavior* part = ref.Get()) call(*part);
}

void RoverPartButton::OnPressed() {
    engine::Button* target = button.Get();
    if (!target || !target->enabled() || !data_) return;  // a cooldown is running
    if (data_->IsToggle()) {
        // The flag flips before the parts are called. The first press goes from false to true:
        // sound, lowered look, OnButtonPressed. The second goes back to false: raised look,
        // OnButtonReleased, no sound.
        isPressed_ = !isPressed_;
        if (isPressed_) {
            PlayPowerUpSound();
            SetUpLook(false);
            ForEachPart([](RoverPartBehavior& part) { part.OnButtonPressed(); });
        } else {
            SetUpLook(true);
            ForEachPart([](RoverPartBehavior& part) { part.OnButtonReleased(); });
        }
        return;
    }
    PlayPowerUpSound();
    SetUpLook(false);
    isHeld_ = true;
    ForEachPart([](RoverPartBehavior& part) { part.OnButtonPressed(); });
}

void RoverPartButton::OnReleased() {
    engine::Button* target = button.Get();
    // Toggles ignore pointer up, because their release is the second press. The enabled check also
    // keeps another pointer up during a cooldown from starting it afresh.
    if (!target || !target->enabled() || !data_ || data_->IsToggle()) return;
    isHeld_ = false;
    SetUpLook(true);
    if (data_->HasCooldown()) {
        // Disabled before the fill starts, so the cooldown blocks presses even when no progress
        // image is assigned. The parts still get their release below.
        target->SetEnabled(false);
        // An older fill left running would enable the button before the new cooldown is over.
        cooldownCase_.Kill();
        // The callbacks run over later frames, so they capture handles and check them each time
        // instead of relying on the image and button still being there.
        engine::Ref<engine::Image> progress = progressImage;
        engine::Ref<engine::Button> ready = button;
        if (engine::Image* fill = progress.Get()) {
            fill->SetEnabled(true);
            fill->SetFillAmount(1.0f);
        }
        // The fill runs from full to empty over CooldownTime, counted from the release: with a
        // time of 3, the button is enabled again 3 seconds after pointer up, however long it was
        // held.
        cooldownCase_ = engine::Tween::Float(1.0f, 0.0f, data_->CooldownTime(),
                                             [progress](float amount) {
                                                 if (engine::Image* fill = progress.Get()) fill->SetFillAmount(amount);
                                             })
                            .SetTarget(object())
                            .OnComplete([ready, progress] {
                                if (engine::Button* b = ready.Get()) b->SetEnabled(true);
                                if (engine::Image* fill = progress.Get()) fill->SetEnabled(false);
                            });
    }
    ForEachPart([](RoverPartBehavior& part) { part.OnButtonReleased(); });
}

void RoverPartButton::OnClick() {
    // A toggle has already acted on pointer down; passing its click on as well would make the
    // parts react twice to one tap.
    if (!data_ || data_->IsToggle()) return;
    ForEachPart([](RoverPartBehavior& part) { part.OnButtonClick(); });
}

}  // namespace Kestova
