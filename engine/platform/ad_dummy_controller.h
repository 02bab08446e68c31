#pragma once
// The dummy ad screen: an on-device stand-in for an ad network, so ad
// placements can be seen without one. A banner at the top or bottom edge, a
// full-screen interstitial panel with a close button, and a rewarded-video
// panel with close and get-reward buttons. Authored as the template
// "ui/ad_dummy_screen"; the dummy provider makes it.
//
// A shown panel reports to the callback it was shown with when its buttons
// close it: the interstitial's close and the get-reward button report true
// (watched), the rewarded video's close reports false.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/ad_provider_handler.h"
#include "engine/platform/monetization_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class AdDummyController : public Component {
public:
    static constexpr const char* kTemplate = "ui/ad_dummy_screen";

    // Authored
    Ref<RectTransform> bannerRectTransform;
    Ref<SceneObject> interstitialPanel;
    Ref<Button> interstitialCloseButton;
    Ref<SceneObject> rewardedVideoPanel;
    Ref<Button> rewardedVideoCloseButton;
    Ref<Button> rewardedVideoGetRewardButton;

    void Reflect(Fields& f) override;

    // Places the banner by the dummy container's position, wires the buttons
    // and hides everything. Once.
    void Init(const AdsSettings& settings);

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(AdvertisementCallback callback = nullptr);
    void CloseInterstitial();
    void ShowRewardedVideo(AdvertisementCallback callback = nullptr);
    // watched: the player pressed get-reward.
    void CloseRewardedVideo(bool watched);

    bool IsBannerShown() const;
    bool IsInterstitialShown() const;
    bool IsRewardedVideoShown() const;

private:
    AdvertisementCallback interstitialCallback_;
    AdvertisementCallback rewardedCallback_;
    bool initialized_ = false;
};

}  // namespace engine
