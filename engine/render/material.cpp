/*
 * Serializes materials and stores their named shader values in three separate lists, for floats,
 * colours and vectors. Setters and getters share one lookup by name: a set overwrites the match or
 * appends a new entry, and a get falls back to the caller's value. The setters are const because
 * the lists are mutable, so a change reaches everyone sharing the material.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

void MaterialFloat::Reflect(Fields& f) { f("name", name)("value", value); }
void MaterialColor::Reflect(Fields& f) { f("name", name)("value", value); }
void MaterialVector::Reflect(Fields& f) { f("name", name)("value", value); }

void Material::Reflect(Fields& f) {
    f("color", color)("texture", texture)("lit", lit)("blend", blend)("tiling", tiling)("offset", offset);
    f("shader", shader)("floats", floats_)("colors", colors_)("vectors", vectors_);
}

const Material& Material::Default() {
    // Built once, on the first call, and shared by all callers, so a named value set on it is seen
    // by each of them.
    static const Material material = [] {
        Material m;
        m.SetAssetName("default");
        return m;
    }();
    return material;
}

namespace {
// Returns a pointer into the list, or null; a later append may move the entries, so it must not be
// kept. The search is linear and the first match wins if authored data repeats a name.
template <class List>
auto* FindNamed(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

void Material::SetFloat(std::string_view name, float value) const {
    if (auto* e = FindNamed(floats_, name)) e->value = value;
    else floats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto* e = FindNamed(floats_, name);
    return e ? e->value : fallback;
}

// Tells a stored value from a fallback, which GetFloat alone cannot do when the two are equal.
bool Material::HasFloat(std::string_view name) const { return FindNamed(floats_, name) != nullptr; }

// Colours and vectors do not see each other: after SetColor("_Tint", ...), GetVector("_Tint")
// still returns its fallback.
void Material::SetColor(std::string_view name, const Color& value) const {
    if (auto* e = FindNamed(colors_, name)) e->value = value;
    else colors_.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    const auto* e = FindNamed(colors_, name);
    return e ? e->value : fallback;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) const {
    if (auto* e = FindNamed(vectors_, name)) e->value = value;
    else vectors_.push_back({std::string(name), value});
}

glm::vec4 Material::GetVector(std::string_view name, const glm::vec4& fallback) const {
    const auto* e = FindNamed(vectors_, name);
    return e ? e->value : fallback;
}

void Material::SetFloat(std::int32_t id, float value) const {
    const std::string& name = Shader::PropertyName(id);
    // An empty name marks an id without a property; skipping it keeps a nameless entry out of the
    // list.
    if (!name.empty()) SetFloat(std::string_view(name), value);
}

void Material::SetVector(std::int32_t id, const glm::vec4& value) const {
    const std::string& name = Shader::PropertyName(id);
    if (!name.empty()) SetVector(std::string_view(name), value);
}

}  // namespace engine
