/*
 * Runs the main menu's animations and its two button actions. A show or hide moves the prompt at
 * once and the skins button after a short delay, each through a tween handle of its own, so that a
 * new request can kill what is still pending. Opening the skin store hides this page and
 * subscribes to the static PageClosed event; the store's close then ends the subscription and
 * shows the menu again.
 */
#include "game/ui/ui_main_menu.h"

#include "game/ui/button_sound.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/flow/game_controller.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_level_number_text.h"
#include "game/ui/ui_skin_store.h"

namespace Kestova {

namespace {
// Seconds.
constexpr float kSkinsButtonShowDelay = 0.12f;
constexpr float kSkinsButtonHideDelay = 0.1f;
// Leaves room for the skins button's default slide, which is over at 0.1 + 0.3 = 0.4 s.
constexpr float kCloseReportDelay = 0.5f;
constexpr float kPushScale = 1.2f;
constexpr float kPushInUp = 0.35f, kPushInDown = 0.2f;
constexpr float kPushOutUp = 0.2f, kPushOutDown = 0.35f;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseLeg = 0.9f;
}  // namespace

// ---- UIMainMenuButton ------------------------------------------------------------

void UIMainMenuButton::Reflect(engine::Fields& f) {
    f("rect", rect)("button", button)("showStoreAdButtonsCurve", showStoreAdButtonsCurve);
    f("hideStoreAdButtonsCurve", hideStoreAdButtonsCurve)("showHideDuration", showHideDuration);
}

// Call it while the button stands at its authored place: whatever x it finds becomes the end of
// every slide in and the start of every slide out.
void UIMainMenuButton::Init(float x) {
    rectXPosBehindOfTheScreen = x;
    if (engine::RectTransform* r = rect.Get()) savedRectPosX = r->anchoredPosition().x;
}

void UIMainMenuButton::Show(bool immediately) {
    if (showHideCase.IsActive()) return;
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    if (immediately)
        r->SetAnchoredPosition({savedRectPosX, r->anchoredPosition().y});
    else
        Slide(rectXPosBehindOfTheScreen, savedRectPosX, showStoreAdButtonsCurve);
}

void UIMainMenuButton::Hide(bool immediately) {
    if (showHideCase.IsActive()) return;
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    if (immediately)
        r->SetAnchoredPosition({rectXPosBehindOfTheScreen, r->anchoredPosition().y});
    else
        Slide(savedRectPosX, rectXPosBehindOfTheScreen, hideStoreAdButtonsCurve);
}

// Starts from the given x, not the current one, so a slide covers its full distance wherever the
// button stood; y is kept. Show and Hide have already tested rect, so it is used here without a
// check.
void UIMainMenuButton::Slide(float fromX, float toX, const engine::AnimationCurve& curve) {
    engine::RectTransform* r = rect.Get();
    float y = r->anchoredPosition().y;
    r->SetAnchoredPosition({fromX, y});
    // The tween holds a Ref and tests it at each step, so a rect that goes away during the slide
    // is not written to.
    engine::Ref<engine::RectTransform> target = r;
    showHideCase = engine::Tween::AnchoredPosition(&r->object(), glm::vec2(fromX, y), glm::vec2(toX, y),
                                                   showHideDuration, [target](const glm::vec2& p) {
                                                       if (target) target->SetAnchoredPosition(p);
                                                   });
    // Without an authored curve the slide stays linear.
    if (!curve.empty()) showHideCase.SetCurve(curve);
}

// ---- UIMainMenu ------------------------------------------------------------------

void UIMainMenu::Reflect(engine::Fields& f) {
    f("safeAreaRectTransform", safeAreaRectTransform)("tapToPlayRect", tapToPlayRect);
    f("tapToPlayButton", tapToPlayButton)("coinsPanel", coinsPanel)("skinsButton", skinsButton);
}

// Each authored reference may be empty, and that part of the menu is then left out while the rest
// still works.
void UIMainMenu::Init() {
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get()) panel->Init();
    // Reads the authored x, so it has to run before the first show moves the button off screen.
    skinsButton.Init(STORE_AD_RIGHT_OFFSET_X);
    if (engine::Button* skins = skinsButton.Button()) skins->onClick.Subscribe([this] { SkinsStoreButton(); });
    if (engine::RectTransform* rect = safeAreaRectTransform.Get()) NotchSaveArea::RegisterRectTransform(*rect);
    if (engine::Button* tap = tapToPlayButton.Get()) tap->onClick.Subscribe([this] { TapToPlayButton(); });
}

// Reports opened at the end of this call without waiting for the animations, so the page counts as
// open while the prompt and the button are still moving.
void UIMainMenu::PlayShowAnimation() {
    // One handle serves both directions. Without this, a hide's 0.1 s call that is still waiting
    // would slide the button out again during the new show.
    showHideStoreAdButtonDelayTweenCase.Kill();
    skinsButton.Hide(true);
    ShowTapToPlay(false);
    UILevelNumberText::Show(true);
    showHideStoreAdButtonDelayTweenCase =
        engine::Tween::DelayedCall(kSkinsButtonShowDelay, [this] { skinsButton.Show(false); }).SetTarget(object());
    UIController::OnPageOpened(this);
}

