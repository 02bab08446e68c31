/*
 * Maps points between the world, the camera's picture and pointer positions, and registers enabled
 * cameras with the world's RenderSystem. Projection goes from world to viewport to screen pixels,
 * and the rays run the same path backwards through the inverse view-projection matrix. Sizes come
 * from the target texture or, without one, from g_screen, which is shared by all cameras.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {
glm::ivec2 g_screen{1080, 1920};
}

void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView)("nearClip", nearClip)("farClip", farClip)("clearColor", clearColor);
    f("clearFlags", clearFlags)("depth", depth)("cullingMask", cullingMask)("features", features);
}

// Looks the system up without creating it, so a missing world or one with no RenderSystem yet
// gives null.
Camera* Camera::Main() {
    World* world = World::Current();
    RenderSystem* system = world ? world->FindSystem<RenderSystem>() : nullptr;
    return system ? system->MainCamera() : nullptr;
}

glm::ivec2 Camera::screenSize() { return g_screen; }

// Sides of at least 1 keep aspect and the pixel-to-viewport division from dividing by zero.
void Camera::SetScreenSize(glm::ivec2 pixels) { g_screen = glm::max(pixels, glm::ivec2(1)); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

glm::ivec2 Camera::pixelSize() const { return target_ ? target_->size() : g_screen; }

float Camera::aspect() const {
    glm::ivec2 size = pixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::viewMatrix() const {
    // Scale is ignored: a scaled camera object still looks the same way.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    // The limits keep the matrix finite and invertible, which ViewportPointToRay needs: the field
    // of view stays between 0 and 180 degrees, near above zero and far beyond near. With nearClip
    // 0.3 and farClip 0.1, for example, farZ becomes 0.3003.
    float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    float nearZ = std::max(nearClip, 1e-4f);
    float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect(), nearZ, farZ);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // The distance comes from view space because clip-space depth is not linear in world units.
    // Callers need its sign: a point behind the camera has negative w, so its x and y come out
    // mirrored and can still land inside the picture.
    float distance = (viewMatrix() * glm::vec4(world, 1.0f)).z;
    // A point on the camera plane has no projection; keep it finite.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size(pixelSize());
    return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec2 Camera::WorldToPointerPosition(const glm::vec3& world) const {
    glm::vec3 s = WorldToScreenPoint(world);
    return ScreenToPointer({s.x, s.y});
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    // The ray starts on the near plane; walk until the distance along forward is screen.z.
    glm::vec3 forward = transform().forward();
    glm::vec3 eye = transform().position();
    float along = glm::dot(ray.direction, forward);
    // Divides the depth still to cover by the depth gained per unit of ray. With screen.z 10, a
    // near plane at 0.3 and along 0.8, t is 9.7 / 0.8 = 12.125; off-centre rays need more than 9.7
    // because they lean away from forward.
    float t = (screen.z - glm::dot(ray.origin - eye, forward)) / (std::abs(along) < 1e-8f ? 1e-8f : along);
    return ray.GetPoint(t);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    // Unprojects the same viewport point at both ends of the GL depth range, -1 and 1; after the
    // division by w they are world points on the near and far planes, and the ray runs from one to
    // the other.
    glm::mat4 inverse = glm::inverse(viewProjectionMatrix());
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
    return ViewportPointToRay(pixels / glm::vec2(pixelSize()));
}

Ray Camera::PointerPositionToRay(glm::vec2 pixels) const { return ScreenPointToRay(PointerToScreen(pixels)); }

// The flip is its own inverse: on a 1920-high screen y 100 becomes 1820, and 1820 becomes 100
// again.
glm::vec2 Camera::PointerToScreen(glm::vec2 p) { return {p.x, static_cast<float>(g_screen.y) - p.y}; }
glm::vec2 Camera::ScreenToPointer(glm::vec2 p) { return {p.x, static_cast<float>(g_screen.y) - p.y}; }

void Camera::OnEnabled() { world().GetOrAddSystem<RenderSystem>().Add(this); }
void Camera::OnDisabled() {
    // Finds rather than adds, so disabling a camera never creates a render system.
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
