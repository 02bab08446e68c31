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
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Fields;
class Collider2D;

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
    SceneObject* owner_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool wantsUpdate_ = true;
};

}  // namespace engine
