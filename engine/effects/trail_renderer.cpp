/*
 * Draws a fading ribbon along the recent path of a moving object. Each late update drops old
 * points and may record a new one; at draw time AppendDrawItems has Spine turn the points into
 * positions and ages, then builds a camera-facing strip in the mesh kept for that camera, coloured
 * by a small baked gradient texture. Ages are measured against now_, which moves only on enabling
 * and in the late update, so every camera drawn between two updates sees the same ages. The object
 * is a draw source of the RenderSystem from OnEnabled until OnDisabled.
 */
#include "engine/effects/trail_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Texels the colour gradient is baked into, along u; plenty for a smooth fade.
constexpr int kGradientTexels = 64;

// Exact comparison, key by key. The sizes are compared first because the loops index b with a's
// counts.
bool SameGradient(const Gradient& a, const Gradient& b) {
    if (a.colorKeys.size() != b.colorKeys.size() || a.alphaKeys.size() != b.alphaKeys.size()) return false;
    for (std::size_t i = 0; i < a.colorKeys.size(); ++i)
        if (a.colorKeys[i].color != b.colorKeys[i].color || a.colorKeys[i].time != b.colorKeys[i].time) return false;
    for (std::size_t i = 0; i < a.alphaKeys.size(); ++i)
        if (a.alphaKeys[i].alpha != b.alphaKeys[i].alpha || a.alphaKeys[i].time != b.alphaKeys[i].time) return false;
    return true;
}

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128. The clamp keeps
// out-of-range colours from overflowing the byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

