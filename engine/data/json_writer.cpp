/*
 * Builds a JSON tree from field visits, using names and shapes that the JSON reader accepts. Put
 * adds a value to the container current_ points at, under a key or, for a null name, at the end.
 * List and Record aim current_ at a local container, visit the contents, restore it and hand the
 * result to the parent. Non-finite numbers are written as null, and the paths of the values
 * holding them are collected in nonFinite_.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/data/json_fields_internal.h"

namespace engine {

using nlohmann::json;

json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no infinities
    // The shortest text that reads back as the same float, parsed as a double:
    // 0.1f prints as 0.1, not 0.10000000149011612.
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
#else
    // libc++ (the browser build) has no floating-point to_chars: the fewest
    // significant digits that read back as the same float, as to_chars gives.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
#endif
    double d = std::strtod(buffer, nullptr);
    // Below 1e15 the cast cannot overflow. Negative zero stays a double, because an integer would
    // lose its sign.
    if (std::abs(d) < 1e15 && std::trunc(d) == d && !std::signbit(d))
        return static_cast<std::int64_t>(d);  // 2 rather than 2.0
    return d;
}

// ---- WriteContext defaults ------------------------------------------------------

json WriteContext::WriteObjectRef(const RefSlot& slot) {
    SceneObject* target = slot.Target();
    if (!target) return nullptr;
    std::string path = "/" + target->Path();
    // Index 0 is left out, as SplitComponentIndex reads a missing suffix as 0. If Path() gives
    // "Root/Arm" and the index is 2, the result is "/Root/Arm#2".
    if (int index = slot.ComponentIndex(); index > 0) path += "#" + std::to_string(index);
    return path;
}

json WriteContext::WriteAsset(const Asset* asset) {
    // An unnamed asset has nothing a reader could look it up by, so it is written as null, like no
    // asset.
    if (!asset || asset->assetName().empty()) return nullptr;
    return asset->assetName();
}

// ---- JsonWriter ---------------------------------------------------------------

namespace {
// Shared by the writers built without a context, so the constructor never leaves context_ null and
// the reference methods call it unchecked.
WriteContext g_defaultWriteContext;
}

JsonWriter::JsonWriter(WriteContext* context)
    : current_(&root_), context_(context ? context : &g_defaultWriteContext) {}

std::string JsonWriter::NextPath(const char* name) const {
    return name ? JoinJsonPath(path_, name) : JoinJsonPath(path_, current_->size());
}

void JsonWriter::Put(const char* name, json value) {
    if (name) (*current_)[name] = std::move(value);
    else current_->push_back(std::move(value));
}

void JsonWriter::PutNumbers(const char* name, json value, bool finite) {
    // A vector or curve is listed once under its own path, however many of its numbers are not
    // finite. The path must be taken before Put, which changes the size that NextPath uses.
    if (!finite) nonFinite_.push_back(NextPath(name));
    Put(name, std::move(value));
}

namespace {
bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
}  // namespace

void JsonWriter::Value(const char* name, bool& v) { Put(name, v); }
void JsonWriter::Value(const char* name, std::int32_t& v) { Put(name, v); }
void JsonWriter::Value(const char* name, std::int64_t& v) { Put(name, v); }
void JsonWriter::Value(const char* name, float& v) { PutNumbers(name, FloatJson(v), std::isfinite(v)); }
void JsonWriter::Value(const char* name, double& v) {
    PutNumbers(name, std::isfinite(v) ? json(v) : json(nullptr), std::isfinite(v));
}
void JsonWriter::Value(const char* name, std::string& v) { Put(name, v); }
void JsonWriter::Value(const char* name, glm::vec2& v) {
    PutNumbers(name, json::array({FloatJson(v.x), FloatJson(v.y)}), Finite({v.x, v.y}));
}
void JsonWriter::Value(const char* name, glm::vec3& v) {
    PutNumbers(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}), Finite({v.x, v.y, v.z}));
}
void JsonWriter::Value(const char* name, glm::vec4& v) {
    PutNumbers(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}),
               Finite({v.x, v.y, v.z, v.w}));
}
void JsonWriter::Value(const char* name, glm::quat& v) {
    // The order x, y, z, w matches what the reader expects of a four-number rotation.
    PutNumbers(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}),
               Finite({v.x, v.y, v.z, v.w}));
}
void JsonWriter::Value(const char* name, Color& v) {
    PutNumbers(name, json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}),
               Finite({v.r, v.g, v.b, v.a}));
}

void JsonWriter::Value(const char* name, AnimationCurve& v) {
    json keys = json::array();
    bool finite = true;
    for (const Keyframe& k : v.keys) {
        keys.push_back({FloatJson(k.time), FloatJson(k.value), FloatJson(k.inTangent), FloatJson(k.outTangent)});
        finite = finite && Finite({k.time, k.value, k.inTangent, k.outTangent});
    }
    // In nlohmann::json a braced pair that starts with a string makes an object, so this yields
    // {"keys": [...]}.
    PutNumbers(name, json{{"keys", std::move(keys)}}, finite);
}

void JsonWriter::Enum(const char* name, EnumSlot& slot) {
    std::int64_t value = slot.Get();
    // The first entry wins when two names share a value. A value without a name is written as its
    // integer.
    for (const EnumEntry& e : slot.Names())
        if (e.value == value) {
            Put(name, e.name);
            return;
        }
    Put(name, value);
}

void JsonWriter::ObjectRef(const char* name, RefSlot& slot) { Put(name, context_->WriteObjectRef(slot)); }

void JsonWriter::AssetRef(const char* name, AssetSlot& slot) { Put(name, context_->WriteAsset(slot.Get())); }

void JsonWriter::List(const char* name, ListSlot& slot) {
    // Made an array up front, so an empty list is written as [] and not as null.
    json list = json::array();
    json* saved = current_;
    // NextPath has to run while current_ is still the parent, since an unnamed list takes its
    // index from the parent's size. Record follows the same order.
    std::string savedPath = std::exchange(path_, NextPath(name));
    current_ = &list;
    for (std::size_t i = 0; i < slot.Size(); ++i) slot.VisitElement(*this, i);
    current_ = saved;
    path_ = std::move(savedPath);
    Put(name, std::move(list));
}

void JsonWriter::Record(const char* name, RecordSlot& slot) {
    json record = json::object();
    json* saved = current_;
    std::string savedPath = std::exchange(path_, NextPath(name));
    current_ = &record;
    slot.Visit(*this);
    current_ = saved;
    path_ = std::move(savedPath);
    Put(name, std::move(record));
}

}  // namespace engine
