#pragma once
// The world owns every scene object of a run and drives the frame:
//   pending starts → fixed steps (components, then systems such as physics)
//   → updates → systems' frame work (animations, delayed calls) → late updates
//   → freeing of destroyed objects.
// One world is "current" at a time; static game services reach it through
// World::Current(). Everything runs on one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

// Engine services that take part in the frame (physics, animations...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Around the drawing of a frame (World::BeginDraw/EndDraw): objects may
    // show drawn poses in between; EndDraw puts back exactly what was there.
    virtual void BeginDraw(World& world) {}
    virtual void EndDraw(World& world) {}
    virtual void FixedStep(World& world) {}   // after the components' fixed step
    virtual void Update(World& world) {}      // after the components' update
    virtual void LateUpdate(World& world) {}  // after the components' late update
    // Called when a scene load starts, before non-persistent objects go.
    virtual void SceneUnloading(World& world) {}
};

// A number per system type, handed out on first use, for World::FindSystem.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}

class World {
public:
    // A dormant world holds template objects: it runs no hooks and never ticks.
    explicit World(bool dormant = false);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world static services use; the first non-dormant world created
    // becomes current, and MakeCurrent switches.
    static World* Current();
    void MakeCurrent();
    bool dormant() const { return dormant_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // Creates an object (active) under the parent, or at the scene root.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children now: OnDisabled and OnDestroyed
    // run and handles go null; memory is freed at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    // Objects without parent, in creation order.
    std::vector<SceneObject*> Roots() const;
    // Position of a root among Roots() without building the list; -1 if it is none.
    int RootIndexOf(const SceneObject& root) const;
    // "A/B/C" from the scene root (first match by name at each level).
    SceneObject* Find(std::string_view path) const;

    // Kept when a scene is loaded (roots only).
    void KeepAcrossScenes(SceneObject* root);
    // Destroys every object not kept and resets the time since scene load.
    void BeginSceneLoad();

    // One frame of the given real length in seconds (capped at
    // Time::kMaximumDeltaTime).
    void Tick(float frameSeconds);
    // How far the scaled time has run past the last fixed step, as a part of
    // one step: 0 right at a step, towards 1 just before the next. Drawn poses
    // blend the last two steps by it.
    double fixedStepFraction() const { return accumulator_ / time_.fixedDeltaTime; }
    // The picture is drawn between these two (the hosts' renderer calls them):
    // interpolated objects show their drawn poses in between, and only there,
    // so game code and physics never see one.
    void BeginDraw();
    void EndDraw();
    // True while Tick runs (fixed steps, updates, late updates); lets a
    // service tell "later this frame" from "between frames".
    bool inFrame() const { return inFrame_; }

    // Processor seconds spent in fixed steps (the components' and the
    // systems'), summed while measuring is on, so a benchmark can split a frame
    // into its fixed step and the rest; processor time, because the machines
    // that measure are shared. Off by default: no clock is read.
    void MeasureFixedSteps(bool on) { measureFixedSteps_ = on; }
    double fixedStepSeconds() const { return fixedStepSeconds_; }
    // Fixed steps run so far.
    std::int64_t fixedStepCount() const { return fixedStepCount_; }
    // Runs hooks for every object of the subtree that is active in the
    // hierarchy (OnCreated, OnEnabled); loaders call it after filling fields.
    void Awaken(SceneObject& root);

    // Services look their system up every frame: a found one is kept by its
    // type's slot (systems are only added, and go only with the world).
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1, nullptr);
                foundSystems_[slot] = t;
                return t;
            }
        return nullptr;
    }
    template <class T>
    T& GetOrAddSystem() {
        if (T* t = FindSystem<T>()) return *t;
        auto system = std::make_unique<T>();
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }

    // Number of live scene objects (for tests and diagnostics).
    std::size_t ObjectCount() const;
    // Frees destroyed objects now when no hook is running.
    void CollectGarbage();

    // Calls target's OnTriggerEnter2D(other) when target is live; 2D physics
    // uses it after its step (hooks may change the scene meanwhile).
    void SendTriggerEnter2D(Component& target, Collider2D& other);

    // Changes whenever the hierarchy's shape may have changed: an object created, destroyed, activated,
    // deactivated, re-parented or re-ordered among its siblings, a component added, enabled, disabled or
    // destroyed. Caches of what a walk over the hierarchy found (the interface's draw order) compare it,
    // or the versions it leaves on the objects (SceneObject::subtreeVersion, pathVersion).
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // A change of the object itself: a new version, left on it and on every object above it.
    void HierarchyChanged(SceneObject& at) {
        const std::uint64_t version = ++hierarchyVersion_;
        at.ownVersion_ = version;
        for (Transform* t = &at.transform(); t; t = t->parent()) t->object().subtreeVersion_ = version;
    }

    // Internal bookkeeping used by SceneObject and Component.
    void RefreshComponent(Component& component);
    void RefreshSubtree(SceneObject& root);
    void RegisterComponent(Component& component);
    void ObjectParentChanged(SceneObject& object, Transform* oldParent);

private:
    struct HookScope;
    struct RefreshScratch;
    void RunPendingStarts();
    void DestroySubtree(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Compact();

    bool dormant_;
    Time time_;
    double accumulator_ = 0.0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;   // update order = creation order
    // The components whose type declares the hook, in the same order.
    std::vector<Component*> fixedSteps_, updates_, lateUpdates_;
    std::vector<Component*> starts_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    mutable std::vector<void*> foundSystems_;  // by SystemSlot: the system FindSystem found for that type
    std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    // One set of walk buffers per nesting level of RefreshSubtree, kept so
    // that activating and deactivating (pooled objects) allocates nothing.
    std::vector<std::unique_ptr<RefreshScratch>> refreshScratch_;
    std::size_t refreshDepth_ = 0;
    std::vector<Transform*> hierarchyScratch_;  // re-parenting walk, kept so it allocates once
    int hookDepth_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    bool componentsDirty_ = false;
    bool objectsDirty_ = false;
    bool tearingDown_ = false;
    bool inFrame_ = false;
    bool measureFixedSteps_ = false;
    double fixedStepSeconds_ = 0.0;
    std::int64_t fixedStepCount_ = 0;
};

// Deep copy of an object and its children with every reference inside the
// copy re-pointed to the copy; hooks run once the copy is complete. The copy
// goes under parent (or the scene root) keeping the source's local placement.
// Implemented by the authored-data layer.
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr, World* world = nullptr);
// Same, but the copy's root gets the given active flag before any hook runs:
// a copy made inactive receives no hook until it is activated (pools use this
// to pre-create objects).
SceneObject* Instantiate(const SceneObject& source, Transform* parent, World* world, bool active);

}  // namespace engine
