#include "game/vehicle/snap_point.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics3d/collider3d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/world/camera_controller.h"

namespace Kestova {

void SnapPoint::Reflect(engine::Fields& f) {
    f("redMaterial", redMaterial)("greenMaterial", greenMaterial)("grayMaterial", grayMaterial)(
        "rendererRef", rendererRef)("snapCollider", snapCollider)("forcePoint", forcePoint)("sprite", sprite)(
        "shadowSprite", shadowSprite)("tick", tick);
}

void SnapPoint::ShowTick(bool shown) {
    if (engine::SceneObject* t = tick.Get(); t && t->activeSelf() != shown) t->SetActive(shown);
}

void SnapPoint::OnCreated() { SetMaterial(redMaterial); }

bool SnapPoint::IsActive() const {
    engine::MeshRenderer* renderer = rendererRef.Get();
    return renderer && renderer->enabled();
}

void SnapPoint::SetMaterial(const engine::Material* material) {
    if (engine::MeshRenderer* renderer = rendererRef.Get()) renderer->SetMaterial(material);
}

glm::vec2 SnapPoint::Size() const {
    engine::SpriteRenderer* s = sprite.Get();
    return s ? s->size : glm::vec2(0.0f);
}

void SnapPoint::SetSize(const glm::vec2& size) {
    if (engine::SpriteRenderer* s = sprite.Get()) s->size = size;
    if (engine::SpriteRenderer* s = shadowSprite.Get()) s->size = size;
}

void SnapPoint::AnimateSize(float to, bool hideWhenDone) {
    if (spriteSizeCase_.IsActive()) spriteSizeCase_.Kill();
    sizeFrom_ = Size();
    sizeTo_ = glm::vec2(to);
    // A plain pointer is safe: the tween is bound to this object, so it ends
    // when the object goes. It also fits the callbacks' own buffers, where a
    // Ref would take heap blocks every time a level lays out its points.
    SnapPoint* point = this;
    spriteSizeCase_ = engine::Tween::Float(0.0f, 1.0f, 0.2f,
                                           [point](float t) {
                                               point->SetSize(point->sizeFrom_ +
                                                              (point->sizeTo_ - point->sizeFrom_) * t);
                                           })
                          .SetEase(engine::Ease::SineInOut)
                          .SetTarget(object());
    if (hideWhenDone)
        spriteSizeCase_.OnComplete([point] {
            if (auto* s = point->shadowSprite.Get()) s->SetEnabled(false);
            if (auto* r = point->rendererRef.Get()) r->SetEnabled(false);
        });
}

void SnapPoint::Init() {
    engine::Camera* camera = CameraController::MainCamera();
    engine::SpriteRenderer* ring = sprite.Get();
    if (!camera || !ring) return;
    glm::vec3 viewport = camera->WorldToViewportPoint(transform().position());
    engine::Ray ray = camera->ViewportPointToRay({viewport.x, viewport.y});
    float cz = camera->transform().position().z;
    if (std::abs(ray.direction.z) < 1e-6f) return;
    float t = (ray.origin.z - (cz - 3.0f)) / ray.direction.z;
    ring->transform().SetPosition(ray.origin + ray.direction * t);
    ring->transform().SetRotation(engine::FromToRotation(glm::vec3(0, 0, 1), -ray.direction));
    // The disc marker sits nearer the camera than the point; on the same ray,
    // at its own depth, it covers the ring's centre from wherever the camera
    // looks at this body.
    if (engine::MeshRenderer* marker = rendererRef.Get()) {
        engine::Transform& disc = marker->transform();
        const float depth = disc.position().z;
        disc.SetPosition(ray.origin + ray.direction * ((depth - ray.origin.z) / ray.direction.z));
    }
    // The ring's turn towards the camera leaves its roll to chance, which a
    // round ring does not show and a tick does: the tick stands upright.
    if (engine::SceneObject* t = tick.Get()) t->transform().SetRotation(camera->transform().rotation());
}

void SnapPoint::MakeRed() {
    SetMaterial(redMaterial);
    ShowTick(false);
    if (!isRed_) AnimateSize(kFreeSize, false);
    isRed_ = true;
}

void SnapPoint::MakeGreen() {
    SetMaterial(greenMaterial);
    ShowTick(true);
    if (isRed_) AnimateSize(kHighlightedSize, false);
    isRed_ = false;
}

void SnapPoint::EnableCollider() {
    if (engine::Collider3D* collider = snapCollider.Get()) collider->SetEnabled(true);
    isRed_ = false;
    MakeRed();
}

void SnapPoint::DisableCollider() {
    if (engine::Collider3D* collider = snapCollider.Get()) collider->SetEnabled(false);
    ShowTick(false);
    SetMaterial(grayMaterial);
    AnimateSize(0.0f, true);
}

void SnapPoint::SetActive(bool isActive) {
    if (engine::SpriteRenderer* s = sprite.Get()) s->SetEnabled(isActive);
    if (!isActive) ShowTick(false);
    engine::Collider3D* collider = snapCollider.Get();
    if (!isActive && collider && !collider->enabled()) return;  // the shrink hides the rest
    if (engine::SpriteRenderer* s = shadowSprite.Get()) s->SetEnabled(isActive);
    if (engine::MeshRenderer* r = rendererRef.Get()) r->SetEnabled(isActive);
    if (!isActive) SetSize(glm::vec2(0.0f));
}

}  // namespace Kestova
