#pragma once
// Readable JSON of authored fields and of whole objects, for logs, debugging
// and bug reports. References print as scene paths ("/Root/Child#1"), assets
// by name. Not meant to be read back: scenes and templates are authored files.
#include <functional>
#include <string>

#include "engine/data/fields.h"

namespace engine {

std::string DescribeFields(const std::function<void(Fields&)>& reflect);
// Reflect is non-const by design; describing only reads.
template <Reflectable T>
std::string DescribeFields(const T& value) {
    return DescribeFields([&](Fields& f) { const_cast<T&>(value).Reflect(f); });
}

// Name, active flag, layer, tag, local placement (rotation as Euler degrees),
// every live component with its fields, and the children unless withChildren is false.
std::string DescribeObject(const SceneObject& object, bool withChildren = true);

}  // namespace engine
