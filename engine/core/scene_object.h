#pragma once
// A named node of the scene: transform, active flag, layer, tag, components.
// Objects are created and destroyed through their World (World::CreateObject,
// World::Destroy); a destroyed object's handles (Ref) answer null at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    std::shared_ptr<Life> LifeToken() const { return life_; }
    bool IsAlive() const { return life_->alive; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the scene root, joined by '/'; for log messages and scripts.
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activating or deactivating cascades the component hooks through every
    // child whose active-in-hierarchy changes, parent first.
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() const { return *transform_; }

    // World::hierarchyVersion() at the last change of this object itself (a
    // component added, enabled, disabled or destroyed, activated, re-parented,
    // moved among its siblings, its transform's kind) and at the last change
    // at or below it. Walks over part of the hierarchy keep what they found
    // while these stay the same, so a change elsewhere costs them nothing.
    std::uint64_t ownVersion() const { return ownVersion_; }
    std::uint64_t subtreeVersion() const { return subtreeVersion_; }
    // The latest ownVersion() of this object and of every object above it.
    std::uint64_t pathVersion() const;
    // Swaps in a derived transform kind (e.g. a rect transform), keeping the
    // local values and the hierarchy. Returns the existing one if it is already T.
    template <class T>
    T& UseTransform() {
        if (auto* t = dynamic_cast<T*>(transform_.get())) return *t;
        ReplaceTransform(std::make_unique<T>(*this));
        return static_cast<T&>(*transform_);
    }

    // Adds a component; hooks run at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetHooks(ComponentHooks::Of<T>());
        T* raw = component.get();
        Attach(std::move(component), true);
        return raw;
    }
    // For loaders: attaches without running hooks (World::Awaken runs them).
    Component* AttachComponent(std::unique_ptr<Component> component, bool runHooks);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object included; inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : transform_->children())
            child->object().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_.get(); t; t = t->parent())
            if (auto* found = t->object().GetComponent<T>()) return found;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component, bool runHooks);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);

    World* world_;
    std::string name_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    std::uint64_t ownVersion_ = 0;
    std::uint64_t subtreeVersion_ = 0;
};

}  // namespace engine
