/*
 * Drives a loading cover through its authored references, each of which may be unset and is then
 * skipped. Show resets everything a fade may have changed, SetProgress and SetStatus update the
 * parts, and Hide starts a tween that ends by deactivating the object.
 */
#include "engine/platform/loading_screen.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"

namespace engine {

void LoadingScreen::Reflect(Fields& f) {
    f("canvasGroup", canvasGroup)("progressFill", progressFill)("statusText", statusText);
    f("hiddenOnFade", hiddenOnFade);
}

void LoadingScreen::ShowTitles(bool shown) {
    for (const Ref<SceneObject>& ref : hiddenOnFade)
        if (SceneObject* o = ref.Get()) o->SetActive(shown);
}

void LoadingScreen::Show() {
    // A fade still running would go on lowering the alpha set below and then deactivate the object
    // just shown.
    fade_.Kill();
    object().SetActive(true);
    ShowTitles(true);
    if (auto* scaler = object().GetComponent<CanvasScaler>()) scaler->MatchScreenAspect();
    if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f);
    SetProgress(0.0f);
}

void LoadingScreen::SetProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    if (Image* fill = progressFill.Get()) fill->SetFillAmount(progress_);
}

void LoadingScreen::SetStatus(const std::string& status) {
    if (Text* text = statusText.Get()) text->text = status;
}

void LoadingScreen::Hide(float seconds) {
    fade_.Kill();
    CanvasGroup* group = canvasGroup.Get();
    // With nothing to fade or no time to fade in, the object goes at once.
    if (!group || seconds <= 0.0f) {
        object().SetActive(false);
        return;
    }
    ShowTitles(false);
    // The callbacks run in later frames, so they hold Refs and test them instead of using a raw
    // this.
    Ref<LoadingScreen> self = this;
    Ref<CanvasGroup> target = group;
    fade_ = Tween::Alpha(&object(), group->alpha, 0.0f, seconds,
                         [target](float a) {
                             if (target) target->SetAlpha(a);
                         })
                .SetUnscaledTime(true)
                .OnComplete([self] {
                    if (self) self->object().SetActive(false);
                });
}

}  // namespace engine
