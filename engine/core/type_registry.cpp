/*
 * Turns authored kind names into new components and assets, and C++ types back into readable
 * names. One registry is built on the first Get(), and its constructor fills it with the engine's
 * kinds; lookups then read maps by name or type. Transform kinds sit in a list searched from the
 * front, by key or by type.
 */
#include "engine/core/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() { RegisterEngineTypes(*this); }

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    auto it = components_.byName.find(name);
    return it == components_.byName.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) const {
    auto it = assets_.byName.find(name);
    return it == assets_.byName.end() ? nullptr : it->second();
}

const TypeRegistry::TransformKind* TypeRegistry::FindTransformKind(std::string_view key) const {
    for (const auto& kind : transformKinds_)
        if (kind.key == key) return &kind;
    return nullptr;
}

const TypeRegistry::TransformKind* TypeRegistry::FindTransformKind(std::type_index type) const {
    for (const auto& kind : transformKinds_)
        if (kind.type == type) return &kind;
    return nullptr;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    auto it = names_.find(type);
    if (it != names_.end()) return it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails; the demangled buffer is malloc'ed,
    // hence the free below.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces: "Kestova::Coin" reads as "Coin" in messages.
    auto colon = name.rfind("::");
    // Template names stay whole: cutting "A::Box<B::C>" at its last "::" would leave "C>".
    if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
