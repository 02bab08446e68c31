#pragma once
// The body shared by Pool (lends scene objects) and PoolGeneric<T> (lends a
// component of kind T): both keep their objects as handles in creation order,
// so an object destroyed behind the pool's back is noticed and reported, never
// touched. Use Pool or PoolGeneric<T>; this header is their implementation.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/core/ipool.h"
#include "game/core/pool_manager.h"

namespace Kestova::detail {

// Entry is engine::SceneObject for Pool, or the component kind of PoolGeneric<T>.
template <class Entry>
class PoolBase : public IPool {
    static constexpr bool kLendsObjects = std::is_same_v<Entry, engine::SceneObject>;

public:
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    PoolBase& operator=(PoolBase&&) = delete;

    const std::string& Name() const override { return name_; }
    const engine::SceneObject* TemplateObject() const { return templateObject_.Get(); }
    // Parent of new copies and of returned ones; null is the scene root.
    engine::Transform* ObjectsContainer() const { return PoolManager::GetContainer(objectsContainer_.Get()); }
    bool CapSize() const { return capSize_; }
    int MaxSize() const { return maxSize_; }
    // With the cap on, the pool never grows beyond maxSize objects.
    void SetCapSize(bool capSize) { capSize_ = capSize; }
    void SetMaxSize(int maxSize) { maxSize_ = maxSize; }
    bool inited() const { return inited_; }
    // Every object the pool created, in creation order; externally destroyed
    // ones stay as destroyed handles.
    const std::vector<engine::Ref<Entry>>& pooledObjects() const { return pooledObjects_; }

    void Init() override {
        if (inited_) return;
        if (name_.empty()) {
            engine::LogError(
                "[Pool]: Pool initialization failed. A unique name (ID) must be provided. Please ensure the 'name' "
                "field is not empty before proceeding.");
            return;
        }
        if (PoolManager::HasPool(name_)) {
            engine::LogError(engine::Format(
                "[Pool]: Pool initialization failed. A pool with the name '{0}' already exists in the PoolManager. "
                "Please use a unique name for each pool to avoid conflicts.",
                name_));
            return;
        }
        if (!templateObject_) {
            LogNoTemplate();
            return;
        }
        if constexpr (!kLendsObjects) {
            if (!templateObject_->template GetComponent<Entry>()) {
                LogNoComponent();
                return;
            }
        }
        pooledObjects_.clear();
        PoolManager::AddPool(this);
        inited_ = true;
    }

    engine::SceneObject* GetPooledObject() override {
        Entry* entry = Lend();
        return entry ? &ObjectOf(*entry) : nullptr;
    }

    void CreatePoolObjects(int count) override {
        if (!EnsureInited()) return;
        if (count > static_cast<int>(pooledObjects_.size())) pooledObjects_.reserve(static_cast<std::size_t>(count));
        while (static_cast<int>(pooledObjects_.size()) < count)
            if (!AddObjectToPool(false)) break;
    }

    void ReturnToPoolEverything(bool resetParent) override {
        if (!inited_) return;
        engine::Transform* parent = objectsContainer_ ? objectsContainer_.Get() : PoolManager::DEFAULT_CONTAINER;
        // Index loop: deactivation hooks may lend from this pool again.
        for (std::size_t i = 0; i < pooledObjects_.size(); ++i) {
            Entry* entry = pooledObjects_[i].Get();
            if (!entry) continue;  // destroyed elsewhere; reported when a lend walks past it
            engine::SceneObject& object = ObjectOf(*entry);
            if (resetParent) object.transform().SetParent(parent);
            object.SetActive(false);
            // An animation still running (a coin's pick-up, a part's shrink) would reach the object after the
            // pool lends it again and undo its set-up.
            KillAnimations(object);
        }
    }

    void Clear() override {
        if (!inited_) return;
        // Taken out first: destruction hooks may call back into the pool.
        std::vector<engine::Ref<Entry>> entries = std::move(pooledObjects_);
        pooledObjects_.clear();
        for (auto& ref : entries)
            if (Entry* entry = ref.Get()) ObjectOf(*entry).world().Destroy(&ObjectOf(*entry));
    }

    // Authored form, e.g. inside PoolSceneHolder.pools.
    void Reflect(engine::Fields& f) {
        f("name", name_)("templateObject", templateObject_)("objectsContainer", objectsContainer_);
        f("capSize", capSize_)("maxSize", maxSize_);
    }

protected:
    static void KillAnimations(engine::SceneObject& object) {
        engine::Tween::KillTarget(object);
        for (engine::Transform* child : object.transform().children()) KillAnimations(child->object());
    }

