/*
 * Routes static ad calls to the handler of whichever provider the settings name for that ad type.
 * Init records the settings, creates one handler per distinct usable provider, then links and
 * starts them. Each later call looks its handler up again through ProviderOf, and does nothing, or
 * answers false, when there is none. The settings are held by pointer, so they must outlive their
 * use here.
 */
#include "engine/platform/ads_manager.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/ad_dummy_handler.h"

namespace engine {

namespace {
const char* ProviderName(AdProvider provider) {
    for (const auto& [value, name] : EnumNames<AdProvider>::values)
        if (value == provider) return name;
    return "?";
}
}  // namespace

void AdsManager::Init(const MonetizationSettings* settings, Transform* parent) {
    // A non-null settings_ marks the service as started. A call with null settings leaves it
    // unset, so a later Init can still succeed; an inactive module counts as started but gets no
    // handlers.
    if (settings_) return;
    if (!settings) {
        LogError("[AdsManager]: No monetization settings are linked; ads stay off.");
        return;
    }
    settings_ = settings;
    if (!settings->IsModuleActive()) return;
    const AdsSettings& ads = settings->adsSettings;
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo}) {
        AdProvider provider = ads.ProviderFor(type);
        // Ad types can share a provider: if all three name Dummy, the banner's pass creates the
        // handler and the other two skip.
        if (provider == AdProvider::Disable || providers_.count(provider)) continue;
        if (provider != AdProvider::Dummy) {
            LogWarning(Format("[AdsManager]: The {0} provider is not part of this build; its ads stay off.",
                              ProviderName(provider)));
            continue;
        }
        providers_[provider] = std::make_unique<AdDummyHandler>(provider, parent);
    }
    for (auto& [provider, handler] : providers_) {
        // Link has to come first, because InitProviderAsync reads the settings pointers it stores.
        handler->Link(*settings);
        // The provider is copied into the callback, since a handler may answer after this loop has
        // ended.
        handler->InitProviderAsync([provider = provider](bool ok) {
            if (!ok) LogWarning(Format("[AdsManager]: The {0} provider failed to start.", ProviderName(provider)));
        });
    }
}

AdProviderHandler* AdsManager::GetProvider(AdProvider provider) {
    auto it = providers_.find(provider);
    // Uses find because operator[] would insert an empty handler for an unknown provider.
    return it == providers_.end() ? nullptr : it->second.get();
}

AdProviderHandler* AdsManager::ProviderOf(AdType type) {
    // The module's active state is asked on every call, not just during Init.
    if (!settings_ || !settings_->IsModuleActive()) return nullptr;
    return GetProvider(settings_->adsSettings.ProviderFor(type));
}

void AdsManager::ShowBanner() {
    if (AdProviderHandler* p = ProviderOf(AdType::Banner)) p->ShowBanner();
}
void AdsManager::HideBanner() {
    if (AdProviderHandler* p = ProviderOf(AdType::Banner)) p->HideBanner();
}
void AdsManager::DestroyBanner() {
    if (AdProviderHandler* p = ProviderOf(AdType::Banner)) p->DestroyBanner();
}
void AdsManager::RequestInterstitial() {
    if (AdProviderHandler* p = ProviderOf(AdType::Interstitial)) p->RequestInterstitial();
}
bool AdsManager::IsInterstitialLoaded() {
    AdProviderHandler* p = ProviderOf(AdType::Interstitial);
    return p && p->IsInterstitialLoaded();
}
void AdsManager::ShowInterstitial(AdvertisementCallback callback) {
    if (AdProviderHandler* p = ProviderOf(AdType::Interstitial))
        p->ShowInterstitial(std::move(callback));
    else if (callback)
        callback(false);
}
void AdsManager::RequestRewardedVideo() {
    if (AdProviderHandler* p = ProviderOf(AdType::RewardedVideo)) p->RequestRewardedVideo();
}
bool AdsManager::IsRewardedVideoLoaded() {
    AdProviderHandler* p = ProviderOf(AdType::RewardedVideo);
    return p && p->IsRewardedVideoLoaded();
}
void AdsManager::ShowRewardedVideo(AdvertisementCallback callback) {
    if (AdProviderHandler* p = ProviderOf(AdType::RewardedVideo))
        p->ShowRewardedVideo(std::move(callback));
    else if (callback)
        callback(false);
}

void AdsManager::ResetForTests() {
    // Destroys the handlers; clearing settings_ then lets Init run again.
    providers_.clear();
    settings_ = nullptr;
}

}  // namespace engine
