#pragma once
// Reflection of authored fields. A component (or asset, or record) lists its
// fields once:
//     void Reflect(engine::Fields& f) override { f("speed", speed)("target", target); }
// and every visitor -- JSON reader and writer, the cloner, the save store --
// walks that one list. Supported field kinds: bool, 32/64-bit integers,
// float, double, std::string, glm vec2/vec3/vec4/quat, Color, enums (by name
// when EnumNames<E> is specialised), Ref<T> to objects, transforms or
// components, const T* to assets, AssetLink<T> (an asset read when first
// followed), std::vector of any of these, AnimationCurve, and nested records
// (any type with a member Reflect(Fields&)).
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/data/asset_link.h"

namespace engine {

// Names of an enumeration's values for authored files. Specialise with
//   template <> struct engine::EnumNames<Kestova::Item> {
//       static constexpr std::pair<Kestova::Item, const char*> values[] = {{Kestova::Item::None, "None"}, ...};
//   };
// Unspecialised enums are read and written as integers.
template <class E>
struct EnumNames;

struct EnumEntry {
    std::int64_t value;
    const char* name;
};

class Fields;

struct EnumSlot {
    virtual ~EnumSlot() = default;
    virtual std::int64_t Get() const = 0;
    virtual void Set(std::int64_t value) = 0;
    virtual std::span<const EnumEntry> Names() const = 0;  // empty: integers only
    virtual std::string KindName() const = 0;
};

// A reference to a scene object, its transform or one of its components.
struct RefSlot {
    virtual ~RefSlot() = default;
    // The object the reference points at (null when empty or destroyed).
    virtual SceneObject* Target() const = 0;
    // For component references: which of the target's components of this kind
    // (0 = first); lets a copy point at the matching component.
    virtual int ComponentIndex() const = 0;
    // Points at the object (or its index-th component of the kind); false and
    // unchanged when the object has no such component.
    virtual bool Set(SceneObject* object, int componentIndex = 0) = 0;
    virtual void Clear() = 0;
    virtual std::string KindName() const = 0;
    virtual std::unique_ptr<RefSlot> Clone() const = 0;  // for deferred resolution
};

struct AssetSlot {
    virtual ~AssetSlot() = default;
    virtual const Asset* Get() const = 0;  // follows a link (AssetLink) that is still pending
    virtual bool Set(const Asset* asset) = 0;  // false when the asset is of another kind
    virtual void Clear() = 0;
    virtual std::string KindName() const = 0;
    // An AssetLink's slot takes the name, to be read when first followed.
    virtual bool TakesLinks() const { return false; }
    virtual void Link(Assets& assets, std::string_view name) {}
};

// Elements are visited as unnamed fields: the visitor sees name == nullptr.
struct ListSlot {
    virtual ~ListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(Fields& fields, std::size_t index) = 0;
};

struct RecordSlot {
    virtual ~RecordSlot() = default;
    virtual void Visit(Fields& fields) = 0;
};

template <class T>
concept Reflectable = requires(T& t, Fields& f) { t.Reflect(f); };

class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    Fields& operator()(const char* name, T& value) {
        Visit(name, value);
        return *this;
    }
    // A number (or each coordinate of a vector) that must lie in [lo, hi]:
    //     f("segments", segments, 3, 256)("linearDrag", linearDrag, 0.0f, 1e6f)
    // Readers refuse an authored value outside the range with an error naming
    // the field; values handed to libraries (physics, mesh counts) are bounded here.
    template <class T, class L>
    Fields& operator()(const char* name, T& value, L lo, L hi) {
        Visit(name, value);
        if constexpr (std::is_arithmetic_v<T>) {
            const double one = static_cast<double>(value);
            Bounds(name, std::span<const double>(&one, 1), static_cast<double>(lo), static_cast<double>(hi));
        } else {
            static_assert(std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>,
                          "bounds apply to numbers and vec2/vec3");
            double values[T::length()];
            for (int i = 0; i < T::length(); ++i) values[i] = value[i];
            Bounds(name, std::span<const double>(values), static_cast<double>(lo), static_cast<double>(hi));
        }
        return *this;
    }

