// Cloning: the source's fields are recorded on a tape in visiting order
// (list sizes included) and the tape is replayed into the copy, which resizes
// lists before visiting their elements. Replaying rather than visiting both
// sides together keeps Reflect a one-object function, and a Reflect that
// branches on an earlier field sees the copied value.
#include <algorithm>
#include <variant>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/clone_internal.h"
#include "engine/data/fields.h"

namespace engine {

namespace {

// A reference as recorded: the source's own target, not yet mapped to the copy. A null target
// means an unset reference and carries index 0.
struct RefCell {
    SceneObject* target;
    int componentIndex;
};
// A type of its own so that an enum and a plain 64-bit integer are told apart on the tape, and a
// mix-up between the two fails the replay.
struct EnumCell {
    std::int64_t value;
};
// Stands before the cells of its elements: a list of three floats is recorded as ListCell{3}
// followed by three float cells.
struct ListCell {
    std::size_t size;
};
using Cell = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, glm::vec2, glm::vec3,
                          glm::vec4, glm::quat, Color, AnimationCurve, EnumCell, RefCell, const Asset*, ListCell>;

// Appends one cell per value and leaves the source unchanged, although Fields passes references
// that can be written. Field names are dropped, so replay relies on order and type alone.
class Recorder final : public Fields {
public:
    explicit Recorder(std::vector<Cell>& tape) : tape_(tape) {}

    void Value(const char*, bool& v) override { tape_.emplace_back(v); }
    void Value(const char*, std::int32_t& v) override { tape_.emplace_back(v); }
    void Value(const char*, std::int64_t& v) override { tape_.emplace_back(v); }
    void Value(const char*, float& v) override { tape_.emplace_back(v); }
    void Value(const char*, double& v) override { tape_.emplace_back(v); }
    void Value(const char*, std::string& v) override { tape_.emplace_back(v); }
    void Value(const char*, glm::vec2& v) override { tape_.emplace_back(v); }
    void Value(const char*, glm::vec3& v) override { tape_.emplace_back(v); }
    void Value(const char*, glm::vec4& v) override { tape_.emplace_back(v); }
    void Value(const char*, glm::quat& v) override { tape_.emplace_back(v); }
    void Value(const char*, Color& v) override { tape_.emplace_back(v); }
    void Value(const char*, AnimationCurve& v) override { tape_.emplace_back(v); }
    void Enum(const char*, EnumSlot& slot) override { tape_.emplace_back(EnumCell{slot.Get()}); }
    void ObjectRef(const char*, RefSlot& slot) override {
        SceneObject* target = slot.Target();
        tape_.emplace_back(RefCell{target, target ? slot.ComponentIndex() : 0});
    }
    void AssetRef(const char*, AssetSlot& slot) override { tape_.emplace_back(slot.Get()); }
    void List(const char*, ListSlot& slot) override {
        std::size_t size = slot.Size();
        tape_.emplace_back(ListCell{size});
        for (std::size_t i = 0; i < size; ++i) slot.VisitElement(*this, i);
    }
    // A record adds no cell of its own; its fields lie inline. Player::Record must do the same or
    // the two would fall out of step.
    void Record(const char*, RecordSlot& slot) override { slot.Visit(*this); }

private:
    std::vector<Cell>& tape_;
};

// Source object → its copy, sorted by source for lookups.
using ObjectMap = std::vector<std::pair<const SceneObject*, SceneObject*>>;

// The map must be sorted by source. lower_bound gives the first key not below the source, so the
// equality test is what tells a hit from a neighbour. Null means the object lies outside the
// copied hierarchy.
SceneObject* Mapped(const ObjectMap& map, const SceneObject* source) {
    auto it = std::lower_bound(map.begin(), map.end(), source,
                               [](const auto& entry, const SceneObject* key) { return entry.first < key; });
    return it != map.end() && it->first == source ? it->second : nullptr;
}

// Replays a tape once, in the order it was recorded. Values are moved out of the cells, so a tape
// cannot be replayed a second time. The tape and the map are held by reference and must outlive
// the player.
class Player final : public Fields {
public:
    Player(std::vector<Cell>& tape, const ObjectMap& map) : tape_(tape), map_(map) {}
    bool failed() const { return failed_; }

