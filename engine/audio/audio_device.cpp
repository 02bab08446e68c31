#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_controller.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"

namespace engine {

namespace {

constexpr int kDeviceRate = 48000;
// Frames per SDL callback: about 21 ms at 48 kHz. Smaller risks underruns on
// slow machines, larger delays every sound by as much.
constexpr int kDeviceBufferFrames = 1024;
// Longest wait, in milliseconds, for the quit fade to come out of the mixer.
constexpr Uint32 kFadeWaitMs = 250;

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() : AudioDevice(kDeviceRate) {}
    ~SdlAudioDevice() override {
        if (id_ != 0) {
            FadeOut();
            SDL_CloseAudioDevice(id_);
        }
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool isNull() const override { return false; }

    bool Open() {
        std::string problem;
        {
            // ALSA prints a dozen lines of its own when there is no sound card; the outcome is logged below.
            QuietStderr quiet;
            problem = Start();
        }
        if (problem.empty()) return true;
        LogWarning(problem);
        return false;
    }

protected:
    void Lock() override {
        if (id_ != 0) SDL_LockAudioDevice(id_);
    }
    void Unlock() override {
        if (id_ != 0) SDL_UnlockAudioDevice(id_);
    }

private:
    // Closing mid-wave clicks: the mix fades to zero first, and the buffers
    // already handed to the hardware play out before the device goes.
    void FadeOut() {
        {
            Guard guard(*this);
            mixer().FadeOutForQuit();
        }
        const Uint32 start = SDL_GetTicks();
        // Bounded: a device that stopped calling back must not hang the quit.
        while (SDL_GetTicks() - start < kFadeWaitMs) {
            {
                Guard guard(*this);
                if (mixer().quietNow()) break;
            }
            SDL_Delay(2);
        }
        SDL_Delay(2 * kDeviceBufferFrames * 1000 / kDeviceRate);
    }

    // Starts SDL's audio and opens the output; the problem, ready to log, or "".
    std::string Start() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Format("[Audio] No audio output ({0}); playing silently.", SDL_GetError());
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = kDeviceRate;
        want.format = AUDIO_F32SYS;
        want.channels = Mixer::kChannels;
        want.samples = kDeviceBufferFrames;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes, so
        // the mixer always runs at 48 kHz float stereo.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id_ == 0)
            return Format("[Audio] The audio output could not be opened ({0}); playing silently.", SDL_GetError());
        SDL_PauseAudioDevice(id_, 0);
        return {};
    }

    // On SDL's audio thread, with the device lock held by SDL.
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
        self->mixer().Mix(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
};

std::unique_ptr<AudioDevice>& OpenOne() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

}  // namespace

NullAudioDevice::NullAudioDevice(int sampleRate)
    : AudioDevice(sampleRate), block_(static_cast<std::size_t>(kBlockFrames) * Mixer::kChannels) {}

void NullAudioDevice::Advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    carry_ += seconds * mixer().sampleRate();
    const auto frames = static_cast<std::int64_t>(std::floor(carry_ + 1e-9));
    carry_ -= static_cast<double>(frames);
    MixFrames(frames);
}

void NullAudioDevice::MixFrames(std::int64_t frames) {
    if (!keep_) {
        // Nobody listens: only the places move on, as mixing would move them.
        mixer().Skip(frames);
        return;
    }
    // Someone listens: the music is made (here, or by its worker) before it is mixed.
    if (frames > 0) mixer().WaitForMusic();
    while (frames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        mixer().Mix(block_.data(), n);
        output_.insert(output_.end(), block_.begin(), block_.begin() + n * Mixer::kChannels);
        frames -= n;
    }
}

namespace audio {

AudioDevice& OpenDevice(bool headless) {
    CloseDevice();
    auto& device = OpenOne();
    if (!headless) {
        auto sdl = std::make_unique<SdlAudioDevice>();
        if (sdl->Open()) device = std::move(sdl);
    }
    if (!device) device = std::make_unique<NullAudioDevice>(kDeviceRate);
    AudioController::DeviceOpened();
    return *device;
}

void CloseDevice() { OpenOne().reset(); }

AudioDevice* Device() { return OpenOne().get(); }

NullAudioDevice* NullDevice() {
    AudioDevice* device = Device();
    return device && device->isNull() ? static_cast<NullAudioDevice*>(device) : nullptr;
}

}  // namespace audio

void AudioSystem::Update(World& world) {
    AudioController::SyncVolumes();
    AudioController::ReportMusicRender();
    if (NullAudioDevice* device = audio::NullDevice()) device->Advance(world.time().unscaledDeltaTime);
}

}  // namespace engine
