// The audio player as the game uses it, heard through the null device: sounds,
// repeat delays, volumes (saved, announced) and the music source.
#include "engine/audio/audio_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "../save/save_test_dir.h"
#include "audio_test_util.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/music.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_store.h"

namespace {

using audio_test::Energy;
using engine::AudioController;
using engine::AudioType;
using engine::NullAudioDevice;

// Exercises the static AudioController and MusicSource end to end, with a null device in place of
// real audio output. A test starts something, moves time on with Advance, which appends
// interleaved stereo samples to the device's output, and then measures energy or zero crossings in
// chosen windows of frames. Volumes live in whichever SaveStore is main, so the fixture installs a
// memory-only one before touching audio and withdraws it last. The controller, the device and the
// main store are shared by the whole process, so they are reset around each fixture test; the
// start-up test at the end works without the fixture and cleans up after itself.
class AudioPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SaveStore::SetMain(&store_);
        // Drops whatever state an earlier test left in the static controller, before the new
        // device opens.
        AudioController::Shutdown();
        engine::audio::OpenDevice(true);
        device_ = engine::audio::NullDevice();
        ASSERT_NE(device_, nullptr);
        // Without this the device keeps no samples, and out() would have nothing to measure.
        device_->KeepOutput(true);
    }
    void TearDown() override {
        AudioController::Shutdown();
        engine::audio::CloseDevice();
        // store_ dies with the fixture, so the global pointer must let go of it first.
        engine::SaveStore::SetMain(nullptr);
    }
    // Refers to the device's own buffer, so its contents change with the next Advance or
    // ClearOutput; copy a measure out before clearing. It reads through device_, so it follows
    // that pointer when a test reopens the device.
    const std::vector<float>& out() const { return device_->output(); }
    // Frames at 48 kHz, cut down to a whole number: 0.1 s is 4800 frames. A frame holds two
    // samples, hence the doubling wherever a buffer size is compared.
    std::size_t Frames(double seconds) const { return static_cast<std::size_t>(seconds * 48000); }

    engine::SaveStore store_;  // memory only
    // Not owned, and stale once the device is closed: a test that reopens the device must fetch
    // the pointer again.
    NullAudioDevice* device_ = nullptr;
};

