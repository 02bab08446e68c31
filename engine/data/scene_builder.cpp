/*
 * Creates scene objects in a World from JSON entries. Build makes a top-level object and keeps it
 * in roots_; BuildObject fills it in a fixed order: own properties, transform kinds, components,
 * then children by recursion. Component fields are read with this builder as their context, which
 * only queues object references in deferred_. ResolveReferences has to follow once the entries are
 * built and while their JSON is still alive, because a reference may point to an object created
 * later. Problems are logged, and building goes on with what remains.
 */
#include <charconv>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/clone_internal.h"
#include "engine/data/scene_builder_internal.h"

namespace engine {

using nlohmann::json;

void LogAssetProblem(std::string_view label, std::string_view path, std::string_view message, LogLevel level) {
    Log(level, Format("[Assets] {0}: {1}: {2}", label, path.empty() ? std::string_view("/") : path, message));
}

// Splits off a trailing component number: "Arm#2" gives "Arm" and 2. Text without a valid number,
// such as "Arm#x", "Arm#-1" or "Arm#", stays whole with index 0. The last # counts, so "A#1#2"
// gives "A#1" and 2. The resulting path is a view into text and must not outlive it.
void SplitComponentIndex(std::string_view text, std::string_view& path, int& index) {
    path = text;
    index = 0;
    std::size_t hash = text.rfind('#');
    if (hash == std::string_view::npos) return;
    std::string_view digits = text.substr(hash + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The parse has to reach the end, or "2b" would pass as 2. A number too large for int shows up
    // in ec.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0) return;
    path = text.substr(0, hash);
    index = value;
}

namespace {

std::string ComponentLabel(const RefSlot& slot, int index) {
    return index > 0 ? Format("{0} #{1}", slot.KindName(), index) : slot.KindName();
}

}  // namespace

// Points slot at an object inside the template's own hierarchy, not at a copy. A value that is no
// object fails the first test as well, since find returns end() for it. Slashes at the front of
// "path" are dropped, so "/Arm" and "Arm" both count from the template's root.
bool ReadTemplateRef(Assets& assets, const json& value, RefSlot& slot, std::string& error) {
    auto name = value.find("template");
    if (name == value.end() || !name->is_string()) {
        error = "expected a path or {\"template\": \"name\", \"path\": \"Child\"}";
        return false;
    }
    const std::string& templateName = name->get_ref<const std::string&>();
    const SceneObject* root = assets.ReferencedTemplate(templateName, error);
    if (!root) return false;
    std::string_view inside;
    int index = 0;
    if (auto p = value.find("path"); p != value.end()) {
        if (!p->is_string()) {
            error = "\"path\" must be a string";
            return false;
        }
        SplitComponentIndex(p->get_ref<const std::string&>(), inside, index);
    }
    while (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    Transform* found = root->transform().Find(inside);
    if (!found) {
        error = Format("template \"{0}\" has no object at \"{1}\"", templateName, inside);
        return false;
    }
    if (!slot.Set(&found->object(), index)) {
        error = Format("object \"{0}\" of template \"{1}\" has no {2}", found->object().Path(), templateName,
                       ComponentLabel(slot, index));
        return false;
    }
    return true;
}

SceneBuilder::SceneBuilder(Assets& assets, World& world, std::string label, Mode mode)
    : assets_(assets), world_(world), label_(std::move(label)), mode_(mode) {}

void SceneBuilder::Report(const std::string& path, const std::string& message, LogLevel level) {
    if (level == LogLevel::Error) ++errorCount_;
    LogAssetProblem(label_, path, message, level);
}

SceneObject* SceneBuilder::Build(const json& entry, Transform* parent, const std::string& path) {
    // Children go through BuildObject directly, so roots_ holds top-level objects only, which
    // FindByPath relies on for absolute paths.
    SceneObject* object = BuildObject(entry, parent, path);
    if (object) roots_.push_back(object);
    return object;
}

SceneObject* SceneBuilder::BuildObject(const json& entry, Transform* parent, const std::string& path) {
    if (!entry.is_object()) {
        Report(path, "expected an object {\"name\": ..., \"components\": [...]}");
        return nullptr;
    }
    SceneObject* object = nullptr;
    if (auto t = entry.find("template"); t != entry.end()) {
        std::string templatePath = JoinJsonPath(path, "template");
        if (!t->is_string()) {
            Report(templatePath, "expected a template name");
            return nullptr;
        }
        const std::string& name = t->get_ref<const std::string&>();
        // Refused before the lookup, since a template that includes itself would need a finished
        // copy of itself to be built.
        if (assets_.templatesLoading_.count(name)) {
            Report(templatePath, Format("template \"{0}\" includes itself", name));
            return nullptr;
        }
        std::string error;
        const SceneObject* source = assets_.ReferencedTemplate(name, error);
        if (!source) {
            Report(templatePath, error);
            return nullptr;
        }
        // Known before copying so that activating the copy costs no hook.
        std::optional<bool> active;
        // A value that is not a boolean is passed over here and reported when ReadProperties reads
        // the same key.
        if (auto a = entry.find("active"); a != entry.end() && a->is_boolean()) active = a->get<bool>();
        object = CopyHierarchy(*source, parent, world_, active);
        if (!object) return nullptr;
    } else {
        object = world_.CreateObject("Object", parent);
    }
    ReadProperties(entry, *object, path);
    // Derived transform kinds ("rect": {...}) before the children, whose layout hangs on it.
    for (const auto& kind : TypeRegistry::Get().transformKinds()) {
        auto values = entry.find(kind.key);
        if (values == entry.end()) continue;
        std::string keyPath = JoinJsonPath(path, kind.key);
        std::string kindName = TypeRegistry::Get().NameOf(kind.type);
        if (!values->is_object()) {
            Report(keyPath, Format("expected an object of {0} fields", kindName));
            continue;
        }
        Transform& t = kind.use(*object);
        ErrorList errors;
        // There is no context, so object and asset references among these fields are reported as
        // errors. Unlike with a component, an error undoes nothing: the fields that were read well
        // stay set.
        JsonReader reader(*values, errors, nullptr, keyPath);
        t.Reflect(reader);
        for (const FieldError& e : errors) Report(e.path, e.message);
        for (const std::string& key : reader.UnreadKeys())
            Report(JoinJsonPath(keyPath, key), Format("{0} has no such field (ignored)", kindName), LogLevel::Warning);
        t.FieldsChanged();
    }

    if (auto list = entry.find("components"); list != entry.end()) {
        std::string listPath = JoinJsonPath(path, "components");
        if (!list->is_array()) Report(listPath, "expected an array of components");
        else
            for (std::size_t i = 0; i < list->size(); ++i)
                BuildComponent((*list)[i], *object, JoinJsonPath(listPath, i));
    }
    // Children come last, when the parent's transform and components are in place. A child that
    // cannot be built is skipped and its siblings are still tried.
    if (auto list = entry.find("children"); list != entry.end()) {
        std::string listPath = JoinJsonPath(path, "children");
        if (!list->is_array()) Report(listPath, "expected an array of objects");
        else
            for (std::size_t i = 0; i < list->size(); ++i)
                BuildObject((*list)[i], &object->transform(), JoinJsonPath(listPath, i));
    }
    return object;
}

void SceneBuilder::ReadProperties(const json& entry, SceneObject& object, const std::string& path) {
    // Start from the object's own values: a template copy keeps what is not overridden.
    std::string name = object.name();
    bool active = object.activeSelf();
    std::int32_t layer = object.layer();
    std::string tag = object.tag();
    Transform& t = object.transform();
    glm::vec3 position = t.localPosition();
    glm::quat rotation = t.localRotation();
    glm::vec3 scale = t.localScale();

    ErrorList errors;
    // A field that fails to read keeps the value loaded above, so the setters below can run
    // whether or not there were errors.
    JsonReader reader(entry, errors, nullptr, path);
    reader("name", name)("active", active)("layer", layer)("tag", tag);
    reader("position", position)("rotation", rotation)("scale", scale);
    for (const FieldError& e : errors) Report(e.path, e.message);
    // Keys handled by BuildObject are not unknown: the reserved three are passed in, and transform
    // kinds are filtered out below.
    for (const std::string& key : reader.UnreadKeys({"components", "children", "template"}))
        if (!TypeRegistry::Get().FindTransformKind(std::string_view(key)))
            Report(JoinJsonPath(path, key), "unknown object key (ignored)", LogLevel::Warning);

    object.SetName(std::move(name));
    object.SetLayer(layer);
    object.SetTag(std::move(tag));
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    // Components arrive after this, so deactivating runs no hook.
    if (!active) object.SetActive(false);
}

void SceneBuilder::BuildComponent(const json& entry, SceneObject& object, const std::string& path) {
    if (!entry.is_object()) {
        Report(path, "expected a component {\"type\": \"Kind\", ...}");
        return;
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        Report(type == entry.end() ? path : JoinJsonPath(path, "type"), "expected a component kind name in \"type\"");
        return;
    }
    const std::string& kind = type->get_ref<const std::string&>();
    std::unique_ptr<Component> component = TypeRegistry::Get().CreateComponent(kind);
    if (!component) {
        Report(JoinJsonPath(path, "type"), Format("unknown component kind \"{0}\" (not attached)", kind));
        return;
    }
    ErrorList errors;
    std::size_t firstDeferred = deferred_.size();
    // ReadObjectRef runs during Reflect and stores owner_ with each queued reference, as the
    // starting point for relative paths.
    owner_ = &object;
    JsonReader reader(entry, errors, this, path);
    bool enabled = true;
    reader("enabled", enabled);
    component->Reflect(reader);
    owner_ = nullptr;
    // One bad field rejects the whole component, which is destroyed on return. Its queued
    // references have to go too, or they would later be resolved for a component that is gone:
    // with 5 waiting before and 2 added here, entries 5 and 6 are erased.
    if (!errors.empty()) {
        for (const FieldError& e : errors) Report(e.path, Format("{0} ({1} not attached)", e.message, kind));
        deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(firstDeferred), deferred_.end());
        return;
    }
    for (const std::string& key : reader.UnreadKeys({"type"}))
        Report(JoinJsonPath(path, key), Format("{0} has no such field (ignored)", kind), LogLevel::Warning);
    // Set before attaching, so the object receives the component in its final state. The attach
    // moves only the owning pointer; the component keeps its address, so queued references to its
    // fields stay valid.
    component->SetEnabled(enabled);
    object.AttachComponent(std::move(component), false);
}

const Asset* SceneBuilder::FindAsset(std::string_view name, std::string& error) {
    return assets_.ReferencedAsset(name, error);
}

Assets* SceneBuilder::LinkAsset(std::string_view name, std::string& error) { return assets_.LinkTarget(name, error); }

// Reports nothing yet, so a path that leads nowhere does not stop the component from being
// attached. The entry points at value, which ties it to the JSON's lifetime. The slot is cloned
// because the caller's is only borrowed for this call.
void SceneBuilder::ReadObjectRef(const json& value, RefSlot& slot, const std::string& path, ErrorList& errors) {
    // Targets may not exist yet: resolved once the whole file is built.
    deferred_.push_back({slot.Clone(), &value, owner_, path});
}

void SceneBuilder::ResolveReferences() {
    for (Deferred& d : deferred_) Resolve(d);
    deferred_.clear();
}

SceneObject* SceneBuilder::FindByPath(std::string_view path, SceneObject& owner) const {
    if (path.empty() || path.front() != '/') {
        Transform* t = owner.transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    path.remove_prefix(1);
    // A template's absolute path starts below its first root and does not name it: "/Arm/Hand"
    // looks for "Arm/Hand" under that root.
    if (mode_ == Mode::Template) {
        if (roots_.empty()) return nullptr;
        Transform* t = roots_.front()->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    // Otherwise the first part names a root: "/Player/Arm" splits into "Player" and "Arm", and
    // "/Player" leaves rest empty.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* root : roots_) {
        // The first living root of that name settles the search, even when rest is not found under
        // it; later roots with the same name are not tried.
        if (!root->IsAlive() || root->name() != first) continue;
        Transform* t = root->transform().Find(rest);
        return t ? &t->object() : nullptr;
    }
    return nullptr;
}

void SceneBuilder::Resolve(Deferred& d) {
    const json& value = *d.value;
    // JsonReader::ObjectRef lets only objects and non-empty strings through to here. The get_ref
    // below depends on that, as it throws for a value that is no string.
    if (value.is_object()) {
        std::string error;
        if (!ReadTemplateRef(assets_, value, *d.slot, error)) Report(d.path, error);
        return;
    }
    const std::string& text = value.get_ref<const std::string&>();
    std::string_view path;
    int index = 0;
    SplitComponentIndex(text, path, index);
    SceneObject* target = d.owner ? FindByPath(path, *d.owner) : nullptr;
    if (!target) {
        Report(d.path, Format("no object at \"{0}\"", path));
        return;
    }
    if (!d.slot->Set(target, index))
        Report(d.path, Format("object \"{0}\" has no {1}", target->Path(), ComponentLabel(*d.slot, index)));
}

}  // namespace engine