void UIMainMenu::PlayHideAnimation() {
    showHideStoreAdButtonDelayTweenCase.Kill();
    HideTapToPlayText(false);
    showHideStoreAdButtonDelayTweenCase =
        engine::Tween::DelayedCall(kSkinsButtonHideDelay, [this] { skinsButton.Hide(false); }).SetTarget(object());
    // Not kept: a show that follows does not cancel the report. The target only
    // ends it with the page object.
    engine::Tween::DelayedCall(kCloseReportDelay, [this] { UIController::OnPageClosed(this); }).SetTarget(object());
}

// The pulse has no end of its own; it runs until the next ShowTapToPlay or HideTapToPlayText kills
// it, which both do before they touch the scale.
void UIMainMenu::StartPulse() {
    engine::RectTransform* prompt = tapToPlayRect.Get();
    if (!prompt) return;
    tapToPlayPingPong = engine::Tween::PingPongScale(*prompt, 1.0f, kPulseScale, kPulseLeg, engine::Ease::QuadIn,
                                                     engine::Ease::QuadOut, true);
}

void UIMainMenu::ShowTapToPlay(bool immediately) {
    if (tapToPlayPingPong.IsActive()) tapToPlayPingPong.Kill();
    // A push still running from the last show or hide would fight this one over the scale.
    tapToPlayPush_.Kill();
    engine::RectTransform* prompt = tapToPlayRect.Get();
    if (!prompt) return;
    if (immediately) {
        prompt->SetLocalScale(glm::vec3(1.0f));
        StartPulse();
        return;
    }
    // The push starts from the current scale, so zero is set first to get the full way 0 -> 1.2 ->
    // 1.
    prompt->SetLocalScale(glm::vec3(0.0f));
    // The pulse is started by the push's completion, when the scale is 1 and its own range of 1 to
    // 1.05 begins, so the two never drive the scale together.
    tapToPlayPush_ = engine::Tween::PushScale(*prompt, kPushScale, 1.0f, kPushInUp, kPushInDown,
                                              engine::Ease::CubicOut, engine::Ease::CubicIn, false)
                         .OnComplete([this] { StartPulse(); });
}

// Unlike the show, this sets no starting scale: a prompt caught at 0.6 in its push grows from
// there to 1.2 and then shrinks to 0, without a jump.
void UIMainMenu::HideTapToPlayText(bool immediately) {
    if (tapToPlayPingPong.IsActive()) tapToPlayPingPong.Kill();
    tapToPlayPush_.Kill();
    engine::RectTransform* prompt = tapToPlayRect.Get();
    if (!prompt) return;
    if (immediately) {
        prompt->SetLocalScale(glm::vec3(0.0f));
        return;
    }
    tapToPlayPush_ = engine::Tween::PushScale(*prompt, kPushScale, 0.0f, kPushOutUp, kPushOutDown,
                                              engine::Ease::CubicOut, engine::Ease::CubicIn, false);
}

void UIMainMenu::TapToPlayButton() {
    PlayButtonSound();
    GameController::OnPlayButtonPressed();
}

void UIMainMenu::SkinsStoreButton() {
    // Keeps a second press from hiding the menu and subscribing again while the store is already
    // displayed.
    if (UIController::IsDisplayed<SkinStore::UISkinStore>()) return;
    // PlayHideAnimation does not touch the shared label, so it is taken down here, where the store
    // replaces the menu.
    UILevelNumberText::Hide(true);
    UIController::HidePage<UIMainMenu>();
    UIController::ShowPage<SkinStore::UISkinStore>();
    // The subscription lasts for one visit to the store. Add and Remove are given the same member,
    // so the later removal refers to this very callback.
    UIController::PageClosed.Add(onSkinsStoreClosed_);
    PlayButtonSound();
}

void UIMainMenu::OnSkinsStoreClosed(UIPage* page, std::type_index pageType) {
    // Closes of other pages arrive here too, among them the menu's own, reported half a second
    // after the store was opened. Without this test that one would bring the menu back over the
    // open store.
    if (pageType != std::type_index(typeid(SkinStore::UISkinStore))) return;
    // Removed before the menu returns, so a later close of the store that did not start from this
    // menu does not show it.
    UIController::PageClosed.Remove(onSkinsStoreClosed_);
    UIController::ShowPage<UIMainMenu>();
}

void UIMainMenu::OnDestroyed() {
    // The page controller's events are static: a menu that goes away must not stay subscribed.
    UIController::PageClosed.Remove(onSkinsStoreClosed_);
}

}  // namespace Kestova
