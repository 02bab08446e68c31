/*
 * Drives an ad screen made of a banner and two panels, by switching their scene objects active or
 * inactive. Init lays out the banner, subscribes the close and reward buttons, then hides all
 * three parts. Showing a panel stores the caller's callback first; a button press leads to the
 * matching Close method, which hides the panel and hands the result to that callback through
 * Report. The interstitial and the rewarded video keep separate callbacks, so closing one does not
 * report to the other.
 */
#include "engine/platform/ad_dummy_controller.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
void SetShown(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
bool Shown(const SceneObject* object) { return object && object->activeSelf(); }

// Runs the callback once: it is taken out first, so a callback that shows the
// next ad keeps that ad's own callback.
void Report(AdvertisementCallback& callback, bool watched) {
    AdvertisementCallback take = std::move(callback);
    callback = nullptr;
    if (take) take(watched);
}
}  // namespace

void AdDummyController::Reflect(Fields& f) {
    f("bannerRectTransform", bannerRectTransform)("interstitialPanel", interstitialPanel);
    f("interstitialCloseButton", interstitialCloseButton)("rewardedVideoPanel", rewardedVideoPanel);
    f("rewardedVideoCloseButton", rewardedVideoCloseButton)("rewardedVideoGetRewardButton", rewardedVideoGetRewardButton);
}

void AdDummyController::Init(const AdsSettings& settings) {
    // A second call must stop here: subscribing again would run each close handler twice per
    // press.
    if (initialized_) return;
    initialized_ = true;
    if (auto* scaler = object().GetComponent<CanvasScaler>()) scaler->MatchScreenAspect();
    if (RectTransform* banner = bannerRectTransform.Get()) {
        // Stretched along the chosen edge, its own height kept.
        float edge = settings.dummyContainer.BannerPosition() == BannerPosition::Top ? 1.0f : 0.0f;
        // For Top, edge is 1, so the first three pairs are (0, 1), (1, 1) and (0.5, 1); otherwise
        // their second numbers are 0. The banner's current height is passed back in unchanged.
        banner->SetLayout({0.0f, edge}, {1.0f, edge}, {0.5f, edge}, {0.0f, banner->sizeDelta().y}, {0.0f, 0.0f});
    }
    if (Button* b = interstitialCloseButton.Get()) b->onClick.Subscribe([this] { CloseInterstitial(); });
    if (Button* b = rewardedVideoCloseButton.Get()) b->onClick.Subscribe([this] { CloseRewardedVideo(false); });
    if (Button* b = rewardedVideoGetRewardButton.Get()) b->onClick.Subscribe([this] { CloseRewardedVideo(true); });
    // Hides the parts directly instead of through the Close methods, so no result is reported at
    // start-up.
    HideBanner();
    SetShown(interstitialPanel.Get(), false);
    SetShown(rewardedVideoPanel.Get(), false);
}

void AdDummyController::ShowBanner() {
    if (bannerRectTransform) SetShown(&bannerRectTransform->object(), true);
}

void AdDummyController::HideBanner() {
    if (bannerRectTransform) SetShown(&bannerRectTransform->object(), false);
}

void AdDummyController::ShowInterstitial(AdvertisementCallback callback) {
    interstitialCallback_ = std::move(callback);
    SetShown(interstitialPanel.Get(), true);
}

void AdDummyController::CloseInterstitial() {
    // The panel is hidden before reporting. In the other order, a callback that shows the next
    // interstitial would have its panel hidden again on return.
    SetShown(interstitialPanel.Get(), false);
    Report(interstitialCallback_, true);
}

void AdDummyController::ShowRewardedVideo(AdvertisementCallback callback) {
    rewardedCallback_ = std::move(callback);
    SetShown(rewardedVideoPanel.Get(), true);
}

void AdDummyController::CloseRewardedVideo(bool watched) {
    // Same order as CloseInterstitial, for the same reason; watched is passed on unchanged.
    SetShown(rewardedVideoPanel.Get(), false);
    Report(rewardedCallback_, watched);
}

bool AdDummyController::IsBannerShown() const {
    return bannerRectTransform && Shown(&bannerRectTransform->object());
}
bool AdDummyController::IsInterstitialShown() const { return Shown(interstitialPanel.Get()); }
bool AdDummyController::IsRewardedVideoShown() const { return Shown(rewardedVideoPanel.Get()); }

}  // namespace engine
