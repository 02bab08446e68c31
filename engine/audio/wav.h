#pragma once
// Writes rendered samples as a 16-bit PCM WAV file, for listening to clips
// outside the game (tools/render_audio) and for looking at them with sox.
#include <string>

#include "engine/audio/audio_types.h"

namespace engine {

// False (logged with "[Audio]") when the file cannot be written. Samples
// beyond [-1, 1] are clamped.
bool WriteWav(const std::string& path, const AudioSamples& samples);

}  // namespace engine
