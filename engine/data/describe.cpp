/*
 * Turns a scene object, its transform and its live components into an ordered JSON tree, recursing
 * through live children on request, and prints it as indented text. Field values come from
 * WriteFields, whose json type sorts its keys, so each result is converted before it joins the
 * tree. The tree's own keys appear in the order they are inserted.
 */
#include "engine/data/describe.h"

#include "engine/data/json_fields_internal.h"

namespace engine {

using nlohmann::json;
// Keeps the object's keys in reading order (name first, children last).
using ordered = nlohmann::ordered_json;

namespace {

// Converts by printing and parsing again. Invalid UTF-8 becomes U+FFFD through the replace
// handler; the default handler would throw.
ordered Ordered(const json& value) {
    return ordered::parse(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

ordered Vec3Json(const glm::vec3& v) { return Ordered(json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)})); }

ordered ObjectJson(const SceneObject& object, bool withChildren) {
    ordered out = ordered::object();
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    out["layer"] = object.layer();
    out["tag"] = object.tag();
    const Transform& t = object.transform();
    out["position"] = Vec3Json(t.localPosition());
    out["rotation"] = Vec3Json(t.localEulerAngles());
    out["scale"] = Vec3Json(t.localScale());
    // typeid sees the object's dynamic class through the reference, so a registered transform kind
    // adds its own fields under its key.
    if (const auto* kind = TypeRegistry::Get().FindTransformKind(std::type_index(typeid(t))))
        out[kind->key] = Ordered(WriteFields([&](Fields& f) { const_cast<Transform&>(t).Reflect(f); }));
    ordered components = ordered::array();
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) continue;
        ordered entry = {{"type", c->TypeName()}, {"enabled", c->enabled()}};
        ordered fields = Ordered(WriteFields([&](Fields& f) { c->Reflect(f); }));
        // Fields sit beside "type" and "enabled", so a field with either name would replace that
        // entry.
        for (auto& [key, value] : fields.items()) entry[key] = std::move(value);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    if (withChildren) {
        ordered children = ordered::array();
        for (const Transform* child : t.children())
            if (child->object().IsAlive()) children.push_back(ObjectJson(child->object(), true));
        out["children"] = std::move(children);
    }
    return out;
}

template <class J>
std::string Dump(const J& value) {
    return value.dump(2, ' ', false, J::error_handler_t::replace);
}

}  // namespace

std::string DescribeFields(const std::function<void(Fields&)>& reflect) { return Dump(WriteFields(reflect)); }

std::string DescribeObject(const SceneObject& object, bool withChildren) {
    return Dump(ObjectJson(object, withChildren));
}

}  // namespace engine
