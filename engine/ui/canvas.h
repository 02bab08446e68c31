#pragma once
// Canvases and what shapes them:
//   Canvas            a screen-space overlay: everything under it is drawn over
//                     the 3D scene, canvases in sortingOrder (then hierarchy order)
//   CanvasScaler      reference resolution of the canvas and how it follows the screen
//   CanvasGroup       alpha, interactable and blocksRaycasts for a whole subtree
//   GraphicRaycaster  lets the canvas (and canvases inside it) take pointer input
//   CanvasGroupFade   the usual fade of a group (a tween of its alpha)
//
// The outermost canvas of a hierarchy is its root canvas: its rect fills the
// screen, sized in reference pixels (screen size / scale factor), bottom-left
// at its origin. A canvas inside another draws at its own sorting order in
// the root canvas's space.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_system.h"

namespace engine {

class RectTransform;
class CanvasScaler;

class Canvas : public Component {
public:
    // Higher orders draw later (on top) and take pointer input first.
    std::int32_t sortingOrder = 0;

    void Reflect(Fields& f) override;

    RectTransform& rectTransform() const;
    // The outermost canvas at or above this one (this one when it is the root).
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const;
    // Reference pixels → screen pixels, from the root canvas's scaler (1 without one).
    float scaleFactor() const;
    // Fits a root canvas's rect to the current screen and scale (nothing for
    // an inner canvas); cheap when nothing changed. The interface system calls it
    // every frame, pointer input and the screen locator before they look.
    void FitToScreen();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // rootCanvas() and the root's scaler, looked up again when the hierarchy changes.
    void FindRoot() const;
    mutable const Canvas* root_ = nullptr;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable std::uint64_t rootVersion_ = ~std::uint64_t{0};
    float appliedScale_ = 1.0f;
    glm::vec2 appliedSize_{-1.0f, -1.0f};  // reference pixels; negative: never fitted
};

class CanvasScaler : public Component {
public:
    // The screen size the layout is authored for (pixels).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 follows the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0.0f;

    void Reflect(Fields& f) override;
    // exp(lerp(ln(w / refW), ln(h / refH), match)); 1 for a degenerate reference.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    float ScaleFor(glm::vec2 screen) const { return ScaleFor(screen, referenceResolution, matchWidthOrHeight); }

    // Width over height above which a screen counts as a tablet; a 9:16 phone is exactly at it.
    static constexpr float kTabletAspect = 0.5625f;
    // Follows the width on a phone and the height on a tablet, so a layout
    // authored for a phone held upright fits both (Screen's current size).
    void MatchScreenAspect();
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;           // multiplies the alpha of every graphic below, nested groups multiply
    bool interactable = true;     // false: buttons below take no clicks and show their disabled look
    bool blocksRaycasts = true;   // false: pointer input passes through the graphics below

    void Reflect(Fields& f) override;
    void SetAlpha(float a) { alpha = a; }

    // Products of the enabled groups on the object and its parents.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);
};

// The enabled groups on an object and its parents, looked up again only when
// the world's hierarchy changed: for a check that runs every frame.
class CanvasGroupChain {
public:
    bool InteractableAt(const SceneObject& object);

private:
    void Find(const SceneObject& object);
    std::vector<const CanvasGroup*> groups_;
    const SceneObject* object_ = nullptr;
    std::uint64_t version_ = ~std::uint64_t{0};
};

class GraphicRaycaster : public Component {};

// Tweens the group's alpha to `to` over `duration` seconds (scaled time; use
// SetUnscaledTime on the handle for menus shown while the game is paused).
// Ends with the group's object.
TweenCase CanvasGroupFade(CanvasGroup& group, float to, float duration);

}  // namespace engine