TEST_F(AudioPlayer, a_sound_is_heard_unless_its_volume_or_the_sound_volume_is_zero) {
    auto clip = audio_test::SineClip(0.05f);
    struct Case {
        float volume;
        float soundVolume;
        bool heard;
    };
    for (const Case& c : {Case{1.0f, 1.0f, true}, Case{0.0f, 1.0f, false}, Case{1.0f, 0.0f, false},
                          Case{0.3f, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " / " << c.soundVolume);
        // Set for each case, because the level stays in the store from one case to the next.
        AudioController::SetVolume(AudioType::Sound, c.soundVolume);
        device_->ClearOutput();
        AudioController::PlaySound(clip.get(), c.volume);
        device_->Advance(0.1);
        ASSERT_EQ(out().size(), Frames(0.1) * 2);
        if (c.heard) {
            EXPECT_GT(Energy(out(), 0, Frames(0.05)), 0.0);
        } else {
            // Exact zeros are asked for, not merely small values: a muted sound must add nothing
            // at all to the mix.
            for (float s : out()) ASSERT_EQ(s, 0.0f);
        }
        // Over after its 60 ms (and the limiter's look-ahead).
        EXPECT_EQ(Energy(out(), Frames(0.061) + device_->mixer().latencyFrames(), Frames(0.1)), 0.0);
    }
}

// Zero crossings a second of the left channel in frames [from, to): twice the
// frequency of a lone sine.
double CrossingsPerSecond(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    // Starts at from + 1 because each frame is compared with the one before it; a zero sample
    // counts as positive. The range must not be empty, as its length is the divisor below.
    int crossings = 0;
    for (std::size_t f = from + 1; f < to; ++f)
        if ((stereo[2 * f - 2] < 0.0f) != (stereo[2 * f] < 0.0f)) ++crossings;
    // An 800 Hz sine over 2400 frames crosses zero about 80 times, giving 80 * 48000 / 2400 = 1600
    // a second, which the caller halves.
    return crossings * 48000.0 / static_cast<double>(to - from);
}

// Coins along a stretch: each pick-up soon after the last rises a semitone up
// to the clip's top step, a pause starts again at the bottom, and with one
// voice allowed a new copy takes over from the old (so its pitch is heard alone).
TEST_F(AudioPlayer, a_quick_series_of_one_clip_rises_step_by_step_and_keeps_to_its_voice_limit) {
    // At 0.3 s the clip outlasts the short gaps below, so the old copy is still sounding when the
    // next one starts and the voice limit has work to do.
    auto clip = audio_test::SineClip(0.3f, 800.0f);
    clip->voices = 1;
    clip->runStep = 1.0f;
    clip->runSteps = 3;
    clip->runGap = 0.2f;
    struct Play {
        double after;  // seconds after the play before
        int step;      // semitones up
    };
    // The 0.08 s listened to after each play also counts towards the next gap, so 0.12 puts two
    // plays 0.2 s apart, equal to runGap, and that must still continue the run. The fifth play
    // stays at step 3, the cap set by runSteps; 0.5 makes a gap of 0.58 s and starts again from 0.
    const Play plays[] = {{1.0, 0}, {0.12, 1}, {0.12, 2}, {0.12, 3}, {0.12, 3}, {0.5, 0}, {0.1, 1}};
    for (const Play& p : plays) {
        SCOPED_TRACE(testing::Message() << "step " << p.step);
        device_->Advance(p.after);
        device_->ClearOutput();
        AudioController::PlaySound(clip.get(), 0.5f, 1.0f);
        device_->Advance(0.08);
        EXPECT_LE(device_->mixer().playingVoices(), 1);
        // Past the old copy's fade and the limiter's delay: the new one alone.
        const double hz = CrossingsPerSecond(out(), Frames(0.03), Frames(0.08)) / 2.0;
        // One crossing more or less in the 50 ms window shifts the result by 10 Hz, so 25 allows
        // for two. A semitone up from 800 Hz is about 48 Hz, so a wrong step still fails. Step 3
        // expects 800 * 2^(3/12), about 951 Hz.
        EXPECT_NEAR(hz, 800.0 * std::exp2(p.step / 12.0), 25.0);
    }
}

TEST_F(AudioPlayer, a_repeat_within_the_minimum_delay_is_dropped_and_a_later_one_plays) {
    auto clip = audio_test::SineClip(0.02f);  // 30 ms with its release
    auto other = audio_test::SineClip(0.02f, 660.0f);
    AudioController::PlaySound(clip.get());
    device_->Advance(0.5);
    // The energy of a single full-volume play, the unit in which the cases count copies.
    const double one = Energy(out());
    ASSERT_GT(one, 0.0);

    struct Case {
        const char* name;
        double gap;       // seconds between the two calls
        float minDelay;   // of the second call
        bool otherClip;   // the second call plays a different clip
        double copies;    // of the first clip's energy heard
    };
    // The delay is kept per clip and judged by the second call's own minDelay: 0.05 s after the
    // first play, 0.1 drops the same clip, while 0 lets it through and a different clip is not
    // held back.
    const Case cases[] = {
        {"too early", 0.05, 0.1f, false, 1.0},
        {"same frame", 0.0, 0.1f, false, 1.0},
        {"later", 0.15, 0.1f, false, 2.0},
        {"no delay asked", 0.05, 0.0f, false, 2.0},
        {"another clip", 0.05, 0.1f, true, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving on before clearing also keeps the previous case's last play from blocking this
        // case's first call, which asks for a 0.1 s delay itself.
        device_->Advance(1.0);  // well past any earlier play
        device_->ClearOutput();
        AudioController::PlaySound(clip.get(), 1.0f, 1.0f, 0.1f);
        device_->Advance(c.gap);
        AudioController::PlaySound(c.otherClip ? other.get() : clip.get(), 1.0f, 1.0f, c.minDelay);
        device_->Advance(0.5);
        // The two never overlap (gap > length), so their energies add; the other clip has the same level.
        EXPECT_NEAR(Energy(out()) / one, c.copies, 0.05);
    }
}

TEST_F(AudioPlayer, a_null_clip_or_a_bad_pitch_is_logged_and_plays_nothing) {
    engine::LogCapture log;
    auto clip = audio_test::SineClip(0.02f);
    AudioController::PlaySound(nullptr);
    // The same mistake a second time must add no second warning: the list below holds the message
    // once.
    AudioController::PlaySound(nullptr);
    AudioController::PlaySound(clip.get(), 1.0f, 0.0f);
    device_->Advance(0.1);
    EXPECT_EQ(Energy(out()), 0.0);
    // Comparing the whole list also fixes the order and rules out further warnings.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"[Audio] PlaySound was given no clip.",
                                        "[Audio] PlaySound: pitch 0 is not a playback rate."}));
}