    PoolBase() = default;
    // The template is only ever read; the handle type is non-const so that
    // the field can be authored like any other object reference.
    PoolBase(const engine::SceneObject* templateObject, std::string name, engine::Transform* objectsContainer)
        : templateObject_(const_cast<engine::SceneObject*>(templateObject)),
          objectsContainer_(objectsContainer),
          name_(std::move(name)) {}
    // Moves are for authored lists being sized before Init; a registered pool
    // that moves takes its registry entry along.
    PoolBase(PoolBase&& other) noexcept
        : templateObject_(std::move(other.templateObject_)),
          objectsContainer_(std::move(other.objectsContainer_)),
          name_(std::move(other.name_)),
          capSize_(other.capSize_),
          maxSize_(other.maxSize_),
          inited_(other.inited_),
          pooledObjects_(std::move(other.pooledObjects_)) {
        if (inited_) PoolManager::Relocate(&other, this);
        other.inited_ = false;
        other.pooledObjects_.clear();
    }
    // A pool dropped without DestroyPool must not leave a dangling registry entry.
    ~PoolBase() override {
        if (inited_) PoolManager::Forget(this);
    }

    static std::string TemplateName(const engine::SceneObject* templateObject) {
        return templateObject ? templateObject->name() : std::string();
    }

    // Activates and returns the first available entry, or a new one.
    Entry* Lend() {
        if (!EnsureInited()) return nullptr;
        for (std::size_t i = 0; i < pooledObjects_.size(); ++i) {
            Entry* entry = pooledObjects_[i].Get();
            if (!entry) {
                engine::LogError(engine::Format(
                    "[Pool]: A pooled object ({0}) was destroyed externally. This may indicate that an object was not "
                    "properly returned to the pool, or its parent object was destroyed. Please review your object "
                    "management logic to prevent unintended object destruction.",
                    name_));
                continue;
            }
            engine::SceneObject& object = ObjectOf(*entry);
            if (object.activeSelf()) continue;
            object.SetActive(true);
            return entry;
        }
        // An exhausted capped pool is a normal state: callers accept null.
        if (capSize_ && static_cast<std::int64_t>(pooledObjects_.size()) >= maxSize_) return nullptr;
        return AddObjectToPool(true);
    }

private:
    static engine::SceneObject& ObjectOf(Entry& entry) {
        if constexpr (kLendsObjects) return entry;
        else return entry.object();
    }

    // A failed Init has already logged why; the operation then does nothing.
    bool EnsureInited() {
        if (!inited_) Init();
        return inited_;
    }

    // Copies the template (inactive, hooks held back), names it after its
    // index, then gives it the requested state so that its hooks see the name.
    Entry* AddObjectToPool(bool state) {
        if (!EnsureInited()) return nullptr;
        const engine::SceneObject* source = templateObject_.Get();
        if (!source) {  // destroyed after Init
            LogNoTemplate();
            return nullptr;
        }
        engine::Transform* container = objectsContainer_.Get();
        engine::World* world = container ? &container->object().world() : nullptr;
        engine::SceneObject* copy = engine::Instantiate(*source, container, world, false);
        if (!copy) return nullptr;
        copy->SetName(PoolManager::FormatName(name_, static_cast<int>(pooledObjects_.size())));
        Entry* entry = nullptr;
        if constexpr (kLendsObjects) {
            entry = copy;
        } else {
            entry = copy->template GetComponent<Entry>();
            if (!entry) {  // the copy refused the component
                LogNoComponent();
                copy->world().Destroy(copy);
                return nullptr;
            }
        }
        pooledObjects_.emplace_back(entry);
        copy->SetActive(state);
        return entry;
    }

    void LogNoTemplate() const {
        engine::LogError(
            engine::Format("[Pool] Pool initialization failed. There's no attached prefab at pool: {0}.", name_));
    }
    void LogNoComponent() const {
        engine::LogError(engine::Format(
            "[Pool] Pool initialization failed. There's no attached component ({0}) to prefab at pool: {1}.",
            engine::TypeRegistry::Get().NameOf<Entry>(), name_));
    }

    engine::Ref<engine::SceneObject> templateObject_;
    engine::Ref<engine::Transform> objectsContainer_;
    std::string name_;
    bool capSize_ = false;
    int maxSize_ = 10;
    bool inited_ = false;
    std::vector<engine::Ref<Entry>> pooledObjects_;
};

}  // namespace Kestova::detail
