/*
 * Keeps the game-wide audio state and passes it to the open audio device. Sounds and music
 * requests are checked and recorded here, then handed to the device's mixer under an
 * AudioDevice::Guard. Volumes live in the save store, and SyncVolumes sends the mixer those that
 * differ from what it last received. The music request outlives the device, so DeviceOpened can
 * start it again on a new mixer.
 */
#include "engine/audio/audio_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {

// The music wanted now, kept even when no device is open. The owner is only compared, never
// dereferenced.
struct MusicRequest {
    std::shared_ptr<PendingSamples> loop;
    float volume = 1.0f;
    const void* owner = nullptr;
};

// One clip's recent plays.
struct ClipPlays {
    // Moves only when a play gets past the minDelay check.
    double lastStart = 0.0;  // mixer time of its latest start
    int runStep = 0;         // steps up the series has risen
    std::vector<Mixer::VoiceId> voices;  // copies started, oldest first (some may have ended)
};

// The clip's series settings, as authored data: kept to sane ranges here.
constexpr int kMostRunSteps = 24;
constexpr float kLargestRunStep = 12.0f;  // semitones
constexpr int kMostVoicesPerClip = Mixer::kMaxVoices;

struct State {
    const engine::AudioClips* clips = nullptr;
    bool clipsLoaded = false;
    std::unordered_map<const AudioClip*, ClipPlays> plays;
    MusicRequest music;
    // SetVolume keeps volumes within 0..1, so -1 differs from whatever it stores and forces a
    // push.
    std::array<float, kAudioTypeCount> pushed{-1.0f, -1.0f};  // volumes the mixer has; -1 = unknown
    bool nullClipReported = false;
};

State& S() {
    static State state;
    return state;
}

const engine::AudioClips& EmptyClips() {
    static const engine::AudioClips empty;
    return empty;
}

// With the fallback, volumes still work until the program ends, but they are held outside the
// store.
AudioSave& Saved() {
    AudioSave* save = SaveStore::Main().GetSaveObject<AudioSave>(AudioController::kSaveKey);
    if (save) return *save;
    static AudioSave fallback;  // the key is taken by another kind (the store logged it)
    return fallback;
}

float& SavedVolume(AudioType type) {
    AudioSave& save = Saved();
    return type == AudioType::Music ? save.musicVolume : save.soundVolume;
}

bool KnownType(AudioType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kAudioTypeCount;
}

// The world that feeds the null device: the game's current world.
void EnsureAudioSystem() {
    if (World* world = World::Current(); world && !world->dormant()) world->GetOrAddSystem<AudioSystem>();
}

}  // namespace

// Renders the whole set before returning, so later plays of its clips find their samples ready.
void AudioController::Init(const engine::AudioClips* clips) {
    State& s = S();
    s.clips = clips ? clips : Assets::Main().Load<engine::AudioClips>(kDefaultClips);
    s.clipsLoaded = true;
    for (const AudioClip* clip : AudioClips().All()) clip->samples();
    EnsureAudioSystem();
}

namespace {
// Renders the clips of the set in use from index `next` on, one per frame.
void RenderClipsFrom(std::size_t next) {
    // The set is looked up again on each step, so after a change of set the chain carries on in
    // the new one from the same index. It ends once the index passes the last clip.
    const auto clips = AudioController::AudioClips().All();
    if (next >= clips.size()) return;
    if (const AudioClip* clip = clips[next]) clip->samples();
    Tween::NextFrame([next] { RenderClipsFrom(next + 1); });
}
}  // namespace

void AudioController::InitDeferred(const engine::AudioClips* clips) {
    State& s = S();
    s.clips = clips ? clips : Assets::Main().Load<engine::AudioClips>(kDefaultClips);
    s.clipsLoaded = true;
    EnsureAudioSystem();
    // Without a current world the clips are rendered at once instead of being spread over frames.
    if (World::Current())
        Tween::DelayedCall(kDeferredRenderDelay, [] { RenderClipsFrom(0); }, true);
    else
        for (const AudioClip* clip : AudioClips().All()) clip->samples();
}