    void Value(const char*, bool& v) override { Take(v); }
    void Value(const char*, std::int32_t& v) override { Take(v); }
    void Value(const char*, std::int64_t& v) override { Take(v); }
    void Value(const char*, float& v) override { Take(v); }
    void Value(const char*, double& v) override { Take(v); }
    void Value(const char*, std::string& v) override { Take(v); }
    void Value(const char*, glm::vec2& v) override { Take(v); }
    void Value(const char*, glm::vec3& v) override { Take(v); }
    void Value(const char*, glm::vec4& v) override { Take(v); }
    void Value(const char*, glm::quat& v) override { Take(v); }
    void Value(const char*, Color& v) override { Take(v); }
    void Value(const char*, AnimationCurve& v) override { Take(v); }
    void Enum(const char*, EnumSlot& slot) override {
        if (auto* cell = Next<EnumCell>()) slot.Set(cell->value);
    }
    void ObjectRef(const char*, RefSlot& slot) override {
        auto* cell = Next<RefCell>();
        if (!cell) return;
        if (!cell->target) {
            // An unset reference is copied too, overwriting whatever the new component started
            // with.
            slot.Clear();
            return;
        }
        // Inside the copied hierarchy: the matching object of the copy;
        // outside: the same target as the source.
        SceneObject* copy = Mapped(map_, cell->target);
        // A target the slot refuses leaves the reference empty rather than at its former value.
        if (!slot.Set(copy ? copy : cell->target, cell->componentIndex)) slot.Clear();
    }
    void AssetRef(const char*, AssetSlot& slot) override {
        if (auto* cell = Next<const Asset*>()) slot.Set(*cell);
    }
    void List(const char*, ListSlot& slot) override {
        auto* cell = Next<ListCell>();
        if (!cell) return;
        // Comes before the visits so that each recorded element has a place: a copy that starts
        // with one element and meets ListCell{3} grows to three first.
        slot.Resize(cell->size);
        for (std::size_t i = 0; i < cell->size && !failed_; ++i) slot.VisitElement(*this, i);
    }
    void Record(const char*, RecordSlot& slot) override { slot.Visit(*this); }

private:
    template <class T>
    T* Next() {
        // Failure is permanent. After one mismatch the cells no longer line up with the fields, so
        // the remaining fields keep their values instead of taking someone else's.
        if (failed_ || position_ >= tape_.size()) {
            failed_ = true;
            return nullptr;
        }
        // get_if gives null when the cell holds another type, for example a bool field meeting a
        // float cell.
        T* cell = std::get_if<T>(&tape_[position_++]);
        if (!cell) failed_ = true;  // the copy visits other fields than the source did
        return cell;
    }
    template <class T>
    void Take(T& v) {
        if (T* cell = Next<T>()) v = std::move(*cell);
    }

