/*
 * Runs objects and components through their lives: hooks are sent when activity changes, Tick
 * drives starts, fixed steps and updates, and destruction is split into marking and freeing.
 * RefreshComponent compares what a component should be with its live_ flag and sends the hook that
 * closes the gap; RefreshSubtree applies this to a whole branch. Destroy marks things dead but
 * leaves them in the lists, so loops in progress keep valid pointers. CollectGarbage removes and
 * frees them once hookDepth_ is back at zero, which is why component hooks are called under a
 * HookScope.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <ctime>

namespace engine {

namespace {
World* g_current = nullptr;
}

// Counts nested hook calls; memory of destroyed things is freed only when no
// hook is on the stack, so a component may destroy itself or others safely.
struct World::HookScope {
    explicit HookScope(World& w) : world(w) { ++world.hookDepth_; }
    ~HookScope() { --world.hookDepth_; }
    World& world;
};

World::World(bool dormant) : dormant_(dormant) {
    if (!dormant_ && !g_current) g_current = this;
}

World::~World() {
    tearingDown_ = true;
    // Everything goes, hooks included, before the systems they may use.
    for (SceneObject* root : Roots()) Destroy(root);
    // CollectGarbage does nothing above depth zero, and here the memory has to go before the
    // systems do.
    hookDepth_ = 0;
    CollectGarbage();
    // These are raw pointers into systems_, so they go first.
    foundSystems_.clear();
    systems_.clear();
    // Cleared last, so hooks run by the teardown can still reach this world through Current() if
    // it was the current one.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

// The numbering is shared by all worlds, so a slot means the same system type in each, and a
// world's foundSystems_ can have null gaps.
std::size_t NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::MakeCurrent() { g_current = this; }

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    // Linked directly, without SetParent: the new object becomes the last child and no
    // re-parenting hook runs.
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_.get());
    }
    // Comes after the link, so the new version also reaches the objects above.
    HierarchyChanged(*object);
    return object;
}

// Builds a separate list, so callers can destroy roots while walking it.
std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (o->IsAlive() && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

int World::RootIndexOf(const SceneObject& root) const {
    int index = 0;
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->transform().parent()) continue;
        if (o.get() == &root) return index;
        ++index;
    }
    return -1;
}

// Leading slashes are dropped, so "/A/B" looks for "B" under a root named "A". When several roots
// share that name, a failed search under one moves on to the next.
SceneObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* root : Roots()) {
        if (root->name() != first) continue;
        if (Transform* t = root->transform().Find(rest)) return &t->object();
    }
    return nullptr;
}

std::size_t World::ObjectCount() const {
    std::size_t n = 0;
    for (const auto& o : objects_)
        if (o->IsAlive()) ++n;
    return n;
}

void World::KeepAcrossScenes(SceneObject* root) {
    if (!root) return;
    // BeginSceneLoad reads persistent_ on roots alone, and a child would go with its parent, so a
    // child is first moved to the scene root.
    if (root->transform().parent()) root->transform().SetParent(nullptr);
    root->persistent_ = true;
}

void World::BeginSceneLoad() {
    // Systems hear of the load while the old scene's objects still exist.
    for (auto& system : systems_) system->SceneUnloading(*this);
    for (SceneObject* root : Roots())
        if (!root->persistent_) Destroy(root);
    time_.timeSinceSceneLoad = 0.0;
    // Frees nothing when the load was asked for inside a hook; the next call at depth zero, such
    // as the one ending Tick, does it then.
    CollectGarbage();
}

void World::RegisterComponent(Component& component) {
    HierarchyChanged(*component.owner_);
    // Appending keeps the lists in creation order. The hooks_ bits choose the phase lists, so Tick
    // does not visit components whose type lacks the hook.
    components_.push_back(&component);
    if (component.hooks_ & ComponentHooks::kFixedStep) fixedSteps_.push_back(&component);
    if (component.hooks_ & ComponentHooks::kUpdate) updates_.push_back(&component);
    if (component.hooks_ & ComponentHooks::kLateUpdate) lateUpdates_.push_back(&component);
}

void World::ObjectParentChanged(SceneObject& object, Transform* oldParent) {
    if (oldParent) HierarchyChanged(oldParent->object());  // lost a child
    HierarchyChanged(object);
    // Rebuilds whether the object was active under its old parent from the activeSelf_ flags. An
    // active object moved from an inactive parent to the scene root gives false here and true now,
    // so its subtree is refreshed; with equal answers no enable or disable hooks are due.
    bool wasActive = object.activeSelf_;
    for (Transform* p = oldParent; p && wasActive; p = p->parent())
        if (!p->object().activeSelf_) wasActive = false;
    if (wasActive != object.activeInHierarchy()) RefreshSubtree(object);
    if (dormant_) return;
    HookScope scope(*this);
    // Index walk over a snapshot-free stack: hooks must not re-parent this subtree.
    std::vector<Transform*>& stack = hierarchyScratch_;
    stack.clear();
    stack.push_back(&object.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& c : t->object().components_)
            if (c->IsAlive() && c->live_) c->OnHierarchyChanged();
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

void World::RefreshComponent(Component& c) {
    HierarchyChanged(*c.owner_);
    if (dormant_ || !c.IsAlive() || c.destroying_) return;
    HookScope scope(*this);
    SceneObject& object = *c.owner_;
    bool objectActive = object.activeInHierarchy() && !object.destroying_;
    // OnCreated waits for the object's first activation but does not look at enabled_, so a
    // disabled component gets it too.
    if (objectActive && !c.created_) {
        c.created_ = true;
        c.OnCreated();
        if (!c.IsAlive() || c.destroying_) return;
        // Read again, because OnCreated may have deactivated or destroyed the object.
        objectActive = object.activeInHierarchy() && !object.destroying_;
    }
    bool want = objectActive && c.enabled_ && c.created_;
    if (want && !c.live_) {
        // Set before the hook, so a refresh started from inside OnEnabled sees the new state and
        // does not send it twice. Disabling below does the same.
        c.live_ = true;
        // startQueued_ stops a component switched off and on again before its start from being
        // queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            starts_.push_back(&c);
        }
        c.OnEnabled();
    } else if (!want && c.live_) {
        c.live_ = false;
        c.OnDisabled();
    }
}

struct World::RefreshScratch {
    std::vector<Ref<Component>> components;
    std::vector<SceneObject*> stack;
    std::vector<SceneObject*> order;
};

void World::RefreshSubtree(SceneObject& root) {
    HierarchyChanged(root);
    if (dormant_) return;
    HookScope scope(*this);
    // Hooks may activate other objects, so each nesting level has its own buffers.
    if (refreshDepth_ == refreshScratch_.size()) refreshScratch_.push_back(std::make_unique<RefreshScratch>());
    // Stays valid when a nested refresh grows refreshScratch_, since the vector holds pointers to
    // the buffers.
    RefreshScratch& scratch = *refreshScratch_[refreshDepth_];
    struct Level {
        World& world;
        RefreshScratch& scratch;
        ~Level() {
            scratch.components.clear();  // drops the handles, keeps the capacity
            scratch.stack.clear();
            scratch.order.clear();
            --world.refreshDepth_;
        }
    } level{*this, scratch};
    ++refreshDepth_;
    // Snapshot: hooks may add or remove objects and components meanwhile.
    auto& components = scratch.components;
    auto& stack = scratch.stack;
    auto& order = scratch.order;
    stack.push_back(&root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& kids = o->transform().children();
        // Pushed in reverse so the first child is popped first: with children A and B, the order
        // is parent, A with its subtree, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    // Handles instead of raw pointers, so a component destroyed by an earlier hook is skipped
    // below.
    for (SceneObject* o : order)
        for (const auto& c : o->components_) components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.Get()) RefreshComponent(*c);
}

void World::Awaken(SceneObject& root) { RefreshSubtree(root); }

void World::SendTriggerEnter2D(Component& target, Collider2D& other) {
    if (dormant_ || !target.live_ || target.destroying_) return;
    HookScope scope(*this);
    target.OnTriggerEnter2D(other);
}

void World::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive() || object->destroying_) return;
    HierarchyChanged(*object);  // while it still hangs under its parents
    HookScope scope(*this);
    DestroySubtree(*object);
    // Read before detaching, as the old parent still needs a new version afterwards.
    Transform* parent = object->transform_->parent();
    object->transform_->DetachFromParent();
    if (parent) HierarchyChanged(parent->object());  // lost a child
    objectsDirty_ = true;
}

void World::DestroySubtree(SceneObject& object) {
    // Parent first: its components see their children still alive in OnDisabled.
    object.destroying_ = true;
    // A copy of the list, because hooks may add components. Two passes follow, so the components
    // are disabled before the first of them gets OnDestroyed.
    std::vector<Ref<Component>> own;
    for (const auto& c : object.components_) own.emplace_back(c.get());
    for (auto& ref : own)
        if (Component* c = ref.Get()) RefreshComponent(*c);  // object is destroying: disables
    for (auto& ref : own)
        if (Component* c = ref.Get()) DestroyComponentNow(*c);
    // Copied as well: a hook that destroys a child detaches it from children_ during the walk.
    std::vector<Transform*> kids = object.transform_->children_;
    for (Transform* child : kids)
        if (child->object().IsAlive() && !child->object().destroying_) DestroySubtree(child->object());
    // Marked last, so the object still counts as alive while its components and children are taken
    // down.
    object.life_->alive = false;
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroying_) return;
    HierarchyChanged(*component->owner_);
    HookScope scope(*this);
    if (component->live_) {
        component->live_ = false;
        component->OnDisabled();
    }
    // If OnDisabled already destroyed this component, the destroying_ check in there returns early
    // and OnDestroyed is not sent again.
    DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    HierarchyChanged(*c.owner_);
    c.destroying_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisabled();
    }
    // A component whose object was never active had no OnCreated, so it gets no OnDestroyed
    // either.
    if (c.created_ && !dormant_) c.OnDestroyed();
    c.life_->alive = false;
    componentsDirty_ = true;
}

void World::CollectGarbage() {
    if (hookDepth_ > 0) return;
    Compact();
    graveyardComponents_.clear();
    graveyardObjects_.clear();
}

void World::Compact() {
    // Raw pointers leave the world's lists here, before CollectGarbage frees what they point to.
    // erase_if keeps the remaining order, and with it the update order.
    if (componentsDirty_) {
        std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
        for (auto* list : {&fixedSteps_, &updates_, &lateUpdates_})
            std::erase_if(*list, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(starts_, [](Component* c) { return !c->IsAlive(); });
        for (auto& o : objects_) {
            auto& list = o->components_;
            for (auto& c : list)
                if (!c->IsAlive()) graveyardComponents_.push_back(std::move(c));
            std::erase_if(list, [](const std::unique_ptr<Component>& c) { return !c; });
        }
        componentsDirty_ = false;
    }
    // Runs after the component pass, which has already moved the dead objects' components to their
    // own graveyard.
    if (objectsDirty_) {
        for (auto& o : objects_)
            if (!o->IsAlive()) graveyardObjects_.push_back(std::move(o));
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
        objectsDirty_ = false;
    }
}

void World::RunPendingStarts() {
    HookScope scope(*this);
    // Index loop: a Start may enable further components, which queue here.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c->IsAlive() || c->started_) continue;
        if (!c->live_) {
            c->startQueued_ = false;  // queued again when next enabled
            continue;
        }
        // Set before the hook, so disabling and enabling the component inside OnStart does not
        // queue a second start.
        c->started_ = true;
        c->startQueued_ = false;
        c->OnStart();
    }
    starts_.clear();
}

void World::BeginDraw() {
    HookScope scope(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginDraw(*this);
}

void World::EndDraw() {
    HookScope scope(*this);
    // The other way round: what a later system drew over is put back first.
    for (std::size_t i = systems_.size(); i-- > 0;) systems_[i]->EndDraw(*this);
}

void World::Tick(float frameSeconds) {
    if (dormant_) return;
    // A long stall counts as at most kMaximumDeltaTime, which limits how many fixed steps must be
    // caught up; a negative length counts as zero.
    float unscaled = std::clamp(frameSeconds, 0.0f, Time::kMaximumDeltaTime);
    float scaled = unscaled * std::max(time_.timeScale, 0.0f);
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    inFrame_ = true;

    RunPendingStarts();

    accumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02, an empty accumulator and a scaled frame of 0.05, two steps run and 0.01
    // is carried over to the next frame. The small tolerance lets a step run when rounding left
    // the sum just short of it.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        ++fixedStepCount_;
        const std::clock_t started = measureFixedSteps_ ? std::clock() : 0;
        {
            HookScope scope(*this);
            // Fixed before the loop, so components added by a hook wait for the next step. The
            // list cannot shrink meanwhile, as compaction needs depth zero, and destroyed
            // components are skipped because live_ is false.
            std::size_t count = fixedSteps_.size();
            for (std::size_t i = 0; i < count; ++i) {
                Component* c = fixedSteps_[i];
                if (c->live_ && c->started_) c->OnFixedStep();
            }
            for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this);
        }
        if (measureFixedSteps_) fixedStepSeconds_ += static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
        time_.inFixedStep = false;
        // Components enabled during this step get OnStart before the next step or the updates.
        RunPendingStarts();
    }

    // During the steps deltaTime held the fixed length; updates see the scaled frame length, which
    // is 0 when timeScale is 0.
    time_.deltaTime = scaled;
    time_.time += scaled;
    time_.timeSinceSceneLoad += scaled;
    {
        HookScope scope(*this);
        std::size_t count = updates_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = updates_[i];
            if (c->live_ && c->started_) c->OnUpdate();
        }
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(*this);
        count = lateUpdates_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = lateUpdates_[i];
            if (c->live_ && c->started_) c->OnLateUpdate();
        }
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate(*this);
    }
    ++time_.frameCount;
    inFrame_ = false;
    // Outside the scopes above, so depth is back at zero and this frame's destroyed objects can be
    // freed.
    CollectGarbage();
}

}  // namespace engine
