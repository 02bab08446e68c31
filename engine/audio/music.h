#pragma once
// Background music from a small note description, rendered once into a
// stereo loop, and the MusicSource that plays it.
//
//     {"asset": "MusicTrack", "tempo": 88, "bars": 4,
//      "instruments": [{"name": "bass", "wave": "Triangle", "lowPass": 900, ...}],
//      "parts": [{"instrument": "bass", "notes": "C2/2 G2/2 | A1/2 E2/2 | ..."}]}
//
// Note lines are read by ParseNotes (engine/audio/synth.h). A part shorter
// than the loop repeats until the loop is full. Notes ringing past the end of
// the loop are folded back onto its start, and the echo is run round the loop
// until it settles, so the last frame leads into the first with no seam.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/audio/pending_samples.h"
#include "engine/audio/synth.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

struct MusicInstrument : ToneShape {
    std::string name;
    float pan = 0.0f;        // -1 left .. 1 right
    float legato = 0.9f;     // part of each step the note is held (the rest is its release)
    float frequency = 0.0f;  // hertz of an "x" hit (drums); 0 = 100 Hz
    float glideFrom = 1.0f;  // each note starts at this multiple of its pitch...
    float glideTime = 0.0f;  // ...and reaches it after these seconds
    float glideCurve = 1.0f;

    void Reflect(Fields& f) {
        f("name", name);
        ToneShape::Reflect(f);
        f("pan", pan)("legato", legato)("frequency", frequency)("glideFrom", glideFrom)("glideTime", glideTime)(
            "glideCurve", glideCurve);
    }
};

struct MusicPart {
    std::string instrument;  // name of one of the track's instruments
    std::string notes;       // a note line
    float volume = 1.0f;
    int transpose = 0;  // semitones
    float echo = 0.0f;  // how much of the part goes into the track's echo, 0..1

    void Reflect(Fields& f) {
        f("instrument", instrument)("notes", notes)("volume", volume)("transpose", transpose)("echo", echo);
    }
};

// A stereo feedback echo whose repeats alternate between the sides; each
// part sends some of itself into it (MusicPart::echo).
struct MusicEcho {
    float delayBeats = 0.75f;
    float feedback = 0.3f;  // 0..0.9; each repeat is this much quieter
    float mix = 1.0f;       // level of the repeats

    void Reflect(Fields& f) { f("delayBeats", delayBeats)("feedback", feedback)("mix", mix); }
};

class MusicTrack : public Asset {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr float kMaxPeak = 0.89f;  // a louder render is scaled down to this, and logged
    static constexpr float kMaxSeconds = 60.0f;

    // Authored
    float tempo = 90.0f;  // beats per minute
    int beatsPerBar = 4;
    int bars = 4;
    float volume = 1.0f;
    MusicEcho echo;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicPart> parts;

    void Reflect(Fields& f) override {
        f("tempo", tempo)("beatsPerBar", beatsPerBar)("bars", bars)("volume", volume)("echo", echo)(
            "instruments", instruments)("parts", parts);
    }

    // Length of one loop: bars * beatsPerBar beats at the tempo; 0 when the
    // tempo or bar counts are not positive.
    double loopSeconds() const;
    // The stereo loop at kSampleRate, planned on the first call (problems
    // logged with "[Audio]") and rendered when first needed or asked for
    // (PendingSamples::StartRendering); never null, empty when the track
    // cannot be played. Fields changed after the first call are not heard.
    const std::shared_ptr<PendingSamples>& loop() const;
    // The loop's samples, rendered now if they are not yet (or waited for).
    const std::shared_ptr<const AudioSamples>& samples() const;

private:
    mutable std::shared_ptr<PendingSamples> loop_;
};

// Plays a track as the background music. Works as a component on an object
// and as a plain authored member of another component:
//     musicSource.Init();      // plans the loop (once per track)
//     musicSource.Activate();  // the music fades in
// One music plays at a time: activating another source takes over.
class MusicSource : public Component {
public:
    static constexpr const char* kDefaultTrack = "audio/music";

    // Authored
    const MusicTrack* track = nullptr;  // null: the asset kDefaultTrack, loaded by Init
    float volume = 1.0f;
    float fadeIn = 1.0f;   // seconds
    float fadeOut = 0.5f;  // seconds

    MusicSource() = default;
    ~MusicSource() override;

    void Reflect(Fields& f) override { f("track", track)("volume", volume)("fadeIn", fadeIn)("fadeOut", fadeOut); }

    // Loads the default track when none is set and plans its loop; again is harmless.
    void Init();
    // Starts the music (Init first if needed); while already playing, nothing changes.
    void Activate();
    // Fades the music out if this source is the one playing.
    void Deactivate();
    // Activated and not deactivated since (the music may still be silent: no
    // device, or the music volume at 0).
    bool active() const;

protected:
    void OnDestroyed() override { Deactivate(); }

private:
    std::shared_ptr<PendingSamples> loop_;
    bool initialized_ = false;
};

}  // namespace engine