    std::vector<Cell>& tape_;
    const ObjectMap& map_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// A component pair noted while the hierarchy is built and filled in afterwards by CopyWith.
struct Pending {
    Component* source;
    Component* copy;
};

// Scratch kept between copies (pools make hundreds at level load); a copy
// made from inside another's Reflect would find it busy and use its own.
struct Scratch {
    ObjectMap map;
    std::vector<Pending> components;
    std::vector<Cell> tape;
    bool busy = false;
};

// Copies one object and then its children, parent first, without component fields: a field may
// refer to an object that has not been copied yet. Only the root's active state can be overridden;
// children keep their own.
SceneObject* CopyObject(const SceneObject& source, Transform* parent, World& world, Scratch& s, bool active) {
    SceneObject* copy = world.CreateObject(source.name(), parent);
    copy->SetLayer(source.layer());
    if (source.tag() != copy->tag()) copy->SetTag(source.tag());
    Transform& from = source.transform();
    // A derived transform kind (rect transform) is swapped in first and keeps its own values.
    const auto* kind = TypeRegistry::Get().FindTransformKind(std::type_index(typeid(from)));
    Transform& to = kind ? kind->use(*copy) : copy->transform();
    // Local values are taken, so an object one unit from its old parent ends up one unit from the
    // new one.
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    if (kind) {
        // Only a derived transform has further fields, and they are replayed with the same tape
        // scheme. FieldsChanged follows once all of them are in place.
        s.tape.clear();
        Recorder recorder(s.tape);
        from.Reflect(recorder);
        const ObjectMap none;  // transform values hold no references
        Player player(s.tape, none);
        to.Reflect(player);
        to.FieldsChanged();
    }
    // Deactivated before any component arrives, so the change runs no hook.
    if (!active) copy->SetActive(false);
    // Appended in visiting order; CopyWith sorts the map once the whole tree is in it.
    s.map.emplace_back(&source, copy);

    for (const auto& c : source.components()) {
        if (!c->IsAlive()) continue;
        std::string kind = c->TypeName();
        // Made afresh from its registered name, so nothing reaches the copy except the enabled
        // flag and what Reflect visits.
        std::unique_ptr<Component> made = TypeRegistry::Get().CreateComponent(kind);
        if (!made) {
            LogError(Format("[Instantiate] {0}: component {1} is not a registered kind; not copied", source.Path(),
                            kind));
            continue;
        }
        made->SetEnabled(c->enabled());
        Component* attached = copy->AttachComponent(std::move(made), false);
        s.components.push_back({c.get(), attached});
    }
    // The parent is the transform obtained above, after any swap to a derived kind. Destroyed
    // children are left out.
    for (const Transform* child : from.children())
        if (child->object().IsAlive()) CopyObject(child->object(), &to, world, s, child->object().activeSelf());
    return copy;
}

SceneObject* CopyWith(const SceneObject& source, Transform* parent, World& world, Scratch& s, bool active) {
    // Clearing keeps the capacity, which is what makes the shared scratch worth keeping.
    s.map.clear();
    s.components.clear();
    SceneObject* root = CopyObject(source, parent, world, s, active);
    // Mapped searches by halves, so the sort must come after the last object is added and before
    // the first replay.
    std::sort(s.map.begin(), s.map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Every object and component of the copy exists now: references can be re-pointed.
    for (const Pending& p : s.components) {
        // Each component gets a tape of its own, so a mismatch in one does not spoil the next.
        s.tape.clear();
        Recorder recorder(s.tape);
        p.source->Reflect(recorder);
        Player player(s.tape, s.map);
        p.copy->Reflect(player);
        if (player.failed())
            LogError(Format("[Instantiate] {0}: {1} reflects different fields on the copy; some were not copied",
                            source.Path(), p.copy->TypeName()));
    }
    return root;
}

}  // namespace

// Copies without awakening; Instantiate does that afterwards. The source may live in another
// world, as templates do, but a parent must belong to the target world. Without rootActive the
// root keeps the source's own active flag.
SceneObject* CopyHierarchy(const SceneObject& source, Transform* parent, World& world, std::optional<bool> rootActive) {
    if (!source.IsAlive()) {
        LogError(Format("[Instantiate] {0}: the source was destroyed", source.name()));
        return nullptr;
    }
    if (parent && &parent->object().world() != &world) {
        LogError(Format("[Instantiate] {0}: the parent {1} belongs to another world", source.Path(),
                        parent->object().Path()));
        return nullptr;
    }
    bool active = rootActive.value_or(source.activeSelf());
    static Scratch shared;
    // A nested copy on the shared scratch would clear the map and tape the outer one is still
    // replaying.
    if (shared.busy) {
        Scratch own;
        return CopyWith(source, parent, world, own, active);
    }
    shared.busy = true;
    SceneObject* copy = CopyWith(source, parent, world, shared, active);
    shared.busy = false;
    return copy;
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent, World* world) {
    // An explicit world wins, then the parent's, then the current one. An explicit world that
    // differs from the parent's is refused by CopyHierarchy.
    if (!world) world = parent ? &parent->object().world() : World::Current();
    if (!world) {
        LogError(Format("[Instantiate] {0}: there is no world to copy into", source.name()));
        return nullptr;
    }
    SceneObject* copy = CopyHierarchy(source, parent, *world);
    // Runs after all fields and references are in place, so hooks see a finished copy.
    if (copy) world->Awaken(*copy);
    return copy;
}

}  // namespace engine