TEST_F(AudioPlayer, volume_changes_are_clamped_saved_and_announced_once_per_change) {
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1.0f);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1.0f);
    std::vector<std::pair<AudioType, float>> heard;
    // Declared after heard, so the subscription ends before the vector its callback writes to is
    // destroyed.
    engine::ScopedSubscription listen(AudioController::OnVolumeChanged,
                                      [&](AudioType t, float v) { heard.emplace_back(t, v); });

    struct Case {
        AudioType type;
        float set;
        float stored;
        bool announced;
        bool active;
    };
    // The cases run in order and build on each other: music goes 1 to 0 (announced), 0 to 0
    // (silent), then 1.5 is clamped to 1 (announced). A NaN is ignored, so sound keeps the 0.25 of
    // the case before.
    const Case cases[] = {
        {AudioType::Music, 0.0f, 0.0f, true, false},  {AudioType::Music, 0.0f, 0.0f, false, false},
        {AudioType::Music, 1.5f, 1.0f, true, true},   {AudioType::Sound, -2.0f, 0.0f, true, false},
        {AudioType::Sound, 0.25f, 0.25f, true, true}, {AudioType::Sound, std::nanf(""), 0.25f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " <- " << c.set);
        engine::LogCapture quiet;
        heard.clear();
        AudioController::SetVolume(c.type, c.set);
        EXPECT_EQ(AudioController::GetVolume(c.type), c.stored);
        EXPECT_EQ(AudioController::IsAudioTypeActive(c.type), c.active);
        if (c.announced) {
            // Exactly one event, carrying the clamped value: setting 1.5 announces 1.
            EXPECT_EQ(heard, (std::vector<std::pair<AudioType, float>>{{c.type, c.stored}}));
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1.0f);  // the other type kept its own
}

TEST_F(AudioPlayer, a_volume_change_raises_the_save_required_flag) {
    testing_support::SaveTestDir dir;
    engine::SaveStore store(dir.path());
    engine::SaveStore::SetMain(&store);
    // A fresh store already reads as 1, so writing 1 is no change and must not ask for a save.
    AudioController::SetVolume(AudioType::Sound, 1.0f);  // unchanged
    EXPECT_FALSE(store.saveRequired());
    AudioController::SetVolume(AudioType::Sound, 0.5f);
    EXPECT_TRUE(store.saveRequired());
}

TEST_F(AudioPlayer, volumes_persist_across_a_restart_and_a_fresh_save_starts_at_full) {
    testing_support::SaveTestDir dir;
    {
        engine::SaveStore first(dir.path());
        engine::SaveStore::SetMain(&first);
        EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1.0f);
        AudioController::SetVolume(AudioType::Music, 0.0f);
        AudioController::SetVolume(AudioType::Sound, 0.4f);
        ASSERT_TRUE(first.Save());
        // Hands main back before first goes out of scope, so the global pointer never refers to a
        // destroyed store.
        engine::SaveStore::SetMain(&store_);
    }
    // A new store on the same directory stands for the restart: what it knows can come only from
    // the files first wrote.
    engine::SaveStore second(dir.path());
    engine::SaveStore::SetMain(&second);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
    EXPECT_FALSE(AudioController::IsAudioTypeActive(AudioType::Music));
    EXPECT_FLOAT_EQ(AudioController::GetVolume(AudioType::Sound), 0.4f);

    // The mixer follows the store that is main now: a sound plays at the saved level.
    auto clip = audio_test::SineClip(0.05f);
    AudioController::PlaySound(clip.get());
    device_->Advance(0.1);
    // Taken as a number now, since the buffer is cleared before the louder play.
    const double quieter = Energy(out());
    engine::SaveStore::SetMain(&store_);  // fresh: full volume
    device_->ClearOutput();
    AudioController::PlaySound(clip.get());
    device_->Advance(0.1);
    // Energy is a sum of squares, so a level of 0.4 gives 0.4 * 0.4 = 0.16 of the full energy.
    EXPECT_NEAR(quieter / Energy(out()), 0.4 * 0.4, 0.01);
}

