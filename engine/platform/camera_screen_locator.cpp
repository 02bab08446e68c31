/*
 * Turns an object path into a pointer position: it finds the object, picks a centre for it in
 * world space and projects that through the main camera. An empty result means the path names
 * nothing.
 */
#include "engine/platform/camera_screen_locator.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

ScreenLocation CameraScreenLocator::Locate(std::string_view path) const {
    SceneObject* object = world_.Find(path);
    if (!object) return {};
    RenderSystem* system = world_.FindSystem<RenderSystem>();
    Camera* camera = system ? system->MainCamera() : nullptr;
    if (!camera || !object->activeInHierarchy()) return {true, std::nullopt};
    glm::vec3 centre = object->transform().position();
    glm::vec3 min, max;
    if (auto* r = object->GetComponent<MeshRenderer>(); r && r->LocalBounds(min, max)) {
        centre = object->transform().TransformPoint((min + max) * 0.5f);
    } else if (auto* s = object->GetComponent<SpriteRenderer>()) {
        // The pivot is a fraction of the size, so this leads from pivot to middle: pivot (0, 0.5)
        // with size (2, 1) gives (1, 0).
        glm::vec3 offset((0.5f - s->pivot.x) * s->size.x, (0.5f - s->pivot.y) * s->size.y, 0.0f);
        centre = object->transform().TransformPoint(offset);
    }
    if (camera->WorldToScreenPoint(centre).z <= camera->nearClip) return {true, std::nullopt};
    return {true, camera->WorldToPointerPosition(centre)};
}

}  // namespace engine
