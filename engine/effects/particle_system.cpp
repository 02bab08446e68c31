#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;  // units/s^2, what gravityModifier multiplies
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A frame can cross several cycles of a very short looping system; past this
// many the rest of the frame is dropped rather than spinning.
constexpr int kMaxCyclesPerStep = 64;

// Seeds for systems that leave theirs at 0: the same sequence every run.
std::uint32_t g_nextAutoSeed = 0x2545F491u;

std::uint32_t Mix(std::uint32_t x) {
    // A few rounds of an integer hash so nearby seeds give unrelated sequences.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x ? x : 0x9E3779B9u;
}

// White with a smooth falloff to transparent at the rim: a soft round dot.
const Texture& SoftCircle() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int n = 64;
        std::vector<std::uint8_t> rgba(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                a = a * a * (3.0f - 2.0f * a);
                rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        auto t = Texture::FromPixels(n, n, std::move(rgba));
        t->SetAssetName("particles/softCircle");
        return t;
    }();
    return *texture;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void FloatRange::Reflect(Fields& f) { f("min", min)("max", max); }
void ParticleColor::Reflect(Fields& f) { f("color", color)("palette", palette)("blendPalette", blendPalette); }
void ParticleShape::Reflect(Fields& f) { f("type", type)("angle", angle)("radius", radius)("size", size); }
void ParticleBurst::Reflect(Fields& f) { f("time", time)("count", count, 0, 100000); }

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Reflect(Fields& f) {
    f("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("disableWhenDone", disableWhenDone);
    f("startLifetime", startLifetime)("startSpeed", startSpeed)("startSize", startSize);
    f("startRotation", startRotation)("angularVelocity", angularVelocity)("flipSpeed", flipSpeed);
    f("startColor", startColor)("gravityModifier", gravityModifier)("drag", drag)("maxParticles", maxParticles, 0, 100000);
    f("rateOverTime", rateOverTime, 0.0f, 1e5f)("bursts", bursts)("shape", shape);
    f("colorOverLifetime", colorOverLifetime)("sizeOverLifetime", sizeOverLifetime);
    f("sprite", sprite)("texture", texture)("seed", seed);
}

// ---- control ------------------------------------------------------------------

namespace {

// Depth first, this object first, inactive children too, without a list (stopping
// pooled effects on a level load takes no heap block). The actions only set fields.
template <class F>
void ForEachSystemBelow(const SceneObject& object, F& action) {
    for (const auto& c : object.components())
        if (c->IsAlive())
            if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) action(*system);
    for (Transform* child : object.transform().children()) ForEachSystemBelow(child->object(), action);
}

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // Inactive children too: a stopped or cleared child stays so when it comes back.
    ForEachSystemBelow(object(), action);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s.emitting_) return;
        s.random_ = Mix(s.seed != 0 ? static_cast<std::uint32_t>(s.seed) : g_nextAutoSeed++);
        s.seeded_ = true;
        s.time_ = 0.0f;
        s.emissionCarry_ = 0.0f;
        s.burstFired_.assign(s.bursts.size(), false);
        // The pose is read at the first step: pools place an object after activating it.
        s.hasLastPosition_ = false;
        s.playing_ = true;
        s.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.emitting_ = false;
        if (s.particles_.empty()) s.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.particles_.clear();
        if (!s.emitting_) s.playing_ = false;
        s.RefreshBounds();
    });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (!seeded_) {
        random_ = Mix(seed != 0 ? static_cast<std::uint32_t>(seed) : g_nextAutoSeed++);
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) EmitOne(glm::vec3(0.0f), 0.0f);
    if (!particles_.empty()) playing_ = true;
    RefreshBounds();
}

void ParticleSystem::OnEnabled() {
    world().GetOrAddSystem<RenderSystem>().Add(static_cast<DrawItemSource*>(this));
    if (playOnAwake) {
        particles_.clear();
        emitting_ = false;
        Play(false);
    }
}