TEST_F(AudioPlayer, the_world_feeds_the_null_device_with_its_frame_time) {
    engine::World world;
    world.MakeCurrent();
    auto clip = audio_test::SineClip(0.05f);
    AudioController::PlaySound(clip.get());  // adds the audio system to the current world
    ASSERT_NE(world.FindSystem<engine::AudioSystem>(), nullptr);
    // No Advance here: the ticks alone must drive the device. Thirty ticks of 1/60 s make 0.5 s,
    // or 24000 frames at 800 a tick.
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(out().size(), Frames(0.5) * 2);
    EXPECT_GT(Energy(out(), 0, Frames(0.05)), 0.0);
}

// ---- music -----------------------------------------------------------------------

engine::MusicTrack ShortTrack() {
    // Two beats at 120 a minute make a one-second loop, and one fully sustained note fills it.
    // With no rests, silence in a test's window comes from a fade, a mute or a stop, not from the
    // tune. Sources keep a pointer to the track, so callers declare it before the source.
    engine::MusicTrack track;
    track.tempo = 120.0f;
    track.beatsPerBar = 2;
    track.bars = 1;
    engine::MusicInstrument organ;
    organ.name = "organ";
    organ.sustain = 1.0f;
    organ.volume = 0.3f;
    organ.legato = 1.0f;
    track.instruments.push_back(organ);
    track.parts.push_back({"organ", "C4/2"});
    return track;
}

TEST_F(AudioPlayer, a_music_source_fades_in_on_activate_and_out_on_deactivate) {
    engine::MusicTrack track = ShortTrack();
    engine::MusicSource music;
    music.track = &track;
    music.fadeIn = 0.2f;
    music.fadeOut = 0.1f;
    music.Init();
    music.Activate();
    EXPECT_TRUE(music.active());
    device_->Advance(0.5);
    EXPECT_GT(Energy(out(), Frames(0.3), Frames(0.5)), 0.0);
    // Both windows are 20 ms long, so their energies compare directly: the start of the fade must
    // have less than a tenth of the full level's.
    EXPECT_LT(Energy(out(), 0, Frames(0.02)) * 10, Energy(out(), Frames(0.3), Frames(0.32)));

    music.Activate();  // again: keeps playing, no restart
    device_->ClearOutput();
    device_->Advance(0.1);
    EXPECT_GT(Energy(out(), 0, Frames(0.02)), 0.0);

    music.Deactivate();
    // The source counts as inactive at once, though its fade-out is still to be heard.
    EXPECT_FALSE(music.active());
    device_->ClearOutput();
    device_->Advance(0.3);
    EXPECT_GT(Energy(out(), 0, Frames(0.05)), 0.0);
    // The fade lasts 0.1 s; the extra 10 ms leaves room for the limiter's delay.
    EXPECT_EQ(Energy(out(), Frames(0.11), Frames(0.3)), 0.0);
}

