#pragma once
// The dummy provider: instead of a network it shows the dummy ad screen.
// Its ads are "loaded" from the first request on and stay loaded.
#include "engine/core/ref.h"
#include "engine/platform/ad_dummy_controller.h"
#include "engine/platform/ad_provider_handler.h"

namespace engine {

class Transform;

class AdDummyHandler : public AdProviderHandler {
public:
    // The dummy screen goes under parent (a transform that outlives scene
    // loads), or becomes a root kept across scenes when parent is null.
    explicit AdDummyHandler(AdProvider providerType, Transform* parent = nullptr)
        : AdProviderHandler(providerType), parent_(parent) {}
    ~AdDummyHandler() override;

    // Makes the dummy screen when any ad type uses the dummy provider;
    // always reports true, before returning.
    void InitProviderAsync(std::function<void(bool)> onInitialized) override;

    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override { HideBanner(); }
    void RequestInterstitial() override { isInterstitialLoaded = true; }
    bool IsInterstitialLoaded() const override { return isInterstitialLoaded; }
    void ShowInterstitial(AdvertisementCallback callback) override;
    void RequestRewardedVideo() override { isRewardVideoLoaded = true; }
    bool IsRewardedVideoLoaded() const override { return isRewardVideoLoaded; }
    void ShowRewardedVideo(AdvertisementCallback callback) override;

    // Null before initialisation or when no ad type uses the dummy provider.
    AdDummyController* DummyController() const { return dummyController.Get(); }

private:
    // Logs the caller's mistake of showing an ad with no dummy screen; false then.
    bool HasScreen(const char* operation) const;

    Ref<AdDummyController> dummyController;
    bool isInterstitialLoaded = false;
    bool isRewardVideoLoaded = false;
    Transform* parent_;
};

}  // namespace engine
