// The synthesiser and the authored sounds: note names and lines, oscillator
// pitch, and the clips and music as the game ships them.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(Notes, names_give_equal_tempered_pitches_and_anything_else_gives_none) {
    const std::pair<const char*, float> good[] = {{"A4", 440.0f},   {"C4", 261.626f}, {"F#3", 184.997f},
                                                  {"Bb2", 116.541f}, {"A0", 27.5f},    {"C8", 4186.01f}};
    for (const auto& [name, hz] : good) {
        auto f = engine::NoteFrequency(name);
        ASSERT_TRUE(f.has_value()) << name;
        EXPECT_NEAR(*f, hz, hz * 1e-4) << name;
    }
    for (const char* bad : {"", "A", "H4", "a4", "A#", "C10", "E#", "Cb", "A4x"})
        EXPECT_FALSE(engine::NoteFrequency(bad).has_value()) << bad;
}

TEST(Notes, a_note_line_reads_chords_rests_hits_and_reports_bad_steps_as_rests) {
    std::vector<std::string> bad;
    const auto steps = engine::ParseNotes("C4+E4+G4/2 r/0.5 | x/0.5*0.6  A3 Q4/1.5 C4/zero D4*-1", &bad);
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].frequencies.size(), 3u);
    EXPECT_EQ(steps[0].beats, 2.0f);
    EXPECT_TRUE(steps[1].frequencies.empty());
    EXPECT_EQ(steps[1].beats, 0.5f);
    ASSERT_EQ(steps[2].frequencies.size(), 1u);
    EXPECT_EQ(steps[2].frequencies[0], 0.0f);  // the instrument's own pitch
    EXPECT_FLOAT_EQ(steps[2].velocity, 0.6f);
    EXPECT_NEAR(steps[3].frequencies.at(0), 220.0f, 0.01f);
    EXPECT_EQ(steps[3].beats, 1.0f);
    // Bad steps keep their length where it can be read, so the rest of the line stays in time.
    for (int i : {4, 5, 6}) EXPECT_TRUE(steps[i].frequencies.empty()) << i;
    EXPECT_EQ(steps[4].beats, 1.5f);
    EXPECT_EQ(steps[5].beats, 1.0f);
    EXPECT_EQ(bad, (std::vector<std::string>{"Q4/1.5", "C4/zero", "D4*-1"}));
}

// Pitch read back from upward zero crossings of the tone's middle part.
double MeasuredFrequency(const std::vector<float>& s, int rate, std::size_t from, std::size_t to) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / (last - first) : 0.0;
}

TEST(Synth, every_oscillator_sounds_at_its_pitch_and_a_glide_lands_on_its_target) {
    const int rate = 48000;
    for (engine::Waveform wave : {engine::Waveform::Sine, engine::Waveform::Triangle, engine::Waveform::Square,
                                  engine::Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        engine::ToneShape shape;
        shape.wave = wave;
        engine::ToneEvent event;
        event.gate = 0.5;
        event.frequency = 440.0f;
        std::vector<float> steady(rate, 0.0f);
        engine::AddTone(shape, event, rate, steady, 1, false);
        EXPECT_NEAR(MeasuredFrequency(steady, rate, 4800, 19200), 440.0, 4.0);

        event.glideFrom = 0.5f;  // from an octave below
        event.glideTime = 0.2f;
        std::vector<float> glide(rate, 0.0f);
        engine::AddTone(shape, event, rate, glide, 1, false);
        EXPECT_LT(MeasuredFrequency(glide, rate, 480, 2400), 300.0);
        EXPECT_NEAR(MeasuredFrequency(glide, rate, 12000, 19200), 440.0, 4.0);
    }
}

TEST(Synth, a_tone_past_the_end_of_a_looping_buffer_carries_on_at_its_start) {
    const int rate = 48000;
    engine::ToneShape shape;
    shape.release = 0.05f;
    engine::ToneEvent event;
    event.start = 0.09;
    event.gate = 0.03;  // sounds until 0.17 s in a 0.1 s buffer
    std::vector<float> cut(4800, 0.0f), wrapped(4800, 0.0f);
    engine::AddTone(shape, event, rate, cut, 1, false);
    engine::AddTone(shape, event, rate, wrapped, 1, true);
    float head = 0.0f;
    for (std::size_t i = 0; i < 2400; ++i) head = std::max(head, std::abs(wrapped[i]));
    EXPECT_GT(head, 0.1f);
    for (std::size_t i = 0; i < 2400; ++i) ASSERT_EQ(cut[i], 0.0f);
    for (std::size_t i = 4320; i < 4800; ++i) ASSERT_EQ(cut[i], wrapped[i]);
}

// ---- authored sounds -------------------------------------------------------------

TEST(AuthoredSounds, every_clip_of_the_set_is_short_clean_and_neither_too_loud_nor_too_quiet) {
    LogCapture log;
    const auto* set = engine::Assets::Main().Load<engine::AudioClips>("audio/clips");
    ASSERT_NE(set, nullptr);
    const std::pair<const char*, const engine::AudioClip*> clips[] = {
        {"buttonSound", set->buttonSound}, {"winSound", set->winSound},         {"loseSound", set->loseSound},
        {"coinSound", set->coinSound},     {"assembleSound", set->assembleSound}, {"powerUpSound", set->powerUpSound}};
    EXPECT_EQ(set->powerupSound, set->powerUpSound);
    for (const auto& [field, clip] : clips) {
        SCOPED_TRACE(field);
        ASSERT_NE(clip, nullptr);
        const auto& s = *clip->samples();
        EXPECT_EQ(s.channels, 1);
        EXPECT_GT(s.seconds(), 0.03);
        EXPECT_LT(s.seconds(), 1.5);
        const float peak = engine::PeakOf(s.data);
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, engine::AudioClip::kMaxPeak);
        // No click: the clip rises from silence and dies away into it, so its
        // first and last few frames (0.1 ms) are a small part of its peak.
        const std::vector<float> head(s.data.begin(), s.data.begin() + 5), tail(s.data.end() - 5, s.data.end());
        EXPECT_LT(engine::PeakOf(head), 0.1f * peak);
        EXPECT_LT(engine::PeakOf(tail), 0.01f * peak);
    }
    // A clip scaled down at load would say so here: the authored gains fit.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Lines()[0].text;
}

