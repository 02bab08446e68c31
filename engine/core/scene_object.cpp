/*
 * Ties a scene object to its transform, its components and its world. Ancestor walks climb from
 * transform to parent and step back to the objects through object(), so the hierarchy lives in the
 * transforms alone. Changes to the active flag, components or transform are stored here first and
 * then reported to the world.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

// Handles share the token, so it can outlive the object and still tell them that the target is
// gone.
SceneObject::~SceneObject() { life_->alive = false; }

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const Transform* p = transform_->parent(); p; p = p->parent()) path = p->object().name() + "/" + path;
    return path;
}

std::uint64_t SceneObject::pathVersion() const {
    std::uint64_t version = 0;
    // Takes the largest version on the way up: own 4, parent 9 and root 2 give 9.
    for (const Transform* t = transform_.get(); t; t = t->parent()) version = std::max(version, t->object().ownVersion_);
    return version;
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = transform_.get(); t; t = t->parent())
        if (!t->object().activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    // Only the subtree's active-in-hierarchy can change; refresh it.
    world_->RefreshSubtree(*this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, bool runHooks) {
    Component* raw = component.get();
    Attach(std::move(component), runHooks);
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component, bool runHooks) {
    Component& c = *component;
    // The owner must be set and the component stored before the world, and then the hooks, get to
    // see it.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    if (runHooks) world_->RefreshComponent(c);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform& old = *transform_;
    replacement->localPosition_ = old.localPosition_;
    replacement->localRotation_ = old.localRotation_;
    replacement->localScale_ = old.localScale_;
    replacement->Touch();
    replacement->parent_ = old.parent_;
    replacement->children_ = old.children_;
    // Overwriting the slot in place keeps the sibling index; the old transform must live until
    // both the parent and the children point to the replacement.
    if (old.parent_)
        for (auto& sibling : old.parent_->children_)
            if (sibling == &old) sibling = replacement.get();
    for (Transform* child : replacement->children_) child->parent_ = replacement.get();
    transform_ = std::move(replacement);
    world_->HierarchyChanged(*this);  // walks that kept the old transform look again
    // The new kind joins the hierarchy now (a rect transform lays itself out).
    transform_->OnParentChanged();
}

}  // namespace engine
