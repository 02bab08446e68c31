#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"
#include "engine/core/type_registry.h"

namespace engine {

// The audio module's authored kinds; called from RegisterEngineTypes.
void RegisterAudioTypes(TypeRegistry& registry) {
    registry.AddAsset<AudioClip>("AudioClip");
    registry.AddAsset<AudioClips>("AudioClips");
    registry.AddAsset<MusicTrack>("MusicTrack");
    registry.AddComponent<MusicSource>("MusicSource");
}

}  // namespace engine