TrailRenderer::TrailRenderer() = default;
TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Reflect(Fields& f) {
    f("time", time)("startWidth", startWidth)("endWidth", endWidth)("minVertexDistance", minVertexDistance);
    f("colorGradient", colorGradient)("emitting", emitting);
    // A point a frame at most, for `time` seconds at 60 frames a second: room
    // taken when the fields are set, so a trail starting during a drive takes no heap block.
    const float frames = std::clamp(time, 0.0f, 8.0f) * 60.0f;
    // With the default time of 5 this is 300 + 2 = 302 points. The clamp caps the reservation at
    // 482, not the trail: a longer one still grows the vector.
    points_.reserve(static_cast<std::size_t>(std::ceil(frames)) + 2);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::OnEnabled() {
    now_ = world().time().time;
    world().GetOrAddSystem<RenderSystem>().Add(static_cast<DrawItemSource*>(this));
}

void TrailRenderer::OnDisabled() {
    // Looks the system up without creating it, so disabling has nothing to undo when none exists.
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(static_cast<DrawItemSource*>(this));
    points_.clear();
}

void TrailRenderer::OnLateUpdate() {
    // Late, so the point is where this frame's updates and tweens left the object.
    now_ = world().time().time;
    // Runs before the emitting test so that a trail switched off still ages out. A point exactly
    // "time" seconds old is dropped.
    std::erase_if(points_, [&](const Point& p) { return now_ - p.birth >= static_cast<double>(time); });
    if (!emitting || time <= 0.0f) return;
    glm::vec3 position = transform().position();
    // Measured from the last recorded point, not from last frame's position, so slow movement adds
    // up: at 0.04 a frame and a spacing of 0.1, the third frame records.
    if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
        points_.push_back({position, now_});
}

void TrailRenderer::Spine(std::vector<glm::vec3>& positions, std::vector<float>& ages) const {
    positions.clear();
    ages.clear();
    for (const Point& p : points_) {
        positions.push_back(p.position);
        ages.push_back(static_cast<float>(now_ - p.birth));
    }
    if (emitting && !points_.empty()) {
        // The ribbon reaches the object itself, not just its last recorded point.
        glm::vec3 head = transform().position();
        // An object still on its last point adds nothing, which avoids a segment without length or
        // direction.
        if (glm::distance(head, points_.back().position) > 1e-5f) {
            positions.push_back(head);
            ages.push_back(0.0f);
        }
    }
}

bool TrailRenderer::DrawBounds(glm::vec3& min, glm::vec3& max) const {
    if (points_.empty()) return false;
    glm::vec3 lo = points_.front().position, hi = lo;
    for (const Point& p : points_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    if (emitting) {
        glm::vec3 head = transform().position();
        lo = glm::min(lo, head);
        hi = glm::max(hi, head);
    }
    // Width is interpolated between the two ends, so half the larger one covers the ribbon
    // everywhere along the spine.
    float r = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
    min = lo - glm::vec3(r);
    max = hi + glm::vec3(r);
    return true;
}

const Texture& TrailRenderer::GradientTexture() {
    if (gradientTexture_ && SameGradient(bakedGradient_, colorGradient)) return *gradientTexture_;
    std::vector<std::uint8_t> rgba(kGradientTexels * 4);
    for (int i = 0; i < kGradientTexels; ++i) {
        // Dividing by 63 rather than 64 makes the first texel sample exactly 0 and the last
        // exactly 1.
        Color c = colorGradient.Evaluate(static_cast<float>(i) / (kGradientTexels - 1));
        rgba[i * 4 + 0] = Byte(c.r);
        rgba[i * 4 + 1] = Byte(c.g);
        rgba[i * 4 + 2] = Byte(c.b);
        rgba[i * 4 + 3] = Byte(c.a);
    }
    if (gradientTexture_) gradientTexture_->SetPixels(kGradientTexels, 1, std::move(rgba));
    else gradientTexture_ = Texture::FromPixels(kGradientTexels, 1, std::move(rgba));
    bakedGradient_ = colorGradient;
    return *gradientTexture_;
}

void TrailRenderer::AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) {
    Spine(spine_, ages_);
    const std::size_t n = spine_.size();
    // One point makes no segment, and a positive time is needed for the division by it below.
    if (n < 2 || time <= 0.0f) return;

    Mesh& mesh = meshes_.For(camera);
    mesh.vertices.resize(n * 2);
    mesh.uv.resize(n * 2);
    mesh.normals.clear();
    mesh.triangles.resize((n - 1) * 6);

    const Transform& view = camera.transform();
    const glm::vec3 eye = view.position(), right = view.right(), forward = view.forward();
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (std::size_t i = 0; i < n; ++i) {
        // Spans both neighbours, clamped at the ends, so adjoining segments share one edge and the
        // ribbon bends without gaps.
        glm::vec3 along = spine_[std::min(i + 1, n - 1)] - spine_[i > 0 ? i - 1 : 0];
        // Perpendicular to both the path and the line to the eye, which turns the flat of the
        // ribbon to the camera. Seen end-on the cross product vanishes, and the camera's right
        // axis stands in.
        glm::vec3 side = glm::cross(along, eye - spine_[i]);
        float length = glm::length(side);
        side = length > 1e-6f ? side / length : right;
        float u = std::clamp(ages_[i] / time, 0.0f, 1.0f);
        float halfWidth = 0.5f * (startWidth + (endWidth - startWidth) * u);
        mesh.vertices[i * 2] = spine_[i] - side * halfWidth;
        mesh.vertices[i * 2 + 1] = spine_[i] + side * halfWidth;
        // Texel centres of the baked gradient, so both ends read their key exactly.
        float texel = (0.5f + u * (kGradientTexels - 1)) / kGradientTexels;
        mesh.uv[i * 2] = {texel, 0.0f};
        mesh.uv[i * 2 + 1] = {texel, 1.0f};
        lo = glm::min(lo, spine_[i]);
        hi = glm::max(hi, spine_[i]);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Segment i joins vertex pairs i and i + 1: for i = 1, a is 2 and the triangles are 2,3,4
        // and 3,5,4.
        auto a = static_cast<std::uint32_t>(i * 2);
        std::uint32_t* t = &mesh.triangles[i * 6];
        t[0] = a, t[1] = a + 1, t[2] = a + 2;
        t[3] = a + 1, t[4] = a + 3, t[5] = a + 2;
    }
    mesh.MarkChanged();

    DrawItem item;
    item.mesh = &mesh;
    item.texture = &GradientTexture();
    item.color = Color::White();
    item.owner = this;
    item.viewDepth = glm::dot((lo + hi) * 0.5f - eye, forward);
    item.lit = false;
    item.transparent = true;
    item.doubleSided = true;
    items.push_back(item);
}

}  // namespace engine
