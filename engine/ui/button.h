#pragma once
// A pressable control: raises onClick when a press and release land on it
// while it is interactable (its own flag and every canvas group above).
// Its look follows its state on the target graphic (the object's own graphic
// unless set): a colour tint (normal / pressed / disabled), or for the scale
// transition the object shrinks to pressedScale while held and shows the
// disabled colour when not interactable.
#include <utility>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

enum class ButtonTransition { None, ColorTint, Scale };

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;  // times the object's scale while held (scale transition)

    // Subscribers run on every click, in subscription order.
    Event<> onClick;

    void Reflect(Fields& f) override;

    void SetInteractable(bool value);
    // Own flag, and no canvas group above says otherwise.
    bool IsInteractable() const;
    // Held down by the pointer right now.
    bool isPressed() const { return pressed_; }
    Graphic* graphic() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnLateUpdate() override { RefreshLook(); }
    void OnDisabled() override;

private:
    void RefreshLook();
    void SetPressedScale(bool pressed);

    mutable CanvasGroupChain groups_;
    mutable Graphic* ownGraphic_ = nullptr;
    mutable std::uint64_t ownGraphicVersion_ = ~std::uint64_t{0};
    bool pressed_ = false;
    bool scaled_ = false;
    glm::vec3 restScale_{1.0f};
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<ButtonTransition> {
    static constexpr std::pair<ButtonTransition, const char*> values[] = {
        {ButtonTransition::None, "none"}, {ButtonTransition::ColorTint, "colorTint"}, {ButtonTransition::Scale, "scale"}};
};

}  // namespace engine