TEST_F(AudioPlayer, the_music_volume_mutes_the_music_and_a_newer_source_is_not_stopped_by_an_older_one) {
    engine::MusicTrack track = ShortTrack();
    // Held by pointer so that it can be destroyed in mid-test, while the newer source plays.
    auto first = std::make_unique<engine::MusicSource>();
    first->track = &track;
    first->fadeIn = 0.0f;
    first->Activate();
    engine::MusicSource second;
    second.track = &track;
    second.fadeIn = 0.0f;
    second.Activate();
    first.reset();  // stops only its own music
    EXPECT_TRUE(second.active());

    AudioController::SetVolume(AudioType::Music, 0.0f);
    device_->Advance(0.2);
    // The first 20 ms are left out, as the volume ramps down rather than cutting off.
    EXPECT_EQ(Energy(out(), Frames(0.02), Frames(0.2)), 0.0);
    AudioController::SetVolume(AudioType::Music, 1.0f);
    device_->ClearOutput();
    device_->Advance(0.2);
    // Sound returns without another Activate, so the mute did not stop the music, and neither did
    // destroying the older source.
    EXPECT_GT(Energy(out(), Frames(0.02), Frames(0.2)), 0.0);
}

TEST_F(AudioPlayer, music_asked_for_before_the_device_opens_starts_when_it_does) {
    engine::audio::CloseDevice();
    engine::MusicTrack track = ShortTrack();
    engine::MusicSource music;
    music.track = &track;
    music.Init();
    music.Activate();  // no device: nothing to hear yet
    engine::audio::OpenDevice(true);
    device_ = engine::audio::NullDevice();
    // The reopened device is a new one and has to be told again to keep its output.
    device_->KeepOutput(true);
    device_->Advance(1.0);
    // fadeIn is left at its default here, so the test listens late, once the music has had time to
    // rise.
    EXPECT_GT(Energy(out(), Frames(0.8), Frames(1.0)), 0.0);
}

// Headless runs start sooner: the loop is rendered only once someone keeps the output.
TEST_F(AudioPlayer, the_null_device_renders_the_music_only_for_a_listener) {
    device_->KeepOutput(false);
    engine::MusicTrack track = ShortTrack();
    engine::MusicSource music;
    music.track = &track;
    music.fadeIn = 0.0f;
    music.Activate();
    device_->Advance(0.5);
    // TryGet gives null while the loop has no samples: half a second went by without rendering it.
    EXPECT_EQ(track.loop()->TryGet(), nullptr);
    device_->KeepOutput(true);
    device_->Advance(0.2);
    EXPECT_NE(track.loop()->TryGet(), nullptr);
    EXPECT_GT(Energy(out()), 0.0);
}

TEST_F(AudioPlayer, a_source_without_a_track_plays_the_authored_music_and_the_clip_set_loads_by_default) {
    engine::LogCapture log;
    engine::MusicSource music;
    music.Init();
    // Asserted rather than expected, because the next line dereferences the track.
    ASSERT_NE(music.track, nullptr);
    EXPECT_EQ(music.track->assetName(), engine::MusicSource::kDefaultTrack);
    EXPECT_EQ(AudioController::AudioClips().assetName(), AudioController::kDefaultClips);
    EXPECT_NE(AudioController::AudioClips().coinSound, nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Start-up hands the clips over without rendering them, so the first frame comes sooner.
TEST(AudioPlayerStartUp, deferred_clips_render_one_a_frame_after_the_delay) {
    engine::World world;
    world.MakeCurrent();
    engine::AudioClip a, b;
    // One default tone gives each clip something to render.
    a.tones.resize(1);
    b.tones.resize(1);
    engine::AudioClips set;
    set.buttonSound = &a;
    set.coinSound = &b;
    AudioController::InitDeferred(&set);
    EXPECT_EQ(AudioController::AudioClips().buttonSound, &a);
    EXPECT_FALSE(a.rendered() || b.rendered());
    // Stops short of the delay: the last tick starts before delay - 0.02 and adds about 0.0167 s,
    // so the total stays some 3 ms under it.
    for (float t = 0.0f; t < AudioController::kDeferredRenderDelay - 0.02f; t += 1.0f / 60.0f) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(a.rendered() || b.rendered()) << "not before the delay";
    int frames = 0;
    // The cap of 30 frames, half a second, makes a clip that never renders fail the checks below
    // instead of hanging the test.
    while (!b.rendered() && frames < 30) {
        world.Tick(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(a.rendered() && b.rendered());
    EXPECT_GE(frames, 2) << "one clip a frame, not all in one";
    // Runs while set, a and b still exist, since the controller was handed pointers to them.
    AudioController::Shutdown();
}

}  // namespace
