/*
 * Keeps one shared level label behind static calls. Creation publishes the instance and its text,
 * and Show and Hide test one static flag, so a repeated request does nothing. The scaling is left
 * to a UIScaleAnimation that the instance owns; the text is enabled before it pops in and disabled
 * once it has popped out.
 */
#include "game/ui/ui_level_number_text.h"

#include "engine/data/fields.h"
#include "engine/ui/text.h"

namespace Kestova {

namespace {
constexpr float kPopScale = 1.05f;
constexpr float kPopDuration = 0.5f;  // seconds
}  // namespace

void UILevelNumberText::Reflect(engine::Fields& f) { f("uIScalableObject", uIScalableObject); }

void UILevelNumberText::OnCreated() {
    instance = this;
    levelNumberText = object().GetComponent<engine::Text>();
    engine::Transform* target = uIScalableObject.Get();
    scaleAnimation_ = std::make_unique<UIScaleAnimation>(target ? *target : transform());
}

void UILevelNumberText::OnDestroyed() {
    // A newer label may have taken over the statics, and an older one must then leave them alone.
    if (instance != this) return;
    instance = nullptr;
    levelNumberText.Reset();
    isDisplayed = false;
}

UIScaleAnimation* UILevelNumberText::UIScalableObject() {
    return instance ? instance->scaleAnimation_.get() : nullptr;
}

void UILevelNumberText::Show(bool immediately) {
    if (isDisplayed) return;
    isDisplayed = true;
    if (engine::Text* text = levelNumberText.Get()) text->SetEnabled(true);
    if (UIScaleAnimation* animation = UIScalableObject()) animation->Show(kPopScale, kPopDuration, 0.0f, immediately);
}

void UILevelNumberText::Hide(bool immediately) {
    if (!isDisplayed) return;
    if (immediately) isDisplayed = false;
    // Touches statics only and captures nothing, so it does not depend on the label that started
    // the animation.
    auto done = [] {
        isDisplayed = false;
        if (engine::Text* text = levelNumberText.Get()) text->SetEnabled(false);
    };
    if (UIScaleAnimation* animation = UIScalableObject())
        animation->Hide(kPopScale, kPopDuration, 0.0f, immediately, done);
    else
        done();
}

}  // namespace Kestova
