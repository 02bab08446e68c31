#pragma once
// The button sound every screen plays: the button clip once, volume 1,
// pitch 1, no minimum repeat delay.
#include "engine/audio/audio_controller.h"

namespace Kestova {

inline void PlayButtonSound() {
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().buttonSound);
}

}  // namespace Kestova
