// The mixer's output buffer: where a clip sounds, how volume and pitch change
// it, the music loop's seam, and the limits that keep the output sane.
// Everything comes out latencyFrames() late (the limiter's look-ahead), so
// positions in the output are counted from there.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/music.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "common/case_names.h"

namespace {

using audio_test::Energy;
using audio_test::LastSoundingFrame;
using audio_test::ToneSamples;
using engine::AudioType;
using engine::Mixer;

std::vector<float> MixFrames(Mixer& mixer, std::size_t frames, int chunk = 512) {
    std::vector<float> out(frames * 2, 1.0f);  // garbage: Mix must overwrite it
    for (std::size_t at = 0; at < frames; at += chunk) {
        const int n = static_cast<int>(std::min<std::size_t>(chunk, frames - at));
        mixer.Mix(out.data() + at * 2, n);
    }
    return out;
}

TEST(Mixer, a_played_clip_sounds_in_its_own_frames_and_nowhere_else) {
    Mixer mixer(48000);
    const auto clip = ToneSamples(4800);
    std::vector<float> before = MixFrames(mixer, 1000);
    EXPECT_EQ(Energy(before), 0.0);

    ASSERT_NE(mixer.Play(clip), 0u);
    std::vector<float> out = MixFrames(mixer, 9600);
    const std::size_t late = mixer.latencyFrames();
    EXPECT_EQ(Energy(out, 0, late), 0.0);
    EXPECT_GT(Energy(out, late, late + 100), 0.0);
    EXPECT_GT(Energy(out, late + 4700, late + 4800), 0.0);
    EXPECT_EQ(Energy(out, late + 4801, 9600), 0.0);
    EXPECT_EQ(mixer.playingVoices(), 0);
    EXPECT_EQ(mixer.framesMixed(), 1000 + 9600);
}

struct VolumeCase {
    const char* name;
    float volume;       // of the clip
    float soundVolume;  // of the group
    double energyRatio; // against the clip at full volume
};

class MixerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolume, volume_scales_the_energy_by_its_square_and_zero_is_exact_silence) {
    const VolumeCase& c = GetParam();
    const auto clip = ToneSamples(4800);
    Mixer reference(48000);
    reference.Play(clip);
    const double full = Energy(MixFrames(reference, 4800));

