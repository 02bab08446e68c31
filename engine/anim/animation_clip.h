#pragma once
// AnimationClip: an authored keyframe animation of transforms, a data asset:
//   {"asset": "AnimationClip", "length": 0.6, "loop": false,
//    "tracks": [{"path": "Wing", "property": "localRotation",
//                "z": {"keys": [[0, 0], [0.3, -40], [0.6, 0]]}}],
//    "events": [{"time": 0.3, "function": "StartWingDown"}]}
// A track animates one property of the object at "path" below the animated
// object ("" is the object itself; names joined by '/'): localPosition (world
// units), localRotation (Euler degrees, z then x then y as everywhere) or
// localScale. Each axis has its own curve (engine/core/curve.h: keys with
// tangents); an axis without keys keeps the value it has. Events name a
// function that the Animator sends to the object's components when the
// playhead reaches their time (see animator.h).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/curve.h"

namespace engine {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimationTrack {
    std::string path;  // below the animated object; "" for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    AnimationCurve x, y, z;
    void Reflect(Fields& fields);
    // Writes the value at clip time t to the transform.
    void Apply(Transform& target, float t) const;
};

struct AnimationEvent {
    float time = 0.0f;     // seconds into the clip
    std::string function;  // the name receivers get
    void Reflect(Fields& fields);
};

class AnimationClip : public Asset {
public:
    // Seconds; 0 (or less): up to the last key or event.
    float length = 0.0f;
    // Looping clips wrap around; the others hold their last frame.
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    void Reflect(Fields& fields) override;

    // The playing length in seconds: "length", or the time of the last key or event.
    float duration() const;
    // Writes every track at clip time t (clamped to 0..duration) below root;
    // tracks whose path is missing are skipped.
    void Sample(Transform& root, float t) const;
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<AnimatedProperty, const char*> values[] = {
        {AnimatedProperty::LocalPosition, "localPosition"},
        {AnimatedProperty::LocalRotation, "localRotation"},
        {AnimatedProperty::LocalScale, "localScale"}};
};

}  // namespace engine