    // One handler per field kind; name is null for list elements.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, std::int32_t& v) = 0;
    virtual void Value(const char* name, std::int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, glm::vec2& v) = 0;
    virtual void Value(const char* name, glm::vec3& v) = 0;
    virtual void Value(const char* name, glm::vec4& v) = 0;
    virtual void Value(const char* name, glm::quat& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Value(const char* name, AnimationCurve& v) = 0;
    virtual void Enum(const char* name, EnumSlot& slot) = 0;
    virtual void ObjectRef(const char* name, RefSlot& slot) = 0;
    virtual void AssetRef(const char* name, AssetSlot& slot) = 0;
    virtual void List(const char* name, ListSlot& slot) = 0;
    virtual void Record(const char* name, RecordSlot& slot) = 0;
    // After a bounded field was visited: its value(s) and the range. Only readers care.
    virtual void Bounds(const char* name, std::span<const double> values, double lo, double hi) {}

private:
    template <class T>
    void Visit(const char* name, T& value);
};

// ---- slot implementations -------------------------------------------------

namespace detail {

template <class E>
concept HasEnumNames = requires { EnumNames<E>::values; };

template <class E>
struct EnumSlotImpl final : EnumSlot {
    explicit EnumSlotImpl(E& v) : value(v) {}
    E& value;
    std::int64_t Get() const override { return static_cast<std::int64_t>(value); }
    void Set(std::int64_t v) override { value = static_cast<E>(v); }
    std::span<const EnumEntry> Names() const override {
        if constexpr (HasEnumNames<E>) {
            static const std::vector<EnumEntry> table = [] {
                std::vector<EnumEntry> t;
                for (const auto& [v, n] : EnumNames<E>::values) t.push_back({static_cast<std::int64_t>(v), n});
                return t;
            }();
            return table;
        } else {
            return {};
        }
    }
    std::string KindName() const override { return TypeRegistry::Get().NameOf<E>(); }
};

template <class T>
SceneObject* RefTargetObject(T* target) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return target;
    else return &target->object();
}

template <class T>
struct RefSlotImpl final : RefSlot {
    explicit RefSlotImpl(Ref<T>& r) : ref(r) {}
    Ref<T>& ref;
    SceneObject* Target() const override { return RefTargetObject(ref.Get()); }
    int ComponentIndex() const override {
        if constexpr (std::is_base_of_v<Component, T>) {
            T* target = ref.Get();
            if (!target) return 0;
            int index = 0;
            for (const auto& c : target->object().components()) {
                if (c.get() == target) return index;
                if (c->IsAlive() && dynamic_cast<T*>(c.get())) ++index;
            }
        }
        return 0;
    }
    bool Set(SceneObject* object, int componentIndex) override {
        if (!object) {
            ref.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            ref = object;
            return true;
        } else if constexpr (std::is_base_of_v<Transform, T>) {
            T* t = dynamic_cast<T*>(&object->transform());
            if (!t) return false;
            ref = t;
            return true;
        } else {
            int index = 0;
            for (const auto& c : object->components()) {
                if (!c->IsAlive()) continue;
                if (T* t = dynamic_cast<T*>(c.get())) {
                    if (index == componentIndex) {
                        ref = t;
                        return true;
                    }
                    ++index;
                }
            }
            return false;
        }
    }
    void Clear() override { ref.Reset(); }
    std::string KindName() const override { return TypeRegistry::Get().NameOf<T>(); }
    std::unique_ptr<RefSlot> Clone() const override { return std::make_unique<RefSlotImpl<T>>(ref); }
};

template <class T>
struct AssetSlotImpl final : AssetSlot {
    explicit AssetSlotImpl(const T*& p) : ptr(p) {}
    const T*& ptr;
    const Asset* Get() const override { return ptr; }
    bool Set(const Asset* asset) override {
        if (!asset) {
            ptr = nullptr;
            return true;
        }
        const T* typed = dynamic_cast<const T*>(asset);
        if (!typed) return false;
        ptr = typed;
        return true;
    }
    void Clear() override { ptr = nullptr; }
    std::string KindName() const override { return TypeRegistry::Get().NameOf<T>(); }
};

template <class T>
struct AssetLinkSlotImpl final : AssetSlot {
    explicit AssetLinkSlotImpl(AssetLink<T>& l) : link(l) {}
    AssetLink<T>& link;
    const Asset* Get() const override { return link.Get(); }
    bool Set(const Asset* asset) override {
        const T* typed = dynamic_cast<const T*>(asset);
        if (asset && !typed) return false;
        link = typed;
        return true;
    }
    void Clear() override { link = AssetLink<T>(); }
    std::string KindName() const override { return TypeRegistry::Get().NameOf<T>(); }
    bool TakesLinks() const override { return true; }
    void Link(Assets& assets, std::string_view name) override { link.Link(assets, name); }
};

template <class T>
struct ListSlotImpl final : ListSlot {
    explicit ListSlotImpl(std::vector<T>& v) : list(v) {}
    std::vector<T>& list;
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t size) override { list.resize(size); }
    void VisitElement(Fields& fields, std::size_t index) override { fields(nullptr, list[index]); }
};

// std::vector<bool> hands out proxies; go through a temporary.
template <>
struct ListSlotImpl<bool> final : ListSlot {
    explicit ListSlotImpl(std::vector<bool>& v) : list(v) {}
    std::vector<bool>& list;
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t size) override { list.resize(size); }
    void VisitElement(Fields& fields, std::size_t index) override {
        bool value = list[index];
        fields(nullptr, value);
        list[index] = value;
    }
};

template <class T>
struct RecordSlotImpl final : RecordSlot {
    explicit RecordSlotImpl(T& r) : record(r) {}
    T& record;
    void Visit(Fields& fields) override { record.Reflect(fields); }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsAssetLink : std::false_type {};
template <class T>
struct IsAssetLink<AssetLink<T>> : std::true_type {
    using Kind = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace detail

template <class T>
void Fields::Visit(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                  std::is_same_v<T, glm::quat> || std::is_same_v<T, Color> || std::is_same_v<T, AnimationCurve>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        detail::EnumSlotImpl<T> slot(value);
        Enum(name, slot);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotImpl<std::remove_pointer_t<decltype(value.Get())>> slot(value);
        ObjectRef(name, slot);
    } else if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>> &&
                         std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        detail::AssetSlotImpl<std::remove_cv_t<std::remove_pointer_t<T>>> slot(value);
        AssetRef(name, slot);
    } else if constexpr (detail::IsAssetLink<T>::value) {
        detail::AssetLinkSlotImpl<typename detail::IsAssetLink<T>::Kind> slot(value);
        AssetRef(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListSlotImpl<typename detail::IsVector<T>::Element> slot(value);
        List(name, slot);
    } else if constexpr (Reflectable<T>) {
        detail::RecordSlotImpl<T> slot(value);
        Record(name, slot);
    } else {
        static_assert(sizeof(T) == 0, "this field kind cannot be reflected");
    }
}

}  // namespace engine
