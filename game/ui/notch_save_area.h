#pragma once
// The game's side of the safe area (the screen part no notch or rounded
// corner covers). Pages register their rectangles here; the engine's SafeArea
// keeps them fitted whenever the screen or the safe area changes.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace Kestova {

class NotchSaveArea : public engine::Component {
public:
    // Fits the registered pages once; the page controller calls it before the pages' Init.
    void Init() { engine::SafeArea::Refresh(true); }

    // The rect must sit directly under a canvas that fills the screen.
    static void RegisterRectTransform(engine::RectTransform& rect) { engine::SafeArea::RegisterPage(rect); }
    static void UnregisterRectTransform(engine::RectTransform& rect) { engine::SafeArea::UnregisterPage(rect); }
};

}  // namespace Kestova
