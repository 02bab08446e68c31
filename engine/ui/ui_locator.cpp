/*
 * Finds the screen centre of an interface object's rect and leaves what has no rect under an
 * active canvas to the fallback locator.
 */
#include "engine/ui/ui_locator.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ScreenLocation UiScreenLocator::Locate(std::string_view path) const {
    SceneObject* object = world_.Find(path);
    auto* rect = object ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
    if (rect && object->activeInHierarchy() && rect->canvas()) {
        // Fits the canvases first, so the rect matches the current screen size.
        UiSystem::Of(world_).RefreshLayout();
        Rect2D r = rect->GetScreenRect();
        return {true, glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f)};
    }
    if (fallback_) return fallback_->Locate(path);
    return {object != nullptr, std::nullopt};
}

}  // namespace engine
