#pragma once
// The rewarded video as the game's offers use it (the store's coins button,
// the complete screen's multiplied reward): whether the advertising service
// is up to play one, and playing it, asking for one first when none is
// loaded. The callback hears once whether the player watched it to the end.
#include "engine/platform/ad_provider_handler.h"

namespace Kestova::RewardedVideo {

// The advertising service is up. Without it (a game scene started on its
// own) an offer that needs a video is not made rather than promising a reward.
bool Available();

// Plays the video; onClosed(true) when it was watched, (false) when it was
// closed early or could not be shown. Without the service, onClosed(false) at once.
void Show(engine::AdvertisementCallback onClosed);

}  // namespace Kestova::RewardedVideo
