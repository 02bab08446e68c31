#pragma once
// The audio player the game talks to: plays clips, runs the background music
// and keeps one volume per AudioType, saved under "audio".
//
//     AudioController::PlaySound(AudioController::AudioClips().coinSound);
//     AudioController::SetVolume(AudioType::Music, 0);   // settings toggle
//     AudioController::OnVolumeChanged.Subscribe([](AudioType type, float volume) { ... });
//
// Without an open device (engine::audio::OpenDevice) nothing is heard, but
// volumes, their event and their saving work as usual.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/pending_samples.h"
#include "engine/core/event.h"
#include "engine/save/save_record.h"

namespace engine {

// The saved volumes (fresh: both 1).
struct AudioSave : SaveRecord {
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    void Reflect(Fields& f) override { f("music", musicVolume)("sound", soundVolume); }
};

class AudioController {
public:
    static constexpr const char* kSaveKey = "audio";
    static constexpr const char* kDefaultClips = "audio/clips";

    // Raised after a volume changed, with the type and its new volume.
    static inline Event<AudioType, float> OnVolumeChanged;

    // Uses this clip set (null: the asset kDefaultClips) and renders its clips
    // now, so the first play of each costs nothing.
    static void Init(const engine::AudioClips* clips = nullptr);
    // Uses this clip set like Init, but renders its clips later, one a frame
    // from kDeferredRenderDelay seconds (unscaled) on, so start-up reaches its
    // first frame sooner. A clip played before its turn renders then.
    static void InitDeferred(const engine::AudioClips* clips = nullptr);
    static constexpr float kDeferredRenderDelay = 0.1f;
    // The clip set; loaded from kDefaultClips on first use when Init was not
    // called. Never fails: a missing set gives one with every clip null. The
    // reference stays valid until the next Init or Shutdown.
    static const engine::AudioClips& AudioClips();

    // Plays the clip once: volume >= 0 (1 = as authored), pitch > 0 (the
    // playback rate: 2 is an octave up and half as long). When minDelay > 0
    // and the same clip started less than minDelay seconds ago, this play is
    // dropped. A null clip or a bad pitch is logged and ignored. The clip's
    // own series settings (voices, runStep...) apply on top: a play that
    // follows the last within runGap rises a step, and past the clip's voice
    // limit the oldest copy fades out.
    static void PlaySound(const AudioClip* clip, float volume = 1.0f, float pitch = 1.0f, float minDelay = 0.0f);

    // Volume of the group, 0..1.
    static float GetVolume(AudioType type);
    // Clamps to 0..1 and saves it (raising the save-required flag); when the
    // value changed, OnVolumeChanged follows. Non-finite values are refused.
    static void SetVolume(AudioType type, float volume);
    // Volume above 0.
    static bool IsAudioTypeActive(AudioType type);

    // ---- for the engine's own audio code ----------------------------------
    // Music requests from MusicSource; owner tells whose music is on, so an
    // old source going away does not stop a newer one.
    // With a device that plays (not the null one) the loop starts rendering on
    // a worker; the null device renders it only for a listener (KeepOutput).
    static void PlayMusic(std::shared_ptr<PendingSamples> loop, float volume, float fadeSeconds,
                          const void* owner);
    static void StopMusic(float fadeSeconds, const void* owner);
    static const void* MusicOwner();
    // Pushes the saved volumes to the device's mixer when they differ from
    // what it has (a save store swapped in, a device just opened).
    static void SyncVolumes();
    // Logs, on the game thread, what the music's render had to say once it is done.
    static void ReportMusicRender();
    // A device was opened: applies volumes and resumes the music asked for.
    static void DeviceOpened();
    // Forgets the clip set, the music and the repeat times (tests, shutdown).
    static void Shutdown();
};

}  // namespace engine
