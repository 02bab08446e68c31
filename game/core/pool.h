#pragma once
// The untyped pool: lends out copies of its template as scene objects. Built
// in code, it registers itself at once; authored inside a PoolSceneHolder, the
// holder initialises it. Either way its creator ends it with
// PoolManager::DestroyPool. Main thread only.
//
//     Pool coins(coinTemplate, "Coin", &level->transform());
//     coins.CreatePoolObjects(30);                  // during loading, not play
//     engine::SceneObject* coin = coins.GetPooledObject();
//     ...
//     coin->SetActive(false);                        // back in the pool
#include <string>

#include "game/core/pool_base.h"

namespace Kestova {

class Pool final : public detail::PoolBase<engine::SceneObject> {
public:
    // Authored pools: fields come from the data, the holder calls Init.
    Pool() = default;
    // The pool is named after the template unless a name is given; each
    // constructor registers the pool (failures are logged, Init is retried
    // by the next operation).
    explicit Pool(const engine::SceneObject* templateObject) : Pool(templateObject, TemplateName(templateObject)) {}
    Pool(const engine::SceneObject* templateObject, std::string name) : Pool(templateObject, std::move(name), nullptr) {}
    Pool(const engine::SceneObject* templateObject, engine::Transform* objectsContainer)
        : Pool(templateObject, TemplateName(templateObject), objectsContainer) {}
    Pool(const engine::SceneObject* templateObject, std::string name, engine::Transform* objectsContainer)
        : PoolBase(templateObject, std::move(name), objectsContainer) {
        Init();
    }
    Pool(Pool&&) noexcept = default;
};

}  // namespace Kestova
