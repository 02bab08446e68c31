/*
 * Serves static calls from anywhere through the one instance held in floatingMessage. A message
 * passes through two stages, a wait and then a fade, and both live in animationTweenCase, so
 * killing that one case stops whichever is running. The loading panel takes precedence: showing it
 * ends the current message, and isLoadingActive turns new ones away. Before OnStart has registered
 * an instance, ShowMessage only logs and the loading calls do nothing.
 */
#include "game/ui/system_message.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_extensions.h"

namespace Kestova {

void SystemMessage::Reflect(engine::Fields& f) {
    f("messagePanelRectTransform", messagePanelRectTransform)("messageText", messageText);
    f("loadingPanelObject", loadingPanelObject)("loadingStatusText", loadingStatusText);
    f("loadingIconRectTransform", loadingIconRectTransform);
}

void SystemMessage::OnStart() {
    // A later instance leaves here, before it hides its panels or adds a canvas group.
    if (floatingMessage) return;
    floatingMessage = this;

    // The page controller's tablet rule, from the screen: this canvas may come up before it.
    if (auto* scaler = object().GetComponent<engine::CanvasScaler>()) {
        // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
        // give 1.
        float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
        scaler->matchWidthOrHeight = aspect > UIController::kTabletAspect ? 1.0f : 0.0f;
    }

    messagePanelCanvasGroup = object().AddComponent<engine::CanvasGroup>();
    if (messageText) {
        // The handler holds a Ref rather than a plain pointer, so a click that arrives after this
        // component is gone does nothing.
        engine::Ref<SystemMessage> self = this;
        UIExtensions::AddEvent(*messageText, engine::EventTriggerType::PointerClick, [self](engine::PointerEventData&) {
            if (self) self->Dismiss();
        });
    }

    if (loadingPanelObject) loadingPanelObject->SetActive(false);
    SetMessagePanelActive(false);
}

void SystemMessage::OnUpdate() {
    if (!isLoadingActive || !loadingIconRectTransform) return;
    // At -50 degrees per second, a frame of 0.02 s turns the icon by -1 degree.
    loadingIconRectTransform->Rotate({0.0f, 0.0f, kIconSpeed * world().time().deltaTime});
}

void SystemMessage::OnDestroyed() {
    animationTweenCase.Kill();
    // Only the registered instance clears the slot; destroying an inert one leaves the active one
    // in place.
    if (floatingMessage == this) floatingMessage.Reset();
}

void SystemMessage::SetMessagePanelActive(bool active) {
    if (messagePanelRectTransform) messagePanelRectTransform->object().SetActive(active);
}

void SystemMessage::FadeOut(float duration) {
    engine::Ref<SystemMessage> self = this;
    engine::Ref<engine::CanvasGroup> group = messagePanelCanvasGroup;
    // Without a group there is nothing to fade, so the panel is hidden at once.
    if (!group) {
        SetMessagePanelActive(false);
        return;
    }
    // Starts from the group's present alpha, so a click halfway through a fade carries on from
    // there instead of flashing back to full.
    animationTweenCase = engine::Tween::Alpha(
        &object(), [group] { return group ? group->alpha : 0.0f; }, 0.0f, duration,
        [group](float alpha) {
            if (group) group->SetAlpha(alpha);
        });
    animationTweenCase.SetEase(engine::Ease::CircOut).SetUnscaledTime(true).OnComplete([self] {
        if (self) self->SetMessagePanelActive(false);
    });
}

void SystemMessage::Dismiss() {
    // The pending case may still be the wait; left alive, its end would start a second fade over
    // this one.
    if (!animationTweenCase.IsCompleted()) animationTweenCase.Kill();
    FadeOut(kDismissFadeDuration);
}

void SystemMessage::ShowMessage(const std::string& message, float duration) {
    SystemMessage* instance = floatingMessage.Get();
    if (!instance) {
        engine::LogInfo("[System Message]: " + message);
        engine::LogError("[System Message]: ShowMessage() method has called, but module isn't initialized!");
        return;
    }
    if (instance->isLoadingActive) return;

    if (!instance->animationTweenCase.IsCompleted()) instance->animationTweenCase.Kill();

    if (instance->messageText) instance->messageText->SetText(message);
    instance->SetMessagePanelActive(true);
    // The previous fade left the group at alpha 0, so activating the panel alone would show
    // nothing.
    if (instance->messagePanelCanvasGroup) instance->messagePanelCanvasGroup->SetAlpha(1.0f);

    engine::Ref<SystemMessage> self = instance;
    // When the wait ends, FadeOut stores its tween in the same field. A duration of 3 keeps the
    // message at full alpha for 3 s and hides it at about 3.5 s.
    instance->animationTweenCase = engine::Tween::DelayedCall(
        duration,
        [self] {
            if (self) self->FadeOut(kFadeDuration);
        },
        true);
}

void SystemMessage::ShowLoadingPanel() {
    SystemMessage* instance = floatingMessage.Get();
    // Calls are not counted: a second one changes nothing, and a single HideLoadingPanel ends the
    // loading state.
    if (!instance || instance->isLoadingActive) return;
    instance->animationTweenCase.Kill();
    instance->SetMessagePanelActive(false);
    instance->isLoadingActive = true;
    if (instance->loadingPanelObject) instance->loadingPanelObject->SetActive(true);
}

void SystemMessage::ChangeLoadingMessage(const std::string& message) {
    SystemMessage* instance = floatingMessage.Get();
    // Works while the panel is hidden too, so the text can be set before it is shown.
    if (instance && instance->loadingStatusText) instance->loadingStatusText->SetText(message);
}

void SystemMessage::HideLoadingPanel() {
    SystemMessage* instance = floatingMessage.Get();
    if (!instance) return;
    // Cleared even without a panel object, so messages get through again. The message that loading
    // cut short does not return.
    instance->isLoadingActive = false;
    if (instance->loadingPanelObject) instance->loadingPanelObject->SetActive(false);
}

}  // namespace Kestova
