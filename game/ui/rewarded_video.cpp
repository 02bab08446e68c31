/*
 * Puts a thin guard in front of the ads manager, so callers may pass an empty callback and need
 * not load a video themselves.
 */
#include "game/ui/rewarded_video.h"

#include <utility>

#include "engine/platform/ads_manager.h"

namespace Kestova::RewardedVideo {

bool Available() { return engine::AdsManager::IsInitialized(); }

void Show(engine::AdvertisementCallback onClosed) {
    if (!Available()) {
        if (onClosed) onClosed(false);
        return;
    }
    if (!engine::AdsManager::IsRewardedVideoLoaded()) engine::AdsManager::RequestRewardedVideo();
    // onClosed is moved from here and must not be used afterwards.
    engine::AdsManager::ShowRewardedVideo(std::move(onClosed));
}

}  // namespace Kestova::RewardedVideo
