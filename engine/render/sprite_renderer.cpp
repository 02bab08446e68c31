/*
 * Keeps a sprite registered with its world's RenderSystem while it is enabled: enabling creates
 * the system on demand, disabling only looks it up and does nothing without one.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace engine {

void SpriteRenderer::Reflect(Fields& f) { f("sprite", sprite)("color", color)("size", size)("pivot", pivot); }

void SpriteRenderer::OnEnabled() { world().GetOrAddSystem<RenderSystem>().Add(this); }
void SpriteRenderer::OnDisabled() {
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