// A loop heard five times a minute wears on the player; one quieter than the
// effects by far is lost on a phone's speaker (measured with the EBU R128
// meter it sits near -15 LUFS; plain RMS is the check a test can make).
TEST(AuthoredSounds, the_music_loops_at_most_two_and_a_half_times_a_minute_in_stereo_loud_and_below_full_scale) {
    LogCapture log;
    const auto* track = engine::Assets::Main().Load<engine::MusicTrack>("audio/music");
    ASSERT_NE(track, nullptr);
    const auto& s = *track->samples();
    EXPECT_EQ(s.channels, 2);
    EXPECT_GE(s.seconds(), 24.0);
    EXPECT_LE(s.seconds(), engine::MusicTrack::kMaxSeconds);
    const float peak = engine::PeakOf(s.data);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, engine::MusicTrack::kMaxPeak);
    double sum = 0.0;
    for (float v : s.data) sum += static_cast<double>(v) * v;
    const double rmsDb = 10.0 * std::log10(sum / static_cast<double>(s.data.size()));
    EXPECT_GT(rmsDb, -20.0) << "the music of old sat at -22 dB RMS, -21 LUFS";
    EXPECT_LT(rmsDb, -14.0);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(AuthoredSounds, a_too_loud_clip_is_scaled_to_the_peak_limit_and_logged) {
    LogCapture log;
    engine::AudioClip clip;
    clip.SetAssetName("audio/loud");
    clip.gain = 3.0f;
    clip.tones.resize(2);  // two full-level sines on top of each other
    EXPECT_NEAR(engine::PeakOf(clip.samples()->data), engine::AudioClip::kMaxPeak, 1e-4);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Audio] Clip 'audio/loud' peaks at"));
}

TEST(AuthoredSounds, a_music_part_with_a_missing_instrument_or_bad_steps_is_logged_and_the_rest_plays) {
    LogCapture log;
    engine::MusicTrack track;
    track.SetAssetName("audio/broken");
    track.tempo = 120.0f;
    track.bars = 1;
    engine::MusicInstrument lead;
    lead.name = "lead";
    track.instruments.push_back(lead);
    track.parts.push_back({"nobody", "C4/4"});
    track.parts.push_back({"lead", "C4/1 H4/1 C4/2"});
    const auto& s = *track.samples();
    EXPECT_EQ(s.frames(), 96000u);
    EXPECT_GT(engine::PeakOf(s.data), 0.1f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Audio] Music 'audio/broken': part 0 names no instrument 'nobody'."));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "[Audio] Music 'audio/broken': part 1: cannot read the step 'H4/1' (played as a rest)."));

    engine::MusicTrack still;
    still.tempo = 0.0f;
    EXPECT_EQ(still.samples()->frames(), 0u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "needs a positive tempo"));
}

}  // namespace
