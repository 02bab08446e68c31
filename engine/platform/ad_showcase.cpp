/*
 * Wires three buttons to AdsManager when the component is created, starting the service first if
 * needed. Interstitial and rewarded results are written to the result text.
 */
#include "engine/platform/ad_showcase.h"

#include "engine/data/fields.h"
#include "engine/platform/ads_manager.h"

namespace engine {

void AdShowcase::Reflect(Fields& f) {
    f("settings", settings)("bannerButton", bannerButton)("interstitialButton", interstitialButton);
    f("rewardedVideoButton", rewardedVideoButton)("resultText", resultText);
}

void AdShowcase::OnCreated() {
    if (!AdsManager::IsInitialized()) AdsManager::Init(settings);
    Ref<Text> result = resultText;
    // Builds a callback that holds its own copy of the text reference and not this component; for
    // the interstitial, true gives "Interstitial: watched".
    auto report = [result](const char* ad) {
        return [result, ad](bool watched) {
            if (result) result->text = std::string(ad) + (watched ? ": watched" : ": closed early");
        };
    };
    if (Button* b = bannerButton.Get())
        b->onClick.Subscribe([this] {
            // Flipped before it is tested, so the first press shows the banner and the second
            // hides it.
            bannerShown_ = !bannerShown_;
            if (bannerShown_)
                AdsManager::ShowBanner();
            else
                AdsManager::HideBanner();
        });
    if (Button* b = interstitialButton.Get())
        b->onClick.Subscribe([report] {
            AdsManager::RequestInterstitial();
            AdsManager::ShowInterstitial(report("Interstitial"));
        });
    if (Button* b = rewardedVideoButton.Get())
        b->onClick.Subscribe([report] {
            AdsManager::RequestRewardedVideo();
            AdsManager::ShowRewardedVideo(report("Rewarded video"));
        });
}

}  // namespace engine
