#pragma once
// The first page: the shared level label, the coin counter, a pulsing
// tap-to-play prompt and the skins button that slides in from the right edge.
//
// Timeline of a show: the skins button jumps off screen, the prompt pushes
// 0 -> 1.2 (0.35 s) -> 1 (0.2 s) and then pulses 1 <-> 1.05 (0.9 s a leg,
// unscaled time) until hidden, and the skins button starts sliding in after
// 0.12 s. A hide takes the prompt out (-> 1.2 in 0.2 s, -> 0 in 0.35 s),
// slides the skins button out after 0.1 s and reports closed after 0.5 s.
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/currency_ui_panel_simple.h"
#include <typeindex>

#include "game/ui/ui_controller.h"
#include "game/ui/ui_page.h"

namespace Kestova {

// A side button of the main menu that slides along x between its authored
// place and a place beyond the screen edge. A request while it slides is dropped.
class UIMainMenuButton {
public:
    // Authored
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Button> button;
    engine::AnimationCurve showStoreAdButtonsCurve;  // easing of the slide in
    engine::AnimationCurve hideStoreAdButtonsCurve;  // easing of the slide out
    float showHideDuration = 0.3f;                   // seconds a slide takes

    // Takes the authored anchored x as the on-screen place.
    void Init(float rectXPosBehindOfTheScreen);
    void Show(bool immediately);
    void Hide(bool immediately);

    engine::Button* Button() const { return button.Get(); }
    float SavedRectPosX() const { return savedRectPosX; }
    float RectXPosBehindOfTheScreen() const { return rectXPosBehindOfTheScreen; }
    const engine::TweenCase& ShowHideCase() const { return showHideCase; }

    void Reflect(engine::Fields& f);

private:
    void Slide(float fromX, float toX, const engine::AnimationCurve& curve);

    float savedRectPosX = 0.0f;
    float rectXPosBehindOfTheScreen = 0.0f;
    engine::TweenCase showHideCase;
};

class UIMainMenu : public UIPage {
public:
    // Anchored x (reference pixels) of a side button beyond the right edge.
    const float STORE_AD_RIGHT_OFFSET_X = 300.0f;

    // Authored
    engine::Ref<engine::RectTransform> safeAreaRectTransform;
    engine::Ref<engine::RectTransform> tapToPlayRect;
    engine::Ref<engine::Button> tapToPlayButton;  // its click runs TapToPlayButton
    engine::Ref<CurrencyUIPanelSimple> coinsPanel;
    UIMainMenuButton skinsButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    void ShowTapToPlay(bool immediately);
    void HideTapToPlayText(bool immediately);

    // Button actions.
    void TapToPlayButton();
    void SkinsStoreButton();
    // The page controller's PageClosed, while the skin store is open: the menu comes back.
    void OnSkinsStoreClosed(UIPage* page, std::type_index pageType);

    // The prompt's endless pulse (inactive while the prompt is out or still pushing in).
    const engine::TweenCase& TapToPlayPingPong() const { return tapToPlayPingPong; }
    // The prompt's push in or out, until it completes.
    const engine::TweenCase& TapToPlayPush() const { return tapToPlayPush_; }
    // The pending slide of the skins button after a show or hide.
    const engine::TweenCase& ShowHideStoreAdButtonDelayTweenCase() const { return showHideStoreAdButtonDelayTweenCase; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnDestroyed() override;

private:
    void StartPulse();

    UIController::PageCallback onSkinsStoreClosed_{[this](UIPage* page, std::type_index type) {
        OnSkinsStoreClosed(page, type);
    }};

    engine::TweenCase tapToPlayPingPong;
    engine::TweenCase showHideStoreAdButtonDelayTweenCase;
    engine::TweenCase tapToPlayPush_;
};

}  // namespace Kestova
