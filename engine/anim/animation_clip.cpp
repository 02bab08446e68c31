/*
 * Samples keyframe clips: Sample clamps the time, looks up each track's transform by path and lets
 * the track write its value there. A clip keeps no playing state of its own, so the caller
 * supplies the time and the root object.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/data/fields.h"

namespace engine {

void AnimationTrack::Reflect(Fields& f) { f("path", path)("property", property)("x", x)("y", y)("z", z); }

void AnimationEvent::Reflect(Fields& f) { f("time", time)("function", function); }

void AnimationClip::Reflect(Fields& f) { f("length", length)("loop", loop)("tracks", tracks)("events", events); }

// Reads the whole vector first and replaces just the axes that have keys, because the setters take
// all three at once.
void AnimationTrack::Apply(Transform& target, float t) const {
    glm::vec3 value;
    switch (property) {
    case AnimatedProperty::LocalPosition: value = target.localPosition(); break;
    case AnimatedProperty::LocalRotation: value = target.localEulerAngles(); break;
    case AnimatedProperty::LocalScale: value = target.localScale(); break;
    }
    if (!x.empty()) value.x = x.Evaluate(t);
    if (!y.empty()) value.y = y.Evaluate(t);
    if (!z.empty()) value.z = z.Evaluate(t);
    switch (property) {
    case AnimatedProperty::LocalPosition: target.SetLocalPosition(value); break;
    case AnimatedProperty::LocalRotation: target.SetLocalEulerAngles(value); break;
    case AnimatedProperty::LocalScale: target.SetLocalScale(value); break;
    }
}

// Takes the last key of a curve as its latest, so keys must be in time order. With no length set,
// keys up to 0.6 and an event at 0.7 give 0.7.
float AnimationClip::duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const AnimationTrack& track : tracks)
        for (const AnimationCurve* curve : {&track.x, &track.y, &track.z})
            if (!curve->empty()) end = std::max(end, curve->keys.back().time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::Sample(Transform& root, float t) const {
    t = std::clamp(t, 0.0f, duration());
    for (const AnimationTrack& track : tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (target) track.Apply(*target, t);
    }
}

}  // namespace engine
