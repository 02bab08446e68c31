#pragma once
// One ad network behind the advertising service. A handler is made by the
// service for a provider the settings name, initialised once, and lives as
// long as the service.
#include <functional>

#include "engine/platform/monetization_settings.h"

namespace engine {

// The outcome of a shown ad: true when it was watched to the end (a reward is due).
using AdvertisementCallback = std::function<void(bool)>;

class AdProviderHandler {
public:
    explicit AdProviderHandler(AdProvider providerType) : providerType(providerType) {}
    virtual ~AdProviderHandler() = default;

    AdProvider ProviderType() const { return providerType; }
    // Remembers the settings (which outlive the handler) for InitProviderAsync.
    void Link(const MonetizationSettings& settings) {
        monetizationSettings = &settings;
        adsSettings = &settings.adsSettings;
    }

    // Starts the network; onInitialized gets whether it is usable (a network
    // answers later, on the main thread).
    virtual void InitProviderAsync(std::function<void(bool)> onInitialized) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial(AdvertisementCallback callback) = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo(AdvertisementCallback callback) = 0;

    int interstitialRetryAttempt = 1;
    int rewardedRetryAttempt = 1;

protected:
    AdProvider providerType;
    const MonetizationSettings* monetizationSettings = nullptr;
    const AdsSettings* adsSettings = nullptr;
};

}  // namespace engine
