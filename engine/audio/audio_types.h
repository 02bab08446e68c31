#pragma once
// Small shared audio kinds: the two volume groups and a block of rendered samples.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/data/fields.h"

namespace engine {

// Volume groups the player can switch separately (the settings toggles).
enum class AudioType { Music = 0, Sound = 1 };
inline constexpr int kAudioTypeCount = 2;

template <>
struct EnumNames<AudioType> {
    static constexpr std::pair<AudioType, const char*> values[] = {{AudioType::Music, "Music"},
                                                                   {AudioType::Sound, "Sound"}};
};

// Rendered audio: interleaved float samples in [-1, 1], one or two channels.
// Shared by pointer between the asset that rendered it and the mixer voices
// that play it, so a voice never reads freed memory.
struct AudioSamples {
    int sampleRate = 48000;  // frames per second
    int channels = 1;        // 1 (mono) or 2 (left, right)
    std::vector<float> data;

    std::size_t frames() const { return channels > 0 ? data.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
