#include "game/ui/floating_text_controller.h"

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/core/pool_manager.h"
#include "game/ui/floating_text_behaviors.h"

namespace Kestova {

FloatingTextController* FloatingTextController::instance = nullptr;

void FloatingTextController::Reflect(engine::Fields& f) { f("poolNames", poolNames); }

void FloatingTextController::OnCreated() { instance = this; }

void FloatingTextController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

const std::string* FloatingTextController::NameOf(std::int32_t hash) const {
    for (const std::string& name : poolNames)
        if (engine::StringHash(name) == hash) return &name;
    return nullptr;
}

FloatingTextBaseBehavior* FloatingTextController::SpawnFloatingText(std::string_view name, const std::string& text,
                                                                    const glm::vec3& position,
                                                                    const glm::quat& rotation,
                                                                    const engine::Color& color) {
    const std::int32_t hash = engine::StringHash(name);
    if (!instance || !instance->NameOf(hash)) {
        engine::LogWarning("[Floating Text] no floating-text pool named '" + std::string(name) + "'");
        return nullptr;
    }
    return SpawnFloatingText(hash, text, position, rotation, color);
}

FloatingTextBaseBehavior* FloatingTextController::SpawnFloatingText(std::int32_t nameHash, const std::string& text,
                                                                    const glm::vec3& position,
                                                                    const glm::quat& rotation,
                                                                    const engine::Color& color) {
    const std::string* name = instance ? instance->NameOf(nameHash) : nullptr;
    if (!name) {
        engine::LogWarning(engine::Format("[Floating Text] no floating-text pool with hash {0}", nameHash));
        return nullptr;
    }
    IPool* pool = PoolManager::GetPoolByName(*name);
    engine::SceneObject* object = pool ? pool->GetPooledObject() : nullptr;
    if (!object) return nullptr;  // the pool has said why
    auto* floating = object->GetComponent<FloatingTextBaseBehavior>();
    if (!floating) {
        engine::LogWarning("[Floating Text] the pool '" + *name + "' lends objects without a floating text");
        object->SetActive(false);
        return nullptr;
    }
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    object->SetActive(true);
    floating->Activate(text, color);
    return floating;
}

}  // namespace Kestova
