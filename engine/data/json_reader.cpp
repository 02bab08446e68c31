/*
 * Turns a parsed JSON object into C++ field values and collects each mismatch as a path and a
 * message instead of stopping at the first. Reads go through Find, which picks a named key of the
 * current object or, for a null name, the current list element. The value handlers then check the
 * shape and assign on success only, so a missing or malformed field keeps what it held. List and
 * Record move the current position while a slot visits its contents, then put it back. References
 * are handed to the optional ReadContext.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/data/json_fields_internal.h"

namespace engine {

using nlohmann::json;

namespace {

// The offending value as it would read in the file, for messages.
std::string Found(const json& node) {
    if (node.is_array()) return "an array";
    if (node.is_object()) return "an object";
    // Scalars are dumped as JSON, so a string keeps its quotes. The replace handler substitutes
    // invalid UTF-8, where the default handler would throw in the middle of reporting an error.
    std::string text = node.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Writes out only on success, so a caller may pass its own field directly. Both lo and hi are
// inclusive.
bool ReadInteger(const json& node, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& error) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for them
    // too, so this test has to come first. Only hi is compared, since the callers here pass a
    // negative lo. Comparing as unsigned keeps 2^63 from wrapping to a negative number.
    if (node.is_number_unsigned()) {
        auto u = node.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            error = Format("integer {0} out of range", node.dump());
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (node.is_number_integer()) {
        auto i = node.get<std::int64_t>();
        if (i < lo || i > hi) {
            error = Format("integer {0} out of range", node.dump());
            return false;
        }
        out = i;
        return true;
    }
    if (node.is_number_float()) {
        // 3.0 is fine; 2.5 is not.
        double d = node.get<double>();
        // The largest int64 has no exact double: it rounds to 2^63, and adding 1 leaves it there.
        // The strict comparison therefore refuses 2^63 itself, which the cast could not hold. For
        // int32 the exclusive limit is 2147483648.
        if (std::floor(d) == d && d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0) {
            out = static_cast<std::int64_t>(d);
            return true;
        }
    }
    error = "expected an integer, got " + Found(node);
    return false;
}

// A JSON number as a float; false with error when it lies beyond the
// float range (it would turn into an infinity).
bool ReadFloat(const json& node, float& out, std::string& error) {
    double d = node.get<double>();
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with values such as 1e39.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        error = Format("number {0} is out of range for a 32-bit float", node.dump());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts # followed by six or eight hex digits of either case and leaves out untouched on
// failure. "#FF8000" gives 1, 128/255 (about 0.502) and 0, while alpha keeps its initial 1.
bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

// ---- ReadContext defaults ---------------------------------------------------

const Asset* ReadContext::FindAsset(std::string_view name, std::string& error) {
    error = "assets cannot be referenced here";
    return nullptr;
}

Assets* ReadContext::LinkAsset(std::string_view name, std::string& error) {
    error = "assets cannot be referenced here";
    return nullptr;
}

void ReadContext::ReadObjectRef(const json& value, RefSlot& slot, const std::string& path, ErrorList& errors) {
    errors.push_back({path, "object references cannot be resolved here"});
}

// ---- JsonReader ---------------------------------------------------------------

JsonReader::JsonReader(const json& object, ErrorList& errors, ReadContext* context, std::string path)
    : object_(&object), objectPath_(std::move(path)), errors_(errors), context_(context) {
    // A wrong root is recorded, but the reader stays usable: Find returns null for any named key,
    // so the fields keep their values and add no further errors.
    if (!object.is_object()) Fail(objectPath_, "expected an object, got " + Found(object));
}

// Lists the keys that were neither asked for through Find nor reserved. Call it after the fields
// have been read, because topKeys_ fills up during reading. It covers the outermost object only,
// so unknown keys inside nested records are not listed.
std::vector<std::string> JsonReader::UnreadKeys(std::initializer_list<std::string_view> reserved) const {
    std::vector<std::string> unread;
    if (!object_->is_object()) return unread;
    for (const auto& [key, value] : object_->items()) {
        bool known = false;
        for (std::string_view r : reserved) known = known || r == key;
        for (const auto& k : topKeys_) known = known || k == key;
        if (!known) unread.push_back(key);
    }
    return unread;
}

// A null result means there is nothing to read, and callers then leave the field alone without an
// error. The path is meaningful only with a non-null result.
const json* JsonReader::Find(const char* name, std::string& path) {
    if (!name) {
        path = elementPath_;
        return element_;
    }
    // Recorded even when the key is absent, and only at the outermost level. Otherwise a nested
    // field called "size" would hide an unknown "size" at the top.
    if (depth_ == 0) topKeys_.emplace_back(name);
    if (!object_->is_object()) return nullptr;
    auto it = object_->find(name);
    if (it == object_->end()) return nullptr;
    path = JoinJsonPath(objectPath_, name);
    return &*it;
}

void JsonReader::Fail(const std::string& path, std::string message) { errors_.push_back({path, std::move(message)}); }

// Reads exactly N numbers or reports one error: a wrong shape at path itself, a bad element at its
// own index. On failure out may be partly filled, so callers pass a scratch array and copy from it
// only after success.
template <int N>
bool JsonReader::ReadNumbers(const json& node, const std::string& path, float* out, const char* what) {
    if (!node.is_array()) {
        Fail(path, Format("expected {0}, got {1}", what, Found(node)));
        return false;
    }
    if (node.size() != N) {
        Fail(path, Format("expected {0}, got {1} values", what, node.size()));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        const json& e = node[static_cast<std::size_t>(i)];
        std::string error = e.is_number() ? std::string() : "expected a number, got " + Found(e);
        if (error.empty() && ReadFloat(e, out[i], error)) continue;
        Fail(JoinJsonPath(path, static_cast<std::size_t>(i)), error);
        return false;
    }
    return true;
}

// The scalar overloads share this pattern: without a node v stays as it was, and a node of the
// wrong kind adds an error and also leaves v alone. Nothing is coerced, so 1 or "true" is no
// boolean.
void JsonReader::Value(const char* name, bool& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (node->is_boolean()) v = node->get<bool>();
    else Fail(path, "expected true or false, got " + Found(*node));
}

void JsonReader::Value(const char* name, std::int32_t& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    std::int64_t value = 0;
    std::string error;
    // The 64-bit temporary lets the range check come before the narrowing: 3000000000 is reported,
    // not wrapped.
    if (ReadInteger(*node, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), value,
                    error))
        v = static_cast<std::int32_t>(value);
    else
        Fail(path, error);
}

void JsonReader::Value(const char* name, std::int64_t& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    std::string error;
    if (!ReadInteger(*node, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), v,
                     error))
        Fail(path, error);
}

void JsonReader::Value(const char* name, float& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    std::string error;
    // The kind is checked first because ReadFloat converts the node without testing it.
    if (!node->is_number()) Fail(path, "expected a number, got " + Found(*node));
    else if (!ReadFloat(*node, v, error)) Fail(path, error);
}

void JsonReader::Value(const char* name, double& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (node->is_number()) v = node->get<double>();
    else Fail(path, "expected a number, got " + Found(*node));
}

void JsonReader::Value(const char* name, std::string& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (node->is_string()) v = node->get<std::string>();
    else Fail(path, "expected a string, got " + Found(*node));
}

void JsonReader::Value(const char* name, glm::vec2& v) {
    std::string path;
    const json* node = Find(name, path);
    float f[2];
    if (node && ReadNumbers<2>(*node, path, f, "[x, y]")) v = {f[0], f[1]};
}

void JsonReader::Value(const char* name, glm::vec3& v) {
    std::string path;
    const json* node = Find(name, path);
    float f[3];
    if (node && ReadNumbers<3>(*node, path, f, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void JsonReader::Value(const char* name, glm::vec4& v) {
    std::string path;
    const json* node = Find(name, path);
    float f[4];
    if (node && ReadNumbers<4>(*node, path, f, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonReader::Value(const char* name, glm::quat& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    float f[4];
    if (node->is_array() && node->size() == 4) {
        if (!ReadNumbers<4>(*node, path, f, "[x, y, z, w]")) return;
        // The file order is x, y, z, w, while this constructor takes w first.
        glm::quat q(f[3], f[0], f[1], f[2]);
        float length = glm::length(q);
        if (length < 1e-6f) {
            Fail(path, "quaternion of zero length");
            return;
        }
        // Leave unit quaternions bit-exact so written values read back unchanged.
        v = std::abs(length - 1.0f) > 1e-5f ? q / length : q;
    } else if (ReadNumbers<3>(*node, path, f, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) {
        // Whatever is not an array of four reaches this branch, a string or an array of five
        // included, so its error message has to name both accepted forms.
        v = QuatFromEuler({f[0], f[1], f[2]});
    }
}

void JsonReader::Value(const char* name, Color& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    const char* what = "a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a]";
    if (node->is_string()) {
        if (!ParseHexColor(node->get<std::string>(), v))
            Fail(path, Format("expected {0}, got {1}", what, Found(*node)));
        return;
    }
    // Three numbers mean an opaque colour. Array channels are neither scaled nor clamped, so a
    // value above 1 passes, whereas hex pairs are divided by 255.
    float f[4] = {1, 1, 1, 1};
    if (node->is_array() && node->size() == 3) {
        if (ReadNumbers<3>(*node, path, f, what)) v = Color(f[0], f[1], f[2], 1.0f);
    } else if (ReadNumbers<4>(*node, path, f, what)) {
        v = Color(f[0], f[1], f[2], f[3]);
    }
}

void JsonReader::Value(const char* name, AnimationCurve& v) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (!node->is_object()) {
        Fail(path, "expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}, got " + Found(*node));
        return;
    }
    // Keys are gathered in a local curve, so one bad key drops the whole new curve and v keeps its
    // old one. An object without "keys" is no error: it replaces v with a default-constructed
    // curve.
    AnimationCurve curve;
    auto keys = node->find("keys");
    if (keys != node->end()) {
        std::string keysPath = JoinJsonPath(path, "keys");
        if (!keys->is_array()) {
            Fail(keysPath, "expected an array of keys, got " + Found(*keys));
            return;
        }
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const json& key = (*keys)[i];
            std::string keyPath = JoinJsonPath(keysPath, i);
            // Zeroed again for each key, so the two-number form gets zero tangents: [0.5, 1]
            // becomes {0.5, 1, 0, 0}. Keys stay in file order and are not sorted here.
            float f[4] = {0, 0, 0, 0};
            const char* what = "[time, value] or [time, value, inTangent, outTangent]";
            if (key.is_array() && key.size() == 2) {
                if (!ReadNumbers<2>(key, keyPath, f, what)) return;
            } else if (!ReadNumbers<4>(key, keyPath, f, what)) {
                return;
            }
            curve.keys.push_back({f[0], f[1], f[2], f[3]});
        }
    }
    v = std::move(curve);
}

// Checks values that have already been read and changes none of them; only the first one outside
// lo to hi is reported. With {0.5, 2} and limits 0 to 1, the error lands on index 1 and says 2 is
// out of range.
void JsonReader::Bounds(const char* name, std::span<const double> values, double lo, double hi) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;  // the default stands
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (v >= lo && v <= hi) continue;
        const std::string where = values.size() > 1 ? JoinJsonPath(path, i) : path;
        // Whole numbers read as written: 2147483647, not 2.14748e+09.
        auto text = [](double x) {
            return std::abs(x) < 1e15 && x == std::floor(x) ? std::to_string(static_cast<long long>(x))
                                                              : Format("{0}", x);
        };
        Fail(where, Format("{0} is out of range (expected {1} to {2})", text(v), text(lo), text(hi)));
        return;
    }
}

void JsonReader::Enum(const char* name, EnumSlot& slot) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    auto names = slot.Names();
    // A string has to match a name exactly, case included, and the first match wins. An empty name
    // table marks a kind that takes integers only, hence the separate message.
    if (node->is_string()) {
        std::string text = node->get<std::string>();
        for (const EnumEntry& e : names)
            if (text == e.name) {
                slot.Set(e.value);
                return;
            }
        std::string expected;
        for (const EnumEntry& e : names) expected += (expected.empty() ? "" : ", ") + std::string(e.name);
        if (names.empty())
            Fail(path, Format("{0} values are integers, got \"{1}\"", slot.KindName(), text));
        else
            Fail(path, Format("unknown {0} \"{1}\" (expected one of {2})", slot.KindName(), text, expected));
        return;
    }
    std::int64_t value = 0;
    std::string error;
    // 2.0 counts as 2. When ReadInteger refuses, as it does for 2.5, its own text is dropped and
    // the last Fail describes the value instead.
    if (node->is_number() && ReadInteger(*node, std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max(), value, error)) {
        // A named kind takes only its own values: anything else is no value of it at all.
        const bool known = names.empty() || std::any_of(names.begin(), names.end(),
                                                        [&](const EnumEntry& e) { return e.value == value; });
        if (known) {
            slot.Set(value);
            return;
        }
        std::string expected;
        for (const EnumEntry& e : names)
            expected += (expected.empty() ? "" : ", ") + std::to_string(e.value) + " (" + e.name + ")";
        Fail(path, Format("{0} is no {1} (expected one of {2})", value, slot.KindName(), expected));
        return;
    }
    Fail(path, Format("expected a {0} name or integer, got {1}", slot.KindName(), Found(*node)));
}

void JsonReader::ObjectRef(const char* name, RefSlot& slot) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    // Null and "" both mean no target and clear the slot, unlike an absent key, which leaves it as
    // it was.
    if (node->is_null() || (node->is_string() && node->get_ref<const std::string&>().empty())) {
        slot.Clear();
        return;
    }
    if (!node->is_string() && !node->is_object()) {
        Fail(path, "expected a reference path or null, got " + Found(*node));
        return;
    }
    // The context receives the same error list, so problems it finds at once join those of this
    // reader.
    if (context_) context_->ReadObjectRef(*node, slot, path, errors_);
    else Fail(path, "object references cannot be resolved here");
}

void JsonReader::AssetRef(const char* name, AssetSlot& slot) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (node->is_null() || (node->is_string() && node->get_ref<const std::string&>().empty())) {
        slot.Clear();
        return;
    }
    if (!node->is_string()) {
        Fail(path, Format("expected a {0} asset name or null, got {1}", slot.KindName(), Found(*node)));
        return;
    }
    const std::string& assetName = node->get_ref<const std::string&>();
    std::string error = "assets cannot be referenced here";
    if (slot.TakesLinks()) {
        // Read when first followed; only its file is looked for now.
        if (Assets* from = context_ ? context_->LinkAsset(assetName, error) : nullptr) slot.Link(*from, assetName);
        else Fail(path, error);
        return;
    }
    const Asset* asset = context_ ? context_->FindAsset(assetName, error) : nullptr;
    if (!asset) {
        Fail(path, error);
        return;
    }
    // Set can refuse an asset that was found, so a successful lookup does not yet mean the field
    // is filled.
    if (!slot.Set(asset))
        Fail(path, Format("asset \"{0}\" is a {1}, not a {2}", assetName, TypeRegistry::Get().NameOf(typeid(*asset)),
                          slot.KindName()));
}

void JsonReader::List(const char* name, ListSlot& slot) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (!node->is_array()) {
        Fail(path, "expected an array, got " + Found(*node));
        return;
    }
    // Lists can nest, so the outer position is saved. Otherwise an inner list would leave element_
    // and elementPath_ on its own last entry.
    const json* savedElement = element_;
    std::string savedPath = std::move(elementPath_);
    // Sized before the visits so that each index exists. An element that fails to read adds its
    // error and the loop carries on with the next.
    slot.Resize(node->size());
    for (std::size_t i = 0; i < node->size(); ++i) {
        element_ = &(*node)[i];
        elementPath_ = JoinJsonPath(path, i);
        slot.VisitElement(*this, i);
    }
    element_ = savedElement;
    elementPath_ = std::move(savedPath);
}

void JsonReader::Record(const char* name, RecordSlot& slot) {
    std::string path;
    const json* node = Find(name, path);
    if (!node) return;
    if (!node->is_object()) {
        Fail(path, "expected an object, got " + Found(*node));
        return;
    }
    // Named lookups now go to the nested object, and the raised depth keeps its keys out of
    // topKeys_. Object, path and depth must all be restored, or the fields that follow would be
    // looked up in the wrong place.
    const json* savedObject = object_;
    std::string savedPath = std::move(objectPath_);
    object_ = node;
    objectPath_ = path;
    ++depth_;
    slot.Visit(*this);
    --depth_;
    object_ = savedObject;
    objectPath_ = std::move(savedPath);
}

}  // namespace engine
