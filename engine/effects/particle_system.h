#pragma once
// ParticleSystem: emits, simulates (in world space, on the per-frame update)
// and draws small camera-facing quads, the whole system in one draw (a mesh of
// vertex-coloured quads, far to near): the finish confetti, the coin pick-up
// sparkle, the rocket exhaust. Authored like
//   {"type": "ParticleSystem", "duration": 1, "looping": false,
//    "startLifetime": {"min": 2, "max": 3}, "startSpeed": {"min": 6, "max": 9},
//    "startSize": {"min": 0.1, "max": 0.2}, "startColor": {"palette": ["#F25C54", "#F7B267"]},
//    "gravityModifier": 0.4, "drag": 1.5, "rateOverTime": 0, "bursts": [{"time": 0, "count": 80}],
//    "shape": {"type": "cone", "angle": 30, "radius": 0.2},
//    "colorOverLifetime": {"alphaKeys": [{"alpha": 1, "time": 0.8}, {"alpha": 0, "time": 1}]},
//    "sizeOverLifetime": {"keys": [[0, 1], [1, 0.5]]}, "sprite": "square"}
// Units: world units, seconds, degrees. The shapes open along the object's up
// (+y): a cone of half-angle "angle" from a disc of "radius", a sphere
// (outwards from a point inside it), a box (particles start inside "size" and
// move along up).
//
// Life of a system: Play() starts emitting from time 0 (bursts fire again);
// Stop() ends the emission and lets the live particles finish their lifetime;
// isPlaying turns false once emission has ended and the last particle is
// gone; a system that does not loop ends its emission after "duration".
// Play, Stop and Clear act on the particle systems of child objects too
// unless asked not to.
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "engine/render/camera_meshes.h"
#include "engine/render/render_system.h"

namespace engine {

class Texture;

// A value picked at random between min and max for each particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    void Reflect(Fields& fields);
};

// A particle's colour at birth: one entry of the palette at random, or with
// blendPalette a random point along the palette read as an even gradient
// (two entries: somewhere between them); color when the palette is empty.
struct ParticleColor {
    Color color = Color::White();
    std::vector<Color> palette;
    bool blendPalette = false;
    ParticleColor() = default;
    ParticleColor(Color c) : color(c) {}
    void Reflect(Fields& fields);
};

enum class ParticleShapeType { Cone, Sphere, Box };

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;    // cone: half-angle of the opening, degrees
    float radius = 1.0f;    // cone: base disc, sphere: radius; world units (object space)
    glm::vec3 size{1.0f};   // box: full size, object space
    void Reflect(Fields& fields);
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    std::int32_t count = 10;
    void Reflect(Fields& fields);
};

// Built-in looks of a particle when no texture is set.
enum class ParticleSprite { SoftCircle, Square };

// One live particle, in world space. Readable for tests and effects code.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;          // now, after sizeOverLifetime
    Color startColor;
    Color color;                // now, after colorOverLifetime
    float rotation = 0.0f;      // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float flip = 0.0f;          // degrees about the quad's own horizontal axis (tumbling)
    float flipSpeed = 0.0f;     // degrees per second
};

class ParticleSystem : public Component, public DrawItemSource {
public:
    // ---- authored ----
    float duration = 5.0f;      // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;    // Play() each time the system becomes enabled
    // Deactivate the object once a play has finished and its last particle is
    // gone: a pooled one-shot effect (a pick-up sparkle) goes back to its pool.
    bool disableWhenDone = false;
    FloatRange startLifetime{5.0f};  // seconds
    FloatRange startSpeed{5.0f};     // world units per second, along the shape's direction
    FloatRange startSize{1.0f};      // world units (quad side)
    FloatRange startRotation{0.0f};  // degrees
    FloatRange angularVelocity{0.0f};  // degrees per second about the view axis
    FloatRange flipSpeed{0.0f};      // degrees per second about the quad's horizontal axis
    ParticleColor startColor;
    // Multiplies 9.81 units/s^2 of downward (world -y) pull; 0: none.
    float gravityModifier = 0.0f;
    // Air drag, 1/s: speed falls by this fraction per second (with gravity it
    // sets a falling speed limit of 9.81 * gravityModifier / drag).
    float drag = 0.0f;
    std::int32_t maxParticles = 1000;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    Gradient colorOverLifetime;         // multiplies the start colour over the normalised age
    AnimationCurve sizeOverLifetime;    // multiplies the start size; empty: 1
    ParticleSprite sprite = ParticleSprite::SoftCircle;
    const Texture* texture = nullptr;   // overrides sprite
    // Random sequence seed; 0 takes a fresh one from a process-wide counter at
    // each Play, so runs stay reproducible while systems differ.
    std::int32_t seed = 0;

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts emitting from time 0; nothing happens when already emitting.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their life.
    void Stop(bool withChildren = true);
    // Removes every live particle (emission goes on if it was running).
    void Clear(bool withChildren = true);
    // Emits count particles now (also while stopped), at the current pose.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    float time() const { return time_; }  // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Live particles, oldest first; valid until the next update or Emit/Clear.
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of the simulation; the per-frame update calls it with the
    // scaled frame time. Public for tools and tests.
    void Simulate(float seconds);

    void Reflect(Fields& fields) override;

    // DrawItemSource
    const Component& drawOwner() const override { return *this; }
    bool DrawBounds(glm::vec3& min, glm::vec3& max) const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void ReserveForPeak();
    void EmitOne(const glm::vec3& shift, float age);
    void Spawn(float fraction, float age);
    void Integrate(Particle& p, float dt) const;
    void UpdateLook(Particle& p) const;
    void RefreshBounds();
    const Texture& Look() const;
    void AppendQuadItems(const Camera& camera, std::vector<DrawItem>& items) const;
    float Random01();
    float RandomIn(const FloatRange& range) { return range.min + (range.max - range.min) * Random01(); }

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    std::uint32_t random_ = 1;
    float time_ = 0.0f;
    float emissionCarry_ = 0.0f;  // fraction of the next particle owed by the rate
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    CameraMeshes meshes_;                         // every live particle's quad, far to near
    std::vector<std::pair<float, std::uint32_t>> drawOrder_;  // view depth, particle index
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<ParticleShapeType> {
    static constexpr std::pair<ParticleShapeType, const char*> values[] = {
        {ParticleShapeType::Cone, "cone"}, {ParticleShapeType::Sphere, "sphere"}, {ParticleShapeType::Box, "box"}};
};
template <>
struct EnumNames<ParticleSprite> {
    static constexpr std::pair<ParticleSprite, const char*> values[] = {{ParticleSprite::SoftCircle, "softCircle"},
                                                                        {ParticleSprite::Square, "square"}};
};

}  // namespace engine
