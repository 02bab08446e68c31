#pragma once
// Names of the component and asset kinds that authored files may mention.
// Registration is explicit: the engine registers its own kinds when the
// registry is first used; the game calls its registration function at start.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    void AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(components_, typeid(T), std::move(name), [] {
            auto component = std::unique_ptr<Component>(new T());
            component->SetHooks(ComponentHooks::Of<T>());
            return component;
        });
    }
    template <class T>
    void AddAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        Add(assets_, typeid(T), std::move(name), [] { return std::unique_ptr<Asset>(new T()); });
    }

    // A derived transform kind whose authored values sit under an object key
    // in scenes and templates ("rect": {...}); copies keep the kind.
    struct TransformKind {
        std::type_index type;
        std::string key;
        Transform& (*use)(SceneObject& object);  // swaps the kind in (SceneObject::UseTransform)
    };
    template <class T>
    void AddTransform(std::string name, std::string key) {
        static_assert(std::is_base_of_v<Transform, T>);
        names_[typeid(T)] = std::move(name);
        transformKinds_.push_back({typeid(T), std::move(key), [](SceneObject& o) -> Transform& {
                                       return o.UseTransform<T>();
                                   }});
    }
    // Null when no kind uses the key / the type is the plain Transform or unregistered.
    const TransformKind* FindTransformKind(std::string_view key) const;
    const TransformKind* FindTransformKind(std::type_index type) const;
    const std::vector<TransformKind>& transformKinds() const { return transformKinds_; }

    // Null when the name is not registered.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    std::unique_ptr<Asset> CreateAsset(std::string_view name) const;
    bool HasComponent(std::string_view name) const { return components_.byName.count(std::string(name)) != 0; }
    bool HasAsset(std::string_view name) const { return assets_.byName.count(std::string(name)) != 0; }

    // Registered name of the kind; unregistered kinds give their C++ name.
    std::string NameOf(std::type_index type) const;
    template <class T>
    std::string NameOf() const {
        return NameOf(typeid(T));
    }

private:
    TypeRegistry();
    template <class Base>
    struct Table {
        std::map<std::string, std::function<std::unique_ptr<Base>()>, std::less<>> byName;
    };
    template <class Base, class F>
    void Add(Table<Base>& table, std::type_index type, std::string name, F factory) {
        names_[type] = name;
        table.byName[std::move(name)] = factory;
    }

    Table<Component> components_;
    Table<Asset> assets_;
    std::map<std::type_index, std::string> names_;
    std::vector<TransformKind> transformKinds_;
};

// Engine kinds (physics, rendering, interface components...): each module
// registers its own, and the list of modules is engine/engine_modules.cpp.
// Called once by the registry itself.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
