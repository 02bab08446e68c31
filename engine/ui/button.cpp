/*
 * Turns pointer events into a pressed flag, a look on the target graphic and click callbacks. Down
 * sets the flag while the button is interactable; up, disabling and loss of interactability clear
 * it. The late update derives the look again from the current state, so a canvas group that
 * changes above needs no notification to reach the button.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"

namespace engine {

void Button::Reflect(Fields& f) {
    f("interactable", interactable)("transition", transition)("targetGraphic", targetGraphic);
    f("normalColor", normalColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
    RefreshLook();
}

bool Button::IsInteractable() const { return interactable && groups_.InteractableAt(object()); }

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Looked up again only when the object's components change (every frame otherwise).
    if (ownGraphicVersion_ != object().ownVersion()) {
        ownGraphic_ = object().GetComponent<Graphic>();
        ownGraphicVersion_ = object().ownVersion();
    }
    return ownGraphic_;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshLook();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

// Asks again, because a group may have been switched off between the press and the release.
void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisabled() {
    pressed_ = false;
    SetPressedScale(false);
    if (Graphic* g = graphic(); g && transition != ButtonTransition::None) g->SetTint(Color::White());
}

// The early return keeps restScale_ from being captured off an already shrunken object: 1.0 would
// become 0.95, then 0.9025. Release writes the captured scale back, replacing any scale set by
// other code during the hold.
void Button::SetPressedScale(bool pressed) {
    if (pressed == scaled_) return;
    Transform& t = transform();
    if (pressed) {
        restScale_ = t.localScale();
        t.SetLocalScale(restScale_ * pressedScale);
    } else {
        t.SetLocalScale(restScale_);
    }
    scaled_ = pressed;
}

void Button::RefreshLook() {
    bool on = IsInteractable();
    if (!on) pressed_ = false;
    Graphic* g = graphic();
    switch (transition) {
        case ButtonTransition::None: break;
        case ButtonTransition::ColorTint:
            if (g) g->SetTint(!on ? disabledColor : pressed_ ? pressedColor : normalColor);
            break;
        case ButtonTransition::Scale:
            SetPressedScale(pressed_);
            if (g) g->SetTint(on ? normalColor : disabledColor);
            break;
    }
}

}  // namespace engine
