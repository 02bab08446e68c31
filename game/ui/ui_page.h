#pragma once
// Base of every full screen of the game. A page is a direct child of the main
// canvas with its own Canvas and GraphicRaycaster; the UIController shows and
// hides it, and the page reports back when its animation is done:
//   PlayShowAnimation  -> UIController::OnPageOpened(this)  (at once or when the animation ends)
//   PlayHideAnimation  -> UIController::OnPageClosed(this)  (at once when there is no animation)
// A page that never reports closed stays displayed with its canvas on.
#include <string>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"

namespace Kestova {

class UIPage : public engine::Component {
public:
    // One-time set-up (buttons, animation objects); UIController::InitPages calls it once.
    virtual void Init() = 0;
    virtual void PlayShowAnimation() = 0;
    virtual void PlayHideAnimation() = 0;
    // Closes the page at once without any event: not displayed, canvas off.
    virtual void Unload();
    // The phone's back button (Escape) while the page is displayed, top page
    // first; true when the page used it, so the pages below do not see it.
    // A pop-up page closes itself here (HidePage of its own class).
    virtual bool OnBackButton() { return false; }

    // Takes the object's name, canvas and raycaster; UIController::Init calls it.
    void CacheComponents();
    // Displayed first, then the canvas on.
    void EnableCanvas();
    // Not displayed first, then the canvas off.
    void DisableCanvas();

    // The page's input goes on `seconds` (unscaled) from now, unless it hides first.
    void EnableInputAfter(float seconds);
    // The pending EnableInputAfter, if any, is dropped (the page is hiding or unloaded).
    void CancelPendingInput();

    // True from the moment the controller enables the canvas until the page reports closed.
    bool IsPageDisplayed() const { return isPageDisplayed; }
    // True from a HidePage until the page is shown again or closed: it is on its way out.
    bool IsPageHiding() const { return isPageHiding; }
    void SetIsPageHiding(bool hiding) { isPageHiding = hiding; }
    void SetIsPageDisplayed(bool displayed) { isPageDisplayed = displayed; }
    // Null before CacheComponents or when the object has none.
    engine::Canvas* Canvas() const { return canvas.Get(); }
    engine::GraphicRaycaster* GraphicRaycaster() const { return graphicRaycaster.Get(); }
    const std::string& DefaultName() const { return defaultName; }

protected:
    bool isPageDisplayed = false;
    bool isPageHiding = false;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    std::string defaultName;
    engine::TweenCase pendingInput;
};

}  // namespace Kestova
