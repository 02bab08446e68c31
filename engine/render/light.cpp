/*
 * Turns a light component, or the built-in defaults, into a LightSetup with a unit direction, and
 * keeps the component registered with its world's RenderSystem while enabled.
 */
#include "engine/render/light.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/render_system.h"

namespace engine {

void Light::Reflect(Fields& f) { f("color", color)("intensity", intensity)("ambient", ambient); }

LightSetup Light::Defaults() {
    LightSetup s;
    // The default direction is about 0.994 long, so it needs scaling to unit length.
    s.direction = glm::normalize(s.direction);
    return s;
}

LightSetup Light::Setup() const {
    LightSetup s;
    s.direction = glm::normalize(transform().forward());
    s.color = color;
    s.intensity = intensity;
    s.ambient = ambient;
    return s;
}

void Light::OnEnabled() { world().GetOrAddSystem<RenderSystem>().Add(this); }
void Light::OnDisabled() {
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
