#pragma once
// The level label ("LEVEL 7") that the main menu and the game screen share.
// It lies outside the pages, so it is shown and hidden on its own by those
// pages; every caller passes immediately = true.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/ui/ui_scale_animation.h"

namespace engine {
class Text;
}

namespace Kestova {

class UILevelNumberText : public engine::Component {
public:
    static constexpr const char* LEVEL_LABEL = "LEVEL {0}";

    // Authored: the transform that pops in and out; empty means the label's own.
    engine::Ref<engine::Transform> uIScalableObject;

    static UILevelNumberText* Instance() { return instance; }
    // Null before a label was created.
    static UIScaleAnimation* UIScalableObject();
    static engine::Text* LevelNumberText() { return levelNumberText.Get(); }
    static bool IsDisplayed() { return isDisplayed; }

    // Nothing when already shown; otherwise the text is enabled and pops in
    // (at once: scale 1).
    static void Show(bool immediately);
    // Nothing when not shown. At once: scale 0, text disabled, not displayed
    // before this returns; otherwise the label counts as displayed until its
    // animation ends.
    static void Hide(bool immediately);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline UILevelNumberText* instance = nullptr;  // cleared when it is destroyed
    static inline engine::Ref<engine::Text> levelNumberText;
    static inline bool isDisplayed = false;

    std::unique_ptr<UIScaleAnimation> scaleAnimation_;
};

}  // namespace Kestova
