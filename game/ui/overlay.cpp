/*
 * Routes static show and hide requests to one current cover panel and implements two kinds of
 * panel, one that fades a black image and one that slides a gradient image. Init must run first:
 * it drops the old panel, finds or builds the new one and leaves it switched off. Show enables the
 * panel before animating it, while Hide disables it only once the animation has finished. Each
 * panel keeps a single tween, killed before the next one starts, and callers learn of the end
 * through the completion callback.
 */
#include "game/ui/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/ui/ui_controller.h"

namespace Kestova {

namespace {

void ResetLocal(engine::Transform& t) {
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::identity<glm::quat>());
    t.SetLocalScale(glm::vec3(1.0f));
}

// An object under parent, local transform reset, rect stretched over the parent.
engine::SceneObject* CreateStretched(const char* name, engine::SceneObject& parent) {
    engine::SceneObject* object = parent.world().CreateObject(name, &parent.transform());
    auto& rect = object->UseTransform<engine::RectTransform>();
    ResetLocal(rect);
    rect.SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

// Clamping comes first because the narrowing cast would wrap: 1.2 would become 306 and end up as
// 50. Rounding is to nearest, so 0.5 (127.5) gives 128.
std::uint8_t To8Bit(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// ---- Overlay ---------------------------------------------------------------

IOverlayPanel* Overlay::Panel() {
    if (ownedPanel) return ownedPanel.get();
    return dynamic_cast<IOverlayPanel*>(panelComponent.Get());
}

void Overlay::Init(UIController* uiController) {
    if (!uiController) {
        engine::LogError("[Overlay] Init: the page controller is null");
        return;
    }
    // A repeated Init releases the earlier panel first, so a fallback canvas from the last call is
    // not left behind.
    if (Panel()) Clear();

    engine::SceneObject& root = uiController->object();
    for (engine::Transform* child : root.transform().children()) {
        if (auto* panel = child->object().GetComponent<IOverlayPanel>()) {
            // The interface and Component are unrelated bases of the panel, so going from one to
            // the other takes a dynamic_cast; Panel() makes the opposite trip.
            panelComponent = dynamic_cast<engine::Component*>(panel);
            break;
        }
    }

    if (!panelComponent) {
        engine::SceneObject* object = CreateStretched("[TEMP OVERLAY]", root);
        object->SetLayer(engine::NameToLayer("UI"));
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->sortingOrder = kFallbackSortingOrder;
        object->AddComponent<engine::GraphicRaycaster>();
        auto dummy = std::make_unique<DummyOverlayPanel>();
        // The canvas has to be handed over before Init below, which gives up without one and would
        // leave the cover with no image.
        dummy->SetCanvas(canvas);
        ownedPanel = std::move(dummy);
    }

    IOverlayPanel* panel = Panel();
    panel->Init();
    panel->SetState(false);
    panel->SetLoadingState(false);
}

void Overlay::Show(float duration, SimpleCallback onCompleted, bool showLoadingAnimation) {
    IOverlayPanel* panel = Panel();
    if (!panel) {
        engine::LogError("[Overlay] Show: the overlay is not initialised");
        // Completion is reported even without a panel, so a caller that continues from the
        // callback does not stall.
        if (onCompleted) onCompleted();
        return;
    }
    panel->SetState(true);
    panel->Show(duration, std::move(onCompleted));
    if (showLoadingAnimation) panel->SetLoadingState(true);
}

void Overlay::Hide(float duration, SimpleCallback onCompleted) {
    IOverlayPanel* panel = Panel();
    if (!panel) {
        engine::LogError("[Overlay] Hide: the overlay is not initialised");
        if (onCompleted) onCompleted();
        return;
    }
    // The panel is looked up again when the animation ends instead of being captured. It is
    // switched off before the caller's callback runs, so a callback that calls Show again does not
    // have its new cover disabled straight afterwards.
    panel->Hide(duration, [onCompleted = std::move(onCompleted)] {
        // The panel may have been cleared while it slid out.
        if (IOverlayPanel* current = Panel()) {
            current->SetState(false);
            current->SetLoadingState(false);
        }
        if (onCompleted) onCompleted();
    });
}

void Overlay::Clear() {
    // The panel cleans up while it is still reachable; resetting the references first would leave
    // the fallback's canvas object in the world.
    if (IOverlayPanel* panel = Panel()) panel->Clear();
    panelComponent.Reset();
    ownedPanel.reset();
}

// ---- DummyOverlayPanel -----------------------------------------------------

void DummyOverlayPanel::Init() {
    if (!canvas) {
        engine::LogError("[Overlay] DummyOverlayPanel has no canvas");
        return;
    }
    engine::SceneObject* object = CreateStretched("Overlay Image", canvas->object());
    auto* cover = object->AddComponent<engine::Image>();
    cover->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    cover->raycastTarget = true;
    image = cover;
}

void DummyOverlayPanel::Clear() {
    fadeTweenCase.Kill();
    // The cover image is a child of this object and goes with it.
    if (canvas) canvas->world().Destroy(&canvas->object());
}

void DummyOverlayPanel::Show(float duration, SimpleCallback onCompleted) { Fade(1.0f, duration, std::move(onCompleted)); }

void DummyOverlayPanel::Hide(float duration, SimpleCallback onCompleted) { Fade(0.0f, duration, std::move(onCompleted)); }

void DummyOverlayPanel::Fade(float to, float duration, SimpleCallback onCompleted) {
    fadeTweenCase.Kill();
    engine::Image* cover = image.Get();
    if (!cover) {
        if (onCompleted) onCompleted();
        return;
    }
    // The tween's lambdas hold a handle, not the raw pointer, so they do nothing if the image is
    // destroyed mid-fade. The start value is read from the live alpha, so a Hide that interrupts a
    // Show fades from the level reached.
    engine::Ref<engine::Image> handle = cover;
    fadeTweenCase = engine::Tween::Alpha(
        &cover->object(), [handle] { return handle ? handle->color.a : 0.0f; }, to, duration,
        [handle](float alpha) {
            if (handle) handle->color.a = alpha;
        });
    fadeTweenCase.SetEase(engine::Ease::Linear).SetUnscaledTime(true);
    if (onCompleted) fadeTweenCase.OnComplete(std::move(onCompleted));
}

void DummyOverlayPanel::SetState(bool state) {
    if (canvas) canvas->SetEnabled(state);
}

// ---- SwapOverlayPanel ------------------------------------------------------

void SwapOverlayPanel::Reflect(engine::Fields& f) {
    f("image", image)("gradient", gradient)("loadingObject", loadingObject);
}

void SwapOverlayPanel::Init() {
    canvas = object().GetComponent<engine::Canvas>();
    scaler = UIController::CanvasScaler();
    if (!image) {
        engine::LogError("[Overlay] SwapOverlayPanel has no image");
        return;
    }

    // The cover spans the screen in reference pixels along the axis the scaler matches.
    glm::vec2 reference = scaler ? scaler->referenceResolution : engine::CanvasScaler().referenceResolution;
    float pixelWidth = static_cast<float>(engine::Screen::width());
    float pixelHeight = static_cast<float>(engine::Screen::height());
    float w = 0.0f;
    float h = 0.0f;
    // Floats keep the ratio from truncating to 0. With a reference width of 1000 on a 1200 by 2400
    // screen, the other branch gives w = 1000 and h = 2000.
    if (UIController::IsTablet()) {
        h = reference.y;
        w = h * (pixelWidth / pixelHeight);
    } else {
        w = reference.x;
        h = w * (pixelHeight / pixelWidth);
    }

    // The opaque band runs from the first to the last alpha key at exactly 1.
    float a = 0.0f;
    float b = 1.0f;
    bool found = false;
    // Opaque keys at 0.2, 0.5 and 0.8 give a = 0.2 and b = 0.8. The keys must be in ascending
    // time, and a less opaque key between them is not noticed. With no opaque key the range stays
    // 0 to 1.
    for (const auto& key : gradient.alphaKeys) {
        if (key.alpha != 1.0f) continue;
        if (!found) a = key.time;
        b = key.time;
        found = true;
    }
    float band = b - a;
    if (band <= 0.0f) {
        engine::LogWarning("[Overlay] SwapOverlayPanel: the gradient's opaque band is empty; using the whole height");
        band = 1.0f;
    }

    // Dividing by the band makes its opaque part alone as tall as the screen: h = 2000 with a band
    // of 0.4 gives an image 5000 high.
    size = {w + kExtraWidth, h / band};
    auto* rect = image->rectTransform();
    if (rect) {
        rect->SetAnchoredPosition({0.0f, size.y});
        rect->SetSize(size);
    }

    // Row 0 shows at the top of the image, so gradient time runs top to bottom.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kTextureHeight * 4);
    for (int i = 0; i < kTextureHeight; ++i) {
        // Dividing by the height minus one makes the last row sample time 1 exactly; dividing by
        // the height would stop at 0.99.
        engine::Color c = gradient.Evaluate(static_cast<float>(i) / static_cast<float>(kTextureHeight - 1));
        pixels.insert(pixels.end(), {To8Bit(c.r), To8Bit(c.g), To8Bit(c.b), To8Bit(c.a)});
    }
    image->SetTexture(engine::Texture::FromPixels(1, kTextureHeight, std::move(pixels), engine::TextureFilter::Linear,
                                                  engine::TextureWrap::Clamp));

    // Shifts the image so the middle of the band, not of the image, sits mid-screen. For a = 0.2,
    // b = 0.6 and a height of 5000 this is (0.4 - 0.5) * 5000 = -500: the band lies above the
    // image's middle, so the image moves down.
    center = {0.0f, ((a + b) * 0.5f - 0.5f) * size.y};
}

void SwapOverlayPanel::Slide(glm::vec2 from, glm::vec2 to, float duration, SimpleCallback onCompleted) {
    tweenCase.Kill();
    engine::RectTransform* rect = image ? image->rectTransform() : nullptr;
    if (!rect) {
        if (onCompleted) onCompleted();
        return;
    }
    // Unlike the fade, a slide jumps to its given start, so a Hide during an unfinished Show
    // begins from the centre.
    rect->SetAnchoredPosition(from);
    engine::Ref<engine::RectTransform> handle = rect;
    tweenCase = engine::Tween::AnchoredPosition(&rect->object(), from, to, duration, [handle](const glm::vec2& p) {
        if (handle) handle->SetAnchoredPosition(p);
    });
    tweenCase.SetEase(engine::Ease::Linear).SetUnscaledTime(true);
    if (onCompleted) tweenCase.OnComplete(std::move(onCompleted));
}

void SwapOverlayPanel::Show(float duration, SimpleCallback onCompleted) {
    // Size and centre are computed in Init; before that both are zero and the slide would go
    // nowhere.
    Slide({0.0f, size.y}, center, duration, std::move(onCompleted));
}

void SwapOverlayPanel::Hide(float duration, SimpleCallback onCompleted) {
    Slide(center, {0.0f, -size.y}, duration, std::move(onCompleted));
}

// Only the motion stops here; the object belongs to the scene and is not destroyed, unlike the
// fallback's canvas.
void SwapOverlayPanel::Clear() { tweenCase.Kill(); }

void SwapOverlayPanel::SetState(bool state) {
    if (canvas) canvas->SetEnabled(state);
}

void SwapOverlayPanel::SetLoadingState(bool state) {
    if (loadingObject) loadingObject->SetActive(state);
}

}  // namespace Kestova
