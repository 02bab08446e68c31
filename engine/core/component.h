#pragma once
// Behaviour attached to a scene object. Constructors only set defaults; the
// hooks below are where a component comes to life. The world calls them:
//   OnCreated   once, the first time the object is active in the hierarchy
//               (immediately when added to an active object; deferred while
//               the object or a parent is inactive), even if disabled.
//   OnEnabled   each time the component becomes active and enabled.
//   OnStart     once, before the first fixed step or update after it was
//               first enabled.
//   OnFixedStep every fixed step (0.02 s), OnUpdate every frame,
//   OnLateUpdate every frame after updates and animations.
//   OnDisabled  each time it stops being active and enabled (also before
//               destruction).
//   OnDestroyed once when destroyed, only if OnCreated ran.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Fields;
class Collider2D;

// Which per-frame hooks a component type declares (itself or a base below
// Component): the world calls only those, so a component with an empty
// update costs nothing per frame. A hook declared where this cannot see it
// (not public) counts as declared.
struct ComponentHooks {
    enum : std::uint8_t { kFixedStep = 1, kUpdate = 2, kLateUpdate = 4, kAll = 7 };
    template <class T>
    static constexpr std::uint8_t Of();

private:
    template <class T>
    static auto FixedStepOf(int) -> decltype(&T::OnFixedStep);
    template <class T>
    static void FixedStepOf(...);
    template <class T>
    static auto UpdateOf(int) -> decltype(&T::OnUpdate);
    template <class T>
    static void UpdateOf(...);
    template <class T>
    static auto LateUpdateOf(int) -> decltype(&T::OnLateUpdate);
    template <class T>
    static void LateUpdateOf(...);
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    std::shared_ptr<Life> LifeToken() const { return life_; }
    bool IsAlive() const { return life_->alive; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and alive.
    bool isActiveAndEnabled() const { return live_; }

    // The authored fields; drives loading, cloning and printing.
    virtual void Reflect(Fields& fields) {}
    // Registered type name ("Rigidbody2D", "GameController"...).
    std::string TypeName() const;
    // Hooks the world calls (ComponentHooks); set when made from a known type, else all.
    std::uint8_t hooks() const { return hooks_; }
    void SetHooks(std::uint8_t hooks) { hooks_ = hooks; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnFixedStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // A 2D trigger collider of this object or the other touched; called after
    // the physics step, for components of both objects.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    // The object or one of its parents was re-parented (live components only):
    // things tied to the hierarchy, such as which body a collider belongs to,
    // are worked out again.
    virtual void OnHierarchyChanged() {}

private:
    friend class World;
    friend class SceneObject;
    friend struct ComponentHooks;
    SceneObject* owner_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool wantsUpdate_ = true;
    std::uint8_t hooks_ = ComponentHooks::kAll;
};

template <class T>
constexpr std::uint8_t ComponentHooks::Of() {
    using Empty = void (Component::*)();
    std::uint8_t hooks = 0;
    if (!std::is_same_v<decltype(FixedStepOf<T>(0)), Empty>) hooks |= kFixedStep;
    if (!std::is_same_v<decltype(UpdateOf<T>(0)), Empty>) hooks |= kUpdate;
    if (!std::is_same_v<decltype(LateUpdateOf<T>(0)), Empty>) hooks |= kLateUpdate;
    return hooks;
}

}  // namespace engine