void ParticleSystem::OnDisabled() {
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(static_cast<DrawItemSource*>(this));
}

void ParticleSystem::OnUpdate() { Simulate(world().time().deltaTime); }

// ---- simulation ---------------------------------------------------------------

float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne(const glm::vec3& shift, float age) {
    if (particles_.size() >= static_cast<std::size_t>(std::max(maxParticles, 0))) return;
    glm::vec3 local(0.0f), direction(0.0f, 1.0f, 0.0f);
    switch (shape.type) {
    case ParticleShapeType::Cone: {
        float around = Random01() * 360.0f * kDegrees;
        glm::vec3 radial(std::cos(around), 0.0f, std::sin(around));
        float angle = std::clamp(shape.angle, 0.0f, 90.0f) * kDegrees;
        float tilt;
        if (shape.radius > 0.0f) {
            // Uniform over the disc; the farther out, the more the path leans out.
            float d = std::sqrt(Random01());
            local = radial * (d * shape.radius);
            tilt = angle * d;
        } else {
            // A point: directions uniform over the cone's cap.
            tilt = std::acos(1.0f - Random01() * (1.0f - std::cos(angle)));
        }
        direction = glm::vec3(0.0f, std::cos(tilt), 0.0f) + radial * std::sin(tilt);
        break;
    }
    case ParticleShapeType::Sphere: {
        float z = Random01() * 2.0f - 1.0f;
        float around = Random01() * 360.0f * kDegrees;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {r * std::cos(around), z, r * std::sin(around)};
        local = direction * (shape.radius * std::cbrt(Random01()));
        break;
    }
    case ParticleShapeType::Box:
        local = {(Random01() - 0.5f) * shape.size.x, (Random01() - 0.5f) * shape.size.y,
                 (Random01() - 0.5f) * shape.size.z};
        break;
    }

    const Transform& t = transform();
    Particle p;
    p.lifetime = std::max(RandomIn(startLifetime), 1e-4f);
    glm::vec3 worldDirection = t.TransformDirection(direction);
    float length = glm::length(worldDirection);
    if (length > 0.0f) worldDirection /= length;
    p.velocity = worldDirection * RandomIn(startSpeed);
    p.position = t.TransformPoint(local) + shift;
    p.startSize = RandomIn(startSize);
    p.rotation = RandomIn(startRotation);
    p.angularVelocity = RandomIn(angularVelocity);
    p.flipSpeed = RandomIn(flipSpeed);
    // Tumbling pieces start at any tilt; the others face the camera squarely.
    if (flipSpeed.min != 0.0f || flipSpeed.max != 0.0f) p.flip = Random01() * 360.0f;
    if (startColor.palette.empty()) {
        p.startColor = startColor.color;
    } else if (!startColor.blendPalette || startColor.palette.size() == 1) {
        std::size_t i = std::min(static_cast<std::size_t>(Random01() * static_cast<float>(startColor.palette.size())),
                                 startColor.palette.size() - 1);
        p.startColor = startColor.palette[i];
    } else {
        float at = Random01() * static_cast<float>(startColor.palette.size() - 1);
        std::size_t i = std::min(static_cast<std::size_t>(at), startColor.palette.size() - 2);
        p.startColor = Lerp(startColor.palette[i], startColor.palette[i + 1], at - static_cast<float>(i));
    }
    // Born earlier within this frame: catch up on the part of the frame it has lived.
    if (age > 0.0f) {
        if (age >= p.lifetime) return;
        p.age = age;
        Integrate(p, age);
    }
    UpdateLook(p);
    particles_.push_back(p);
}

void ParticleSystem::Spawn(float fraction, float age) {
    // Spread over the path the object took this frame, so a moving emitter
    // leaves an even stream instead of clumps at each frame's position.
    glm::vec3 now = transform().position();
    glm::vec3 from = hasLastPosition_ ? lastPosition_ : now;
    EmitOne((now - from) * (fraction - 1.0f), age);
}

