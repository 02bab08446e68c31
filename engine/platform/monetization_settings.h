#pragma once
// The authored advertising and legal settings: which provider serves each ad
// type, whether the consent step is on, the dummy provider's banner place,
// and the privacy-policy and terms-of-use links the settings panel opens.
//
//     {"asset": "MonetizationSettings", "isModuleActive": true, "verboseLogging": false,
//      "privacyLink": "https://...", "termsOfUseLink": "https://...",
//      "adsSettings": {"bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
//                      "isUMPEnabled": false, "dummyContainer": {"bannerPosition": "Bottom"}}}
#include <string>
#include <utility>

#include "engine/core/asset.h"
#include "engine/data/fields.h"

namespace engine {

enum class AdProvider { Disable = 0, Dummy = 1, AdMob = 2, LegacyAds = 3, LevelPlay = 4 };
enum class AdType { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
enum class BannerPosition { Bottom = 0, Top = 1 };

template <>
struct EnumNames<AdProvider> {
    static constexpr std::pair<AdProvider, const char*> values[] = {{AdProvider::Disable, "Disable"},
                                                                    {AdProvider::Dummy, "Dummy"},
                                                                    {AdProvider::AdMob, "AdMob"},
                                                                    {AdProvider::LegacyAds, "LegacyAds"},
                                                                    {AdProvider::LevelPlay, "LevelPlay"}};
};
template <>
struct EnumNames<AdType> {
    static constexpr std::pair<AdType, const char*> values[] = {
        {AdType::Banner, "Banner"}, {AdType::Interstitial, "Interstitial"}, {AdType::RewardedVideo, "RewardedVideo"}};
};
template <>
struct EnumNames<BannerPosition> {
    static constexpr std::pair<BannerPosition, const char*> values[] = {{BannerPosition::Bottom, "Bottom"},
                                                                        {BannerPosition::Top, "Top"}};
};

// The dummy provider's one setting.
struct AdDummyContainer {
    engine::BannerPosition bannerPosition = engine::BannerPosition::Bottom;
    engine::BannerPosition BannerPosition() const { return bannerPosition; }
    void Reflect(Fields& f) { f("bannerPosition", bannerPosition); }
};

struct AdsSettings {
    AdProvider bannerType = AdProvider::Disable;
    AdProvider interstitialType = AdProvider::Disable;
    AdProvider rewardedVideoType = AdProvider::Disable;
    bool isUMPEnabled = false;  // ask for consent to personalised ads at start-up
    AdDummyContainer dummyContainer;

    // The provider that serves ads of the type.
    AdProvider ProviderFor(AdType type) const {
        switch (type) {
            case AdType::Banner: return bannerType;
            case AdType::Interstitial: return interstitialType;
            case AdType::RewardedVideo: return rewardedVideoType;
        }
        return AdProvider::Disable;
    }
    bool UsesProvider(AdProvider provider) const {
        return bannerType == provider || interstitialType == provider || rewardedVideoType == provider;
    }
    void Reflect(Fields& f) {
        f("bannerType", bannerType)("interstitialType", interstitialType)("rewardedVideoType", rewardedVideoType);
        f("isUMPEnabled", isUMPEnabled)("dummyContainer", dummyContainer);
    }
};

class MonetizationSettings : public Asset {
public:
    bool isModuleActive = true;
    bool verboseLogging = false;
    std::string privacyLink;
    std::string termsOfUseLink;
    AdsSettings adsSettings;

    bool IsModuleActive() const { return isModuleActive; }
    const std::string& PrivacyLink() const { return privacyLink; }
    const std::string& TermsOfUseLink() const { return termsOfUseLink; }

    void Reflect(Fields& f) override {
        f("isModuleActive", isModuleActive)("verboseLogging", verboseLogging)("privacyLink", privacyLink);
        f("termsOfUseLink", termsOfUseLink)("adsSettings", adsSettings);
    }
};

}  // namespace engine
