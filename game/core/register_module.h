#pragma once
// The marker of every init-module class: its display path, whether it is a
// core module and its order (core modules 999, 900, 800 and 0 run the save
// store before anything that reads saved records). Registration is explicit,
// from RegisterGameTypes, so the list is complete before any module runs:
//     InitModuleRegistry::Register<HapticInitModule>({"Haptic", false, 0});
#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace Kestova {

struct RegisterModuleAttribute {
    std::string Path;
    bool Core = false;
    std::int32_t Order = 0;

    RegisterModuleAttribute(std::string path, bool core, std::int32_t order)
        : Path(std::move(path)), Core(core), Order(order) {}
};

class InitModuleRegistry {
public:
    InitModuleRegistry() = delete;

    template <class T>
    static void Register(RegisterModuleAttribute attribute) {
        Entries().insert_or_assign(std::type_index(typeid(T)), std::move(attribute));
    }
    // The marker of exactly that class; null when it was never registered.
    static const RegisterModuleAttribute* Find(std::type_index type) {
        auto it = Entries().find(type);
        return it == Entries().end() ? nullptr : &it->second;
    }
    // Every marker, highest order first (paths break ties).
    static std::vector<const RegisterModuleAttribute*> ByOrder();

private:
    static std::map<std::type_index, RegisterModuleAttribute>& Entries() {
        static std::map<std::type_index, RegisterModuleAttribute> entries;
        return entries;
    }
};

}  // namespace Kestova
