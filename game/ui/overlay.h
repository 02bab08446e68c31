#pragma once
// A full-screen cover that slides or fades over the whole interface and back,
// with an optional loading indicator. The page controller brings it up at
// Init and releases it when it goes away:
//   Overlay::Init    the first direct child of the main canvas carrying an
//                    IOverlayPanel (a SwapOverlayPanel placed in the scene),
//                    else a plain black fading cover made on the spot
//   Overlay::Show / Hide  bring it in / take it out (unscaled time)
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/simple_callback.h"

namespace Kestova {

class UIController;

class IOverlayPanel {
public:
    virtual ~IOverlayPanel() = default;
    virtual void Init() = 0;
    virtual void Clear() = 0;
    // duration in seconds; onCompleted may be empty.
    virtual void Show(float duration, SimpleCallback onCompleted) = 0;
    virtual void Hide(float duration, SimpleCallback onCompleted) = 0;
    virtual void SetState(bool state) = 0;
    virtual void SetLoadingState(bool state) = 0;
};

class Overlay {
public:
    Overlay() = delete;

    static void Init(UIController* uiController);
    static void Show(float duration, SimpleCallback onCompleted = nullptr, bool showLoadingAnimation = false);
    static void Hide(float duration, SimpleCallback onCompleted = nullptr);
    static void Clear();

    // The panel in use; null before Init, after Clear, or when its component was destroyed.
    static IOverlayPanel* Panel();

    static constexpr int kFallbackSortingOrder = 999;

private:
    // A panel placed in the scene is a component (kept by handle); the
    // fallback is a plain object owned here.
    static inline engine::Ref<engine::Component> panelComponent;
    static inline std::unique_ptr<IOverlayPanel> ownedPanel;
};

// The fallback cover: a black image over a canvas of its own, faded in and out.
class DummyOverlayPanel : public IOverlayPanel {
public:
    void SetCanvas(engine::Canvas* canvas_) { canvas = canvas_; }

    // Makes "Overlay Image" under the canvas: stretched, black at alpha 0, catching pointer input.
    void Init() override;
    // Kills the fade and destroys the canvas's object.
    void Clear() override;
    // Fades the image's alpha to 1 (Show) or 0 (Hide), linear, unscaled time.
    void Show(float duration, SimpleCallback onCompleted) override;
    void Hide(float duration, SimpleCallback onCompleted) override;
    void SetState(bool state) override;
    void SetLoadingState(bool) override {}

    engine::Canvas* Canvas() const { return canvas.Get(); }
    engine::Image* Image() const { return image.Get(); }

private:
    void Fade(float to, float duration, SimpleCallback onCompleted);

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> image;
    engine::TweenCase fadeTweenCase;
};

// The gradient cover placed in the scene: a raw image taller than the screen
// whose gradient's opaque band (alpha keys at exactly 1) covers the screen
// when the image sits at `center`. Show slides it down from above the screen
// onto the centre, Hide on down below the screen. Sizes in reference pixels.
class SwapOverlayPanel : public engine::Component, public IOverlayPanel {
public:
    // Authored
    engine::Ref<engine::RawImage> image;
    engine::Gradient gradient;
    engine::Ref<engine::SceneObject> loadingObject;  // may be empty

    static constexpr int kTextureHeight = 100;  // pixels of the gradient texture (1 wide)
    // Extra width so the cover's side edges never show.
    static constexpr float kExtraWidth = 10.0f;

    void Reflect(engine::Fields& f) override;

    // Sizes the cover for the screen and paints the gradient texture.
    void Init() override;
    void Clear() override;
    void Show(float duration, SimpleCallback onCompleted) override;
    void Hide(float duration, SimpleCallback onCompleted) override;
    void SetState(bool state) override;
    void SetLoadingState(bool state) override;

    glm::vec2 Size() const { return size; }
    glm::vec2 Center() const { return center; }

private:
    void Slide(glm::vec2 from, glm::vec2 to, float duration, SimpleCallback onCompleted);

    glm::vec2 size{0.0f};
    glm::vec2 center{0.0f};
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasScaler> scaler;
    engine::TweenCase tweenCase;
};

}  // namespace Kestova