void ParticleSystem::Integrate(Particle& p, float dt) const {
    // Gravity with linear drag has a closed form: the velocity eases towards
    // the falling speed limit, exactly for any step, so long frames do not
    // change where confetti lands.
    glm::vec3 before = p.velocity;
    float pull = kGravity * gravityModifier;
    if (drag > 0.0f) {
        glm::vec3 limit(0.0f, -pull / drag, 0.0f);
        p.velocity = limit + (p.velocity - limit) * std::exp(-drag * dt);
    } else {
        p.velocity.y -= pull * dt;
    }
    p.position += (before + p.velocity) * (0.5f * dt);
    p.rotation += p.angularVelocity * dt;
    p.flip += p.flipSpeed * dt;
}

void ParticleSystem::UpdateLook(Particle& p) const {
    float n = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.startSize * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(n));
    p.color = Multiply(p.startColor, colorOverLifetime.Evaluate(n));
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    const float dt = seconds;

    // Existing particles first: the ones born below already include their part of the frame.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        Integrate(p, dt);
        UpdateLook(p);
    }

    if (emitting_) {
        const float cycle = std::max(duration, 1e-3f);
        float done = 0.0f;  // seconds of this frame already emitted for
        for (int guard = 0; emitting_ && done < dt && guard < kMaxCyclesPerStep; ++guard) {
            const float t0 = time_;
            const float segment = std::min(dt - done, cycle - t0);
            const float t1 = t0 + segment;
            const bool cycleEnds = t1 >= cycle - 1e-6f;
            for (std::size_t i = 0; i < bursts.size() && i < burstFired_.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                if (burstFired_[i] || (b.time >= t1 && !cycleEnds)) continue;
                burstFired_[i] = true;
                float moment = done + (std::clamp(b.time, t0, t1) - t0);  // seconds into this frame
                for (int k = 0; k < b.count; ++k) Spawn(moment / dt, dt - moment);
            }
            if (rateOverTime > 0.0f) {
                // The accumulator crosses a whole particle at t0 + (j - carry) / rate.
                // The small allowance keeps rounding in the frame times from
                // losing the last particle of a cycle (10/s for 0.5 s gives 5).
                float carry = emissionCarry_;
                float total = carry + rateOverTime * segment;
                int count = static_cast<int>(std::floor(total + 1e-4f));
                for (int j = 1; j <= count; ++j) {
                    float moment = done + std::min((static_cast<float>(j) - carry) / rateOverTime, segment);
                    Spawn(moment / dt, dt - moment);
                }
                emissionCarry_ = total - static_cast<float>(count);
            }
            done += segment;
            time_ = t1;
            if (cycleEnds) {
                if (looping) {
                    time_ = 0.0f;
                    burstFired_.assign(bursts.size(), false);
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }

    lastPosition_ = transform().position();
    hasLastPosition_ = true;
    bool wasPlaying = playing_;
    if (!emitting_ && particles_.empty()) playing_ = false;
    RefreshBounds();
    if (wasPlaying && !playing_ && disableWhenDone) object().SetActive(false);
}

// ---- drawing ------------------------------------------------------------------

void ParticleSystem::RefreshBounds() {
    if (particles_.empty()) return;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Particle& p : particles_) {
        float r = std::abs(p.size) * 0.71f;  // half the diagonal: any rotation of the quad fits
        lo = glm::min(lo, p.position - glm::vec3(r));
        hi = glm::max(hi, p.position + glm::vec3(r));
    }
    boundsMin_ = lo;
    boundsMax_ = hi;
}

bool ParticleSystem::DrawBounds(glm::vec3& min, glm::vec3& max) const {
    if (particles_.empty()) return false;
    min = boundsMin_;
    max = boundsMax_;
    return true;
}

namespace {

// A particle's quad sides in world units: camera-facing, turned by its
// rotation, tilted out of the view plane by its flip.
void QuadAxes(const Particle& p, const Transform& view, glm::vec3& x, glm::vec3& y) {
    const glm::vec3 right = view.right(), up = view.up();
    float c = std::cos(p.rotation * kDegrees), s = std::sin(p.rotation * kDegrees);
    x = right * c + up * s;
    y = up * c - right * s;
    // Tumbling: the quad turns about its own x axis, out of the view plane.
    float fc = std::cos(p.flip * kDegrees), fs = std::sin(p.flip * kDegrees);
    y = y * fc + view.forward() * fs;
    x *= p.size;
    y *= p.size;
}

}  // namespace

const Texture& ParticleSystem::Look() const {
    return texture ? *texture : sprite == ParticleSprite::Square ? Texture::White() : SoftCircle();
}

// Unbatched: a quad item per particle.
void ParticleSystem::AppendQuadItems(const Camera& camera, std::vector<DrawItem>& items) const {
    const Transform& view = camera.transform();
    const glm::vec3 eye = view.position(), forward = view.forward();
    for (const Particle& p : particles_) {
        if (p.size == 0.0f || p.color.a <= 0.0f) continue;
        glm::vec3 x, y;
        QuadAxes(p, view, x, y);
        DrawItem item;
        item.mesh = &RenderSystem::SpriteQuad();
        item.texture = &Look();
        item.model = glm::mat4(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(forward, 0.0f),
                               glm::vec4(p.position, 1.0f));
        item.color = p.color;
        item.owner = this;
        item.viewDepth = glm::dot(p.position - eye, forward);
        item.lit = false;
        item.transparent = true;
        item.doubleSided = true;
        items.push_back(item);
    }
}

void ParticleSystem::AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) {
    if (const auto* render = world().FindSystem<RenderSystem>(); render && !render->batching()) {
        AppendQuadItems(camera, items);
        return;
    }
    const Transform& view = camera.transform();
    const glm::vec3 eye = view.position(), forward = view.forward();
    drawOrder_.clear();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        if (p.size == 0.0f || p.color.a <= 0.0f) continue;
        drawOrder_.emplace_back(glm::dot(p.position - eye, forward), static_cast<std::uint32_t>(i));
    }
    if (drawOrder_.empty()) return;
    // Far to near, as blended items are drawn; the older one first at equal depth.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    const Mesh& quad = RenderSystem::SpriteQuad();
    Mesh& mesh = meshes_.For(camera);
    const std::size_t n = drawOrder_.size(), corners = quad.vertices.size();
    mesh.vertices.resize(n * corners);
    mesh.uv.resize(n * corners);
    mesh.colors.resize(n * corners);
    mesh.normals.clear();
    mesh.triangles.resize(n * quad.triangles.size());
    for (std::size_t k = 0; k < n; ++k) {
        const Particle& p = particles_[drawOrder_[k].second];
        glm::vec3 x, y;
        QuadAxes(p, view, x, y);
        const glm::vec4 color = p.color.ToVec4();
        for (std::size_t v = 0; v < corners; ++v) {
            const glm::vec3& corner = quad.vertices[v];
            mesh.vertices[k * corners + v] = p.position + x * corner.x + y * corner.y;
            mesh.uv[k * corners + v] = quad.uv[v];
            mesh.colors[k * corners + v] = color;
        }
        const auto base = static_cast<std::uint32_t>(k * corners);
        for (std::size_t t = 0; t < quad.triangles.size(); ++t)
            mesh.triangles[k * quad.triangles.size() + t] = base + quad.triangles[t];
    }
    mesh.MarkChanged();

    DrawItem item;
    item.mesh = &mesh;
    item.texture = &Look();
    item.color = Color::White();
    item.owner = this;
    item.viewDepth = glm::dot((boundsMin_ + boundsMax_) * 0.5f - eye, forward);
    item.lit = false;
    item.transparent = true;
    item.doubleSided = true;
    items.push_back(item);
}

}  // namespace engine
