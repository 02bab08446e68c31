/*
 * Forwards lookups to the owner, which must be set first, and reports enabled changes to the
 * world.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() { life_->alive = false; }

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner the flag is only stored, since there is no world to tell.
    if (owner_ && IsAlive()) owner_->world().RefreshComponent(*this);
}

std::string Component::TypeName() const { return TypeRegistry::Get().NameOf(typeid(*this)); }

}  // namespace engine