    Mixer mixer(48000);
    mixer.SetTypeVolume(AudioType::Sound, c.soundVolume);
    mixer.Play(clip, c.volume);
    std::vector<float> out = MixFrames(mixer, 4800);
    if (c.energyRatio == 0.0) {
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    } else {
        EXPECT_NEAR(Energy(out) / full, c.energyRatio, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerVolume,
                         ::testing::Values(VolumeCase{"clip_volume_0", 0.0f, 1.0f, 0.0},
                                           VolumeCase{"sound_group_0", 1.0f, 0.0f, 0.0},
                                           VolumeCase{"half_clip", 0.5f, 1.0f, 0.25},
                                           VolumeCase{"half_group_half_clip", 0.5f, 0.5f, 0.0625},
                                           VolumeCase{"negative_clip_volume", -1.0f, 1.0f, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, a_group_volume_change_reaches_playing_voices_without_a_jump) {
    Mixer mixer(48000);
    mixer.Play(ToneSamples(48000));
    std::vector<float> start = MixFrames(mixer, 1000);
    mixer.SetTypeVolume(AudioType::Sound, 0.0f);
    std::vector<float> out = MixFrames(mixer, 2000);
    // The ramp: no sample-to-sample step bigger than the tone's own motion...
    float biggest = std::abs(out[0] - start[start.size() - 2]);
    for (std::size_t f = 1; f < 1000; ++f) biggest = std::max(biggest, std::abs(out[2 * f] - out[2 * f - 2]));
    EXPECT_LT(biggest, 0.02f);
    // ...and silence once it is over.
    const auto ramp = static_cast<std::size_t>(Mixer::kVolumeRamp * 48000) + 1 + mixer.latencyFrames();
    EXPECT_EQ(Energy(out, ramp, 2000), 0.0);
}

struct PitchCase {
    int mixRate;
    int clipRate;
    float pitch;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, pitch_is_the_playback_rate_so_it_divides_the_duration) {
    const PitchCase& c = GetParam();
    const std::size_t frames = 4800;
    Mixer mixer(c.mixRate);
    ASSERT_NE(mixer.Play(ToneSamples(frames, c.clipRate), 1.0f, c.pitch), 0u);
    std::vector<float> out = MixFrames(mixer, 4 * frames);
    const double expected = frames * static_cast<double>(c.mixRate) / c.clipRate / c.pitch + mixer.latencyFrames();
    EXPECT_NEAR(LastSoundingFrame(out), expected, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{48000, 48000, 1.0f}, PitchCase{48000, 48000, 2.0f},
                                           PitchCase{48000, 48000, 0.5f}, PitchCase{44100, 48000, 1.0f},
                                           PitchCase{44100, 48000, 2.0f}, PitchCase{48000, 44100, 1.5f}),
                         [](const auto& info) { return kestova_test::CaseName("mix", info.param.mixRate, "clip", info.param.clipRate, "pitch", info.param.pitch); });

TEST(Mixer, a_bad_pitch_or_empty_samples_start_nothing) {
    Mixer mixer;
    EXPECT_EQ(mixer.Play(ToneSamples(100), 1.0f, 0.0f), 0u);
    EXPECT_EQ(mixer.Play(ToneSamples(100), 1.0f, -1.0f), 0u);
    EXPECT_EQ(mixer.Play(ToneSamples(100), 1.0f, std::nanf("")), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<engine::AudioSamples>()), 0u);
    EXPECT_EQ(mixer.Play(nullptr), 0u);
    EXPECT_EQ(mixer.playingVoices(), 0);
}

TEST(Mixer, a_pile_of_loud_clips_is_held_at_the_ceiling_and_the_extra_one_is_dropped) {
    Mixer mixer;
    auto loud = ToneSamples(2400, 48000, 440.0f, 0.5f);  // peaks at 1.25 on its own
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_NE(mixer.Play(loud), 0u);
    EXPECT_EQ(mixer.Play(loud), 0u);
    std::vector<float> out = MixFrames(mixer, 2400);
    for (float s : out) ASSERT_LE(std::abs(s), engine::Limiter::kCeiling);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.99f * engine::Limiter::kCeiling);
}

TEST(Mixer, quitting_fades_everything_to_silence_within_a_few_milliseconds_without_a_jump) {
    Mixer mixer(48000);
    mixer.PlayMusic(ToneSamples(48000, 48000, 220.0f), 1.0f, 0.0f);
    mixer.Play(ToneSamples(48000, 48000, 660.0f), 0.8f);
    const std::vector<float> before = MixFrames(mixer, 2000);
    EXPECT_FALSE(mixer.quietNow());
    mixer.FadeOutForQuit();
    const std::vector<float> out = MixFrames(mixer, 2400);
    // No step bigger than the tones' own motion plus the fade's share of their level.
    float biggest = std::abs(out[0] - before[before.size() - 2]);
    for (std::size_t f = 1; f < 2400; ++f) biggest = std::max(biggest, std::abs(out[2 * f] - out[2 * f - 2]));
    EXPECT_LT(biggest, 0.05f);
    const auto silentFrom = static_cast<std::size_t>(Mixer::kQuitFade * 48000) + 1 + mixer.latencyFrames();
    EXPECT_GT(Energy(out, 0, 100), 0.0);
    EXPECT_EQ(Energy(out, silentFrom, 2400), 0.0);
    EXPECT_TRUE(mixer.quietNow());
    mixer.Play(ToneSamples(4800), 1.0f);
    EXPECT_EQ(Energy(MixFrames(mixer, 4800)), 0.0) << "nothing sounds again before the device closes";
}

// ---- music ---------------------------------------------------------------------

// Two beats at 120 bpm (one second); a held note starts on the last beat and
// rings on past the loop's end, and the echo repeats cross it too.
engine::MusicTrack SeamTrack() {
    engine::MusicTrack track;
    track.tempo = 120.0f;
    track.beatsPerBar = 2;
    track.bars = 1;
    track.echo = {0.75f, 0.5f, 0.8f};
    engine::MusicInstrument pad;
    pad.name = "pad";
    pad.wave = engine::Waveform::Triangle;
    pad.attack = 0.05f;
    pad.release = 0.6f;
    pad.volume = 0.4f;
    pad.legato = 1.0f;
    track.instruments.push_back(pad);
    track.parts.push_back({"pad", "r/1 A3/1", 1.0f, 0, 1.0f});
    return track;
}

// Largest step between neighbouring left samples in [from, to), skipping `skip`.
float LargestStep(const std::vector<float>& out, std::size_t from, std::size_t to, std::size_t skip) {
    float biggest = 0.0f;
    for (std::size_t f = from + 1; f < to; ++f)
        if (f != skip) biggest = std::max(biggest, std::abs(out[2 * f] - out[2 * (f - 1)]));
    return biggest;
}

TEST(MixerMusic, the_loop_point_is_as_smooth_as_its_surroundings_and_the_loop_repeats_exactly) {
    engine::LogCapture log;
    engine::MusicTrack fixture = SeamTrack();
    const engine::MusicTrack* authored = engine::Assets::Main().Load<engine::MusicTrack>("audio/music");
    ASSERT_NE(authored, nullptr);
    for (const engine::MusicTrack* track : std::vector<const engine::MusicTrack*>{&fixture, authored}) {
        SCOPED_TRACE(track->assetName().empty() ? "fixture" : track->assetName());
        const auto loop = track->samples();
        const std::size_t length = loop->frames();
        ASSERT_NEAR(static_cast<double>(length), track->loopSeconds() * 48000, 1.0);

        Mixer mixer(48000);
        mixer.PlayMusic(loop, 1.0f, 0.0f);
        const std::size_t late = mixer.latencyFrames();
        std::vector<float> out = MixFrames(mixer, 2 * length + late + 100, 333);  // chunks that never line up
        // The seam: no bigger step than anywhere in the 5 ms before it.
        const std::size_t seamAt = length + late;
        const float seam = std::abs(out[2 * seamAt] - out[2 * (seamAt - 1)]);
        EXPECT_GT(LargestStep(out, seamAt - 240, seamAt, seamAt), 0.0f);
        EXPECT_LE(seam, 1.5f * LargestStep(out, seamAt - 240, seamAt, seamAt));
        // The second time round is the first again.
        for (std::size_t f = late; f < length + late; f += 997) ASSERT_EQ(out[2 * (length + f)], out[2 * f]) << f;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

// A loop whose samples are not made yet plays as silence and keeps its place:
// once they exist the mix goes on exactly where a loop ready from the start
// would be, whoever made them (a worker, or the caller).
TEST(MixerMusic, a_loop_not_rendered_yet_is_silent_keeps_its_place_and_then_sounds_as_if_always_ready) {
    engine::MusicTrack readyTrack = SeamTrack();
    Mixer reference(48000);
    reference.PlayMusic(readyTrack.samples(), 1.0f, 0.2f);
    const std::vector<float> expected = MixFrames(reference, 30000);

    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "rendered on a worker" : "rendered by the caller");
        engine::MusicTrack track = SeamTrack();
        Mixer mixer(48000);
        mixer.PlayMusic(track.loop(), 1.0f, 0.2f);
        ASSERT_EQ(track.loop()->TryGet(), nullptr) << "playing it renders nothing";
        const std::vector<float> early = MixFrames(mixer, 10000);
        EXPECT_EQ(Energy(early), 0.0);
        EXPECT_TRUE(mixer.musicPlaying());
        if (worker) track.loop()->StartRendering();
        mixer.WaitForMusic();
        ASSERT_NE(track.loop()->TryGet(), nullptr);
        const std::vector<float> later = MixFrames(mixer, 20000);
        EXPECT_GT(Energy(later), 0.0);
        // After the limiter's delay line has let the silent stand-in out.
        for (std::size_t i = 2 * mixer.latencyFrames(); i < later.size(); ++i)
            ASSERT_EQ(later[i], expected[20000 + i]) << i;
        EXPECT_EQ(track.samples()->data, readyTrack.samples()->data) << "the same samples either way";
    }
}

TEST(MixerMusic, the_music_fades_in_follows_its_group_volume_and_fades_out_to_silence) {
    engine::MusicTrack track = SeamTrack();
    Mixer mixer(48000);
    mixer.PlayMusic(track.samples(), 1.0f, 0.5f);
    std::vector<float> fadeIn = MixFrames(mixer, 24000);
    EXPECT_LT(Energy(fadeIn, 0, 2400) * 5, Energy(fadeIn, 21600, 24000));  // much quieter early on

    mixer.SetTypeVolume(AudioType::Music, 0.0f);
    std::vector<float> muted = MixFrames(mixer, 4800);
    EXPECT_EQ(Energy(muted, 1000, 4800), 0.0);
    EXPECT_TRUE(mixer.musicPlaying());  // muted, not stopped: it comes back where it is
    mixer.SetTypeVolume(AudioType::Music, 1.0f);
    EXPECT_GT(Energy(MixFrames(mixer, 4800)), 0.0);

    mixer.StopMusic(0.2f);
    std::vector<float> fadeOut = MixFrames(mixer, 19200);
    EXPECT_GT(Energy(fadeOut, 0, 4800), 0.0);
    EXPECT_EQ(Energy(fadeOut, 9700, 19200), 0.0);
    EXPECT_FALSE(mixer.musicPlaying());
}

TEST(MixerMusic, the_games_pause_fades_the_music_out_holds_its_place_and_fades_it_back) {
    engine::MusicTrack track = SeamTrack();
    Mixer mixer(48000);
    mixer.PlayMusic(track.samples(), 1.0f, 0.0f);
    MixFrames(mixer, 4800);
    const int fade = static_cast<int>(Mixer::kPauseFade * 48000);

    mixer.SetMusicPaused(true);
    std::vector<float> out = MixFrames(mixer, fade + 4800);
    EXPECT_GT(Energy(out, 0, 2400), Energy(out, fade - 4800, fade - 2400) * 4) << "it fades, not cuts";
    EXPECT_EQ(Energy(out, fade + 10 + mixer.latencyFrames(), fade + 4800), 0.0) << "silent once faded";
    EXPECT_TRUE(mixer.musicPlaying()) << "paused, not stopped";

    // However long the pause, the music fades back in when it ends.
    std::vector<float> held = MixFrames(mixer, 48000);
    EXPECT_EQ(Energy(held), 0.0);
    mixer.SetMusicPaused(false);
    std::vector<float> back = MixFrames(mixer, fade + 4800);
    EXPECT_LT(Energy(back, 0, 2400) * 4, Energy(back, fade, fade + 2400));
    EXPECT_GT(Energy(back, fade, fade + 4800), 0.0);
}

// Skipping (nobody listens) must leave the mixer exactly where mixing would:
// the same frames mixed afterwards are the same bits. Each case plays the same
// things on two mixers, changes them at the same frames, and one mixes while
// the other skips in frame-sized pieces, as a headless run's null device does.
struct SkipCase {
    const char* name;
    std::function<void(Mixer&, int step)> change;  // at step 0, 1, 2... (800 frames apart)
};

class MixerSkip : public testing::TestWithParam<SkipCase> {};

TEST_P(MixerSkip, leaves_every_sound_and_the_music_where_mixing_would) {
    Mixer mixed(48000), skipped(48000);
    constexpr int kFrame = 800, kSteps = 90;  // 1.5 s of 1/60 s frames
    std::vector<float> scratch(kFrame * 2);
    for (int step = 0; step < kSteps; ++step) {
        GetParam().change(mixed, step);
        GetParam().change(skipped, step);
        for (int at = 0; at < kFrame; at += 512) mixed.Mix(scratch.data(), std::min(512, kFrame - at));
        skipped.Skip(kFrame);
        ASSERT_EQ(skipped.playingVoices(), mixed.playingVoices()) << "step " << step;
        ASSERT_EQ(skipped.musicPlaying(), mixed.musicPlaying()) << "step " << step;
    }
    EXPECT_EQ(skipped.framesMixed(), mixed.framesMixed());
    const std::vector<float> after = MixFrames(mixed, 48000);
    const std::vector<float> afterSkip = MixFrames(skipped, 48000);
    for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(afterSkip[i], after[i]) << "sample " << i;
    EXPECT_GT(Energy(after), 0.0) << "something still sounds, so the comparison says something";
}

const auto& SeamLoop() {
    static const engine::MusicTrack seam = SeamTrack();
    static const auto loop = seam.samples();
    return loop;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSkip,
    testing::Values(
        SkipCase{"music_steady_round_its_loop_point",
                 [](Mixer& m, int step) {
                     if (step == 0) m.PlayMusic(SeamLoop(), 0.8f, 0.0f);
                 }},
        SkipCase{"music_fading_in_then_crossfading_to_a_44k_loop",
                 [](Mixer& m, int step) {
                     if (step == 0) m.PlayMusic(SeamLoop(), 1.0f, 0.5f);
                     if (step == 40) m.PlayMusic(ToneSamples(30011, 44100), 0.7f, 0.3f);
                 }},
        SkipCase{"music_paused_resumed_group_volume_moved_and_stopped",
                 [](Mixer& m, int step) {
                     if (step == 0) m.PlayMusic(SeamLoop(), 1.0f, 0.1f);
                     if (step == 10) m.SetMusicPaused(true);
                     if (step == 50) m.SetMusicPaused(false);
                     if (step == 60) m.SetTypeVolume(AudioType::Music, 0.3f);
                     if (step == 80) m.StopMusic(0.05f);
                     if (step == 85) m.Play(ToneSamples(100000), 0.5f);  // something to hear after it
                 }},
        SkipCase{"clips_ending_mid_frame_at_whole_and_odd_rates",
                 [](Mixer& m, int step) {
                     // Quiet enough that the pile never reaches the limiter, whose
                     // gain after a skip starts at rest.
                     if (step % 7 == 0) m.Play(ToneSamples(1234), 0.3f);
                     if (step % 11 == 0) m.Play(ToneSamples(5000, 44100), 0.3f, 1.37f);
                     if (step % 13 == 0) m.Play(ToneSamples(40000), 0.15f, 0.5f);
                 }},
        SkipCase{"clips_stopped_and_their_group_volume_ramped",
                 [](Mixer& m, int step) {
                     // Both mixers number their voices alike: the first is 1.
                     if (step == 0) m.Play(ToneSamples(200000), 0.5f);
                     if (step == 0) m.Play(ToneSamples(200000, 22050), 0.5f, 0.9f);
                     if (step == 20) m.SetTypeVolume(AudioType::Sound, 0.25f);
                     if (step == 30) m.Stop(1);
                     if (step == 70) m.Play(ToneSamples(100000, 44100), 0.3f, 1.1f);
                 }}),
    [](const testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

}  // namespace
