#include "game/ui/ui_page.h"

#include "engine/core/scene_object.h"

namespace Kestova {

void UIPage::Unload() {
    isPageDisplayed = false;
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
    if (canvas) canvas->SetEnabled(false);
}

}  // namespace Kestova
