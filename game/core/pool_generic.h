#pragma once
// A typed pool: its template carries a component of kind T, and lending hands
// out that component of a copy. Otherwise it behaves exactly like Pool.
//
//     PoolGeneric<CoinBehavior> coins(coinTemplate, "Coin");
//     if (CoinBehavior* coin = coins.GetPooledComponent()) coin->Place(position);
#include <string>

#include "game/core/pool_base.h"

namespace Kestova {

template <class T>
class PoolGeneric final : public detail::PoolBase<T> {
    static_assert(std::is_base_of_v<engine::Component, T>, "PoolGeneric<T> lends a component kind");
    using Base = detail::PoolBase<T>;

public:
    PoolGeneric() = default;
    explicit PoolGeneric(const engine::SceneObject* templateObject)
        : PoolGeneric(templateObject, Base::TemplateName(templateObject)) {}
    PoolGeneric(const engine::SceneObject* templateObject, std::string name)
        : PoolGeneric(templateObject, std::move(name), nullptr) {}
    PoolGeneric(const engine::SceneObject* templateObject, engine::Transform* objectsContainer)
        : PoolGeneric(templateObject, Base::TemplateName(templateObject), objectsContainer) {}
    PoolGeneric(const engine::SceneObject* templateObject, std::string name, engine::Transform* objectsContainer)
        : Base(templateObject, std::move(name), objectsContainer) {
        this->Init();
    }
    PoolGeneric(PoolGeneric&&) noexcept = default;

    // Like GetPooledObject, but returns the lent copy's T component.
    T* GetPooledComponent() { return this->Lend(); }
};

}  // namespace Kestova
