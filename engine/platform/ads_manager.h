#pragma once
// The advertising service: makes one provider handler per provider the
// settings name, initialises each once, and routes every ad request to the
// provider of that ad type. Only the dummy provider is built in; a setting
// naming another provider is logged and its ad type stays disabled.
//
//     AdsManager::Init(settings, persistentParent);
//     AdsManager::RequestRewardedVideo();
//     if (AdsManager::IsRewardedVideoLoaded()) AdsManager::ShowRewardedVideo([](bool watched) { ... });
//
// Requests for a disabled type do nothing (a show reports false at once).
#include <map>
#include <memory>

#include "engine/platform/ad_provider_handler.h"
#include "engine/platform/monetization_settings.h"

namespace engine {

class Transform;

class AdsManager {
public:
    AdsManager() = delete;

    // Once per run; a second call is ignored. The settings outlive the
    // service; parent (may be null) holds the providers' screens across scenes.
    static void Init(const MonetizationSettings* settings, Transform* parent = nullptr);
    static bool IsInitialized() { return settings_ != nullptr; }
    // The settings in use; null before Init.
    static const MonetizationSettings* Settings() { return settings_; }

    static void ShowBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void RequestInterstitial();
    static bool IsInterstitialLoaded();
    static void ShowInterstitial(AdvertisementCallback callback = nullptr);
    static void RequestRewardedVideo();
    static bool IsRewardedVideoLoaded();
    static void ShowRewardedVideo(AdvertisementCallback callback = nullptr);

    // The handler of the provider; null when the settings do not use it.
    static AdProviderHandler* GetProvider(AdProvider provider);
    // Forgets the settings and the handlers (tests).
    static void ResetForTests();

private:
    static AdProviderHandler* ProviderOf(AdType type);

    static inline const MonetizationSettings* settings_ = nullptr;
    static inline std::map<AdProvider, std::unique_ptr<AdProviderHandler>> providers_;
};

}  // namespace engine
