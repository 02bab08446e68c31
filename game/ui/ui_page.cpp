/*
 * Holds the display state that pages share. The flags and the canvas are changed together here,
 * and the delayed switch-on of input is kept in a handle so that a hide or unload can drop it.
 */
#include "game/ui/ui_page.h"

#include "engine/core/scene_object.h"

namespace Kestova {

void UIPage::EnableInputAfter(float seconds) {
    pendingInput.Kill();
    // The page may be destroyed during the wait, so the call holds a Ref instead of this.
    engine::Ref<UIPage> self(this);
    pendingInput = engine::Tween::DelayedCall(
        seconds,
        [self] {
            UIPage* page = self.Get();
            // Tested again when the wait ends: a page closed meanwhile must not start taking
            // input.
            if (page && page->IsPageDisplayed())
                if (auto* raycaster = page->GraphicRaycaster()) raycaster->SetEnabled(true);
        },
        true);
}

void UIPage::CancelPendingInput() { pendingInput.Kill(); }

void UIPage::Unload() {
    pendingInput.Kill();
    isPageDisplayed = false;
    isPageHiding = false;
    if (canvas) canvas->SetEnabled(false);
}

void UIPage::CacheComponents() {
    defaultName = object().name();
    canvas = object().GetComponent<engine::Canvas>();
    graphicRaycaster = object().GetComponent<engine::GraphicRaycaster>();
}

void UIPage::EnableCanvas() {
    isPageDisplayed = true;
    if (canvas) canvas->SetEnabled(true);
}

void UIPage::DisableCanvas() {
    isPageDisplayed = false;
    isPageHiding = false;
    if (canvas) canvas->SetEnabled(false);
}

}  // namespace Kestova