const engine::AudioClips& AudioController::AudioClips() {
    State& s = S();
    if (!s.clipsLoaded) {
        // Set before the load, so a set that fails to load is not tried again at every call;
        // EmptyClips stands in until Init, InitDeferred or Shutdown.
        s.clipsLoaded = true;
        s.clips = Assets::Main().Load<engine::AudioClips>(kDefaultClips);
    }
    return s.clips ? *s.clips : EmptyClips();
}

void AudioController::PlaySound(const AudioClip* clip, float volume, float pitch, float minDelay) {
    State& s = S();
    if (!clip) {
        // Once: a clip missing from the set would otherwise log at every coin.
        if (!s.nullClipReported) LogWarning("[Audio] PlaySound was given no clip.");
        s.nullClipReported = true;
        return;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        LogWarning(Format("[Audio] PlaySound: pitch {0} is not a playback rate.", pitch));
        return;
    }
    AudioDevice* device = audio::Device();
    if (!device) return;
    EnsureAudioSystem();
    // Rendered before the lock: rendering while holding it would stall the output.
    std::shared_ptr<const AudioSamples> samples = clip->samples();
    // Takes a guard of its own for each push, so it runs before the one below.
    SyncVolumes();
    AudioDevice::Guard guard(*device);
    Mixer& mixer = device->mixer();
    const double now = mixer.time();
    auto [entry, first] = s.plays.try_emplace(clip);
    ClipPlays& plays = entry->second;
    // A dropped play leaves lastStart alone: with minDelay 0.05, plays at 0, 0.03 and 0.06 s sound
    // at 0 and 0.06. A clip's first play always passes.
    if (!first && minDelay > 0.0f && now - plays.lastStart < minDelay) return;
    const float step = std::isfinite(clip->runStep) ? std::clamp(clip->runStep, -kLargestRunStep, kLargestRunStep) : 0.0f;
    const bool follows = !first && std::isfinite(clip->runGap) && now - plays.lastStart < clip->runGap;
    // With runSteps 3, quick plays use steps 0, 1, 2, 3, 3; a pause of runGap or longer returns to
    // 0.
    plays.runStep = follows ? std::min(plays.runStep + 1, std::clamp(clip->runSteps, 0, kMostRunSteps)) : 0;
    plays.lastStart = now;
    // Twelve semitones double the rate: a step of 2 at runStep 3 is 6 semitones, a factor of about
    // 1.41.
    if (step != 0.0f) pitch *= std::exp2(step * static_cast<float>(plays.runStep) / 12.0f);

    // Ended copies go first, so they neither count towards the limit nor get picked as the oldest.
    std::erase_if(plays.voices, [&mixer](Mixer::VoiceId id) { return !mixer.IsPlaying(id); });
    if (clip->voices > 0) {
        const auto limit = static_cast<std::size_t>(std::min(clip->voices, kMostVoicesPerClip));
        // Stops at one below the limit to leave room for the new copy. A stopped copy leaves the
        // list at once, even while it is still fading.
        while (plays.voices.size() >= limit) {
            mixer.Stop(plays.voices.front());  // fades over the mixer's ramp: no click
            plays.voices.erase(plays.voices.begin());
        }
    }
    if (Mixer::VoiceId id = mixer.Play(std::move(samples), volume, pitch); id != 0 && clip->voices > 0)
        plays.voices.push_back(id);
}

float AudioController::GetVolume(AudioType type) {
    if (!KnownType(type)) return 0.0f;
    return SavedVolume(type);
}

