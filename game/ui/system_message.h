#pragma once
// Tells the player something from any module: a transient message at the top
// of the interface (a click on it dismisses it) and a blocking loading panel
// with a spinning icon. One instance is active, the first to reach its first
// frame; later ones stay inert. Unscaled time, so it keeps running while the
// game is paused.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Kestova {

class SystemMessage : public engine::Component {
public:
    // Authored
    engine::Ref<engine::RectTransform> messagePanelRectTransform;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::SceneObject> loadingPanelObject;
    engine::Ref<engine::Text> loadingStatusText;
    engine::Ref<engine::RectTransform> loadingIconRectTransform;

    static constexpr float kFadeDuration = 0.5f;         // seconds, when the message's time is up
    static constexpr float kDismissFadeDuration = 0.3f;  // seconds, after a click on it
    static constexpr float kIconSpeed = -50.0f;          // degrees per second about z

    void Reflect(engine::Fields& f) override;

    // Shows the message for duration seconds, then fades it out. A new message
    // replaces the text and restarts the time; while the loading panel is up
    // the message is dropped.
    static void ShowMessage(const std::string& message, float duration);
    // Hides the message and blocks the interface until HideLoadingPanel.
    static void ShowLoadingPanel();
    static void ChangeLoadingMessage(const std::string& message);
    static void HideLoadingPanel();

    static SystemMessage* Instance() { return floatingMessage.Get(); }
    bool IsLoadingActive() const { return isLoadingActive; }
    engine::CanvasGroup* MessagePanelCanvasGroup() const { return messagePanelCanvasGroup.Get(); }
    const engine::TweenCase& AnimationTweenCase() const { return animationTweenCase; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void SetMessagePanelActive(bool active);
    // Fades the group out over duration seconds and then hides the panel; becomes the pending animation.
    void FadeOut(float duration);
    void Dismiss();

    static inline engine::Ref<SystemMessage> floatingMessage;

    engine::TweenCase animationTweenCase;
    engine::Ref<engine::CanvasGroup> messagePanelCanvasGroup;
    bool isLoadingActive = false;
};

}  // namespace Kestova