void AudioController::SetVolume(AudioType type, float volume) {
    if (!KnownType(type)) {
        LogWarning(Format("[Audio] SetVolume: unknown audio type {0}.", static_cast<int>(type)));
        return;
    }
    // Infinities are refused here rather than clamped to an end of the range.
    if (!std::isfinite(volume)) {
        LogWarning("[Audio] SetVolume: the volume is not a number.");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    float& saved = SavedVolume(type);
    // Compared after clamping, so asking for 1.2 while 1 is saved neither marks the save nor
    // notifies listeners.
    if (saved == volume) return;
    saved = volume;
    SaveStore::Main().MarkSaveRequired();
    SyncVolumes();
    // Comes last, so a listener that calls GetVolume already reads the new value.
    OnVolumeChanged.Invoke(type, volume);
}

bool AudioController::IsAudioTypeActive(AudioType type) { return GetVolume(type) > 0.0f; }

void AudioController::PlayMusic(std::shared_ptr<PendingSamples> loop, float volume, float fadeSeconds,
                                const void* owner) {
    // An empty loop is ignored, and music already requested stays on.
    if (!loop || loop->frames() == 0) return;
    State& s = S();
    // The fade time is not compared: repeating a request with only another fade changes nothing.
    if (s.music.owner == owner && s.music.loop == loop && s.music.volume == volume) return;  // already on
    // Recorded before the device check, so music asked for without a device starts in
    // DeviceOpened.
    s.music = {loop, volume, owner};
    AudioDevice* device = audio::Device();
    if (!device) return;
    if (!device->isNull()) loop->StartRendering();
    EnsureAudioSystem();
    SyncVolumes();
    AudioDevice::Guard guard(*device);
    device->mixer().PlayMusic(std::move(loop), volume, fadeSeconds);
}

// Only the owner of the current request can stop it. If A starts music and B then replaces it, a
// late StopMusic from A does nothing.
void AudioController::StopMusic(float fadeSeconds, const void* owner) {
    State& s = S();
    if (!s.music.loop || s.music.owner != owner) return;
    s.music = {};
    AudioDevice* device = audio::Device();
    if (!device) return;
    AudioDevice::Guard guard(*device);
    device->mixer().StopMusic(fadeSeconds);
}

// Null means either no music or music requested without an owner.
const void* AudioController::MusicOwner() { return S().music.loop ? S().music.owner : nullptr; }

// The guard is taken only for a volume that changed, so calling this before every sound costs no
// lock when nothing moved.
void AudioController::SyncVolumes() {
    AudioDevice* device = audio::Device();
    if (!device) return;
    State& s = S();
    for (int i = 0; i < kAudioTypeCount; ++i) {
        const auto type = static_cast<AudioType>(i);
        const float volume = GetVolume(type);
        if (s.pushed[i] == volume) continue;
        AudioDevice::Guard guard(*device);
        device->mixer().SetTypeVolume(type, volume);
        s.pushed[i] = volume;
    }
}

void AudioController::ReportMusicRender() {
    // Only the loop currently requested is asked; one that was replaced is no longer polled.
    if (const auto& loop = S().music.loop)
        if (std::optional<std::string> warning = loop->TakeWarning()) LogWarning(*warning);
}

void AudioController::DeviceOpened() {
    State& s = S();
    // Must precede SyncVolumes, which would otherwise skip volumes that only the previous mixer
    // had received.
    s.pushed = {-1.0f, -1.0f};
    // An old start at 90 s against a new clock at 2 s would give -88, less than any minDelay, and
    // so block the sound.
    s.plays.clear();  // the new mixer's clock starts again at 0
    SyncVolumes();
    AudioDevice* device = audio::Device();
    if (device && s.music.loop) {
        if (!device->isNull()) s.music.loop->StartRendering();
        AudioDevice::Guard guard(*device);
        // The loop is copied, not moved, because the request must survive for the next device.
        device->mixer().PlayMusic(s.music.loop, s.music.volume, 0.5f);
    }
}

void AudioController::Shutdown() {
    State& s = S();
    // Passes the stored owner so that StopMusic's owner check lets it through.
    if (s.music.loop) StopMusic(0.0f, s.music.owner);
    s.clips = nullptr;
    // The next use of AudioClips loads the default set again unless Init or InitDeferred comes
    // first.
    s.clipsLoaded = false;
    s.plays.clear();
    s.nullClipReported = false;
}

}  // namespace engine
