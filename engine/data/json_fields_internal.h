#pragma once
// JSON reading and writing of reflected fields (engine-only: the game never
// includes nlohmann-json). Used by the asset and scene loaders, the save store
// and debug printing. Any type with a member Reflect(Fields&) works:
//
//     engine::ErrorList errors;
//     engine::ReadFields(json, record, errors);          // false when errors were added
//     nlohmann::json out = engine::WriteFields(record);
//
// JSON forms: vec2/3/4 as [x, y(, z, w)]; Color as [r, g, b(, a)] or
// "#RRGGBB(AA)"; quat as Euler degrees [x, y, z] or [x, y, z, w]; curves as
// {"keys": [[time, value, inTangent, outTangent], ...]}; enums by name or
// integer; lists as arrays; records as objects; assets by name or null;
// object references through a ReadContext (scene paths).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"

namespace engine {

// One authoring problem: where in the JSON (a JSON pointer such as
// "/components/2/points/3/x") and what is wrong.
struct FieldError {
    std::string path;
    std::string message;
};
using ErrorList = std::vector<FieldError>;

// Appends "/name" with JSON-pointer escaping ('~' → "~0", '/' → "~1").
std::string JoinJsonPath(std::string_view base, std::string_view name);
std::string JoinJsonPath(std::string_view base, std::size_t index);

// Parses JSON text; false with error set when it is not valid JSON. A number
// too large for a double (1e400), which the parser refuses without saying
// where, is reported at its JSON path: {"/points/3/x", "number 1e400 is out of
// range"}; other errors keep the parser's own message (line and column) with
// an empty path. Never throws.
struct JsonTextError {
    std::string path;
    std::string message;
};
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error);

// Resolves what plain JSON cannot: asset names and object references.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The asset of that name, or null with a message in error (missing file,
    // broken asset...). Kind checks are done by the reader.
    virtual const Asset* FindAsset(std::string_view name, std::string& error);
    // Where a link to that asset will read it when followed (AssetLink), or
    // null with a message in error (a missing file, links not possible here).
    virtual Assets* LinkAsset(std::string_view name, std::string& error);
    // A non-empty reference value (string or object); may resolve at once or
    // keep slot.Clone() to resolve once every object exists. Errors go to errors.
    virtual void ReadObjectRef(const nlohmann::json& value, RefSlot& slot, const std::string& path, ErrorList& errors);
};

// Reads fields from a JSON object; missing keys keep their current values,
// a field with a wrong value keeps its value and adds one error. Never throws.
class JsonReader final : public Fields {
public:
    // path is the JSON pointer of object within its file ("" for the top).
    JsonReader(const nlohmann::json& object, ErrorList& errors, ReadContext* context = nullptr, std::string path = {});

    // Keys of the top-level object that no field asked for, excluding the
    // reserved ones (e.g. "type", "enabled"); run after the visit, for typo warnings.
    std::vector<std::string> UnreadKeys(std::initializer_list<std::string_view> reserved = {}) const;

    void Value(const char* name, bool& v) override;
    void Value(const char* name, std::int32_t& v) override;
    void Value(const char* name, std::int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, glm::vec2& v) override;
    void Value(const char* name, glm::vec3& v) override;
    void Value(const char* name, glm::vec4& v) override;
    void Value(const char* name, glm::quat& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, AnimationCurve& v) override;
    void Enum(const char* name, EnumSlot& slot) override;
    void ObjectRef(const char* name, RefSlot& slot) override;
    void AssetRef(const char* name, AssetSlot& slot) override;
    void List(const char* name, ListSlot& slot) override;
    void Record(const char* name, RecordSlot& slot) override;
    void Bounds(const char* name, std::span<const double> values, double lo, double hi) override;

private:
    // The JSON value of the field (null pointer when the key is absent) and its path.
    const nlohmann::json* Find(const char* name, std::string& path);
    void Fail(const std::string& path, std::string message);
    template <int N>
    bool ReadNumbers(const nlohmann::json& node, const std::string& path, float* out, const char* what);

    const nlohmann::json* object_;  // current object for named fields (may be a non-object: reported once)
    std::string objectPath_;
    const nlohmann::json* element_ = nullptr;  // current list element for unnamed fields
    std::string elementPath_;
    ErrorList& errors_;
    ReadContext* context_;
    std::vector<std::string> topKeys_;
    int depth_ = 0;
};

// How references and assets are written; the default writes absolute scene
// paths ("/Root/Child", with "#N" for the N-th component of a kind) and asset names.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual nlohmann::json WriteObjectRef(const RefSlot& slot);
    virtual nlohmann::json WriteAsset(const Asset* asset);
};

// Writes every field into a JSON object (floats in their shortest exact form,
// quaternions as [x, y, z, w] so they read back unchanged).
class JsonWriter final : public Fields {
public:
    explicit JsonWriter(WriteContext* context = nullptr);
    nlohmann::json& result() { return root_; }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, std::int32_t& v) override;
    void Value(const char* name, std::int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, glm::vec2& v) override;
    void Value(const char* name, glm::vec3& v) override;
    void Value(const char* name, glm::vec4& v) override;
    void Value(const char* name, glm::quat& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, AnimationCurve& v) override;
    void Enum(const char* name, EnumSlot& slot) override;
    void ObjectRef(const char* name, RefSlot& slot) override;
    void AssetRef(const char* name, AssetSlot& slot) override;
    void List(const char* name, ListSlot& slot) override;
    void Record(const char* name, RecordSlot& slot) override;

private:
    // The JSON pointer the next value goes to.
    std::string NextPath(const char* name) const;
    void Put(const char* name, nlohmann::json value);
    // Puts a value made of numbers; finite false marks it as holding one JSON
    // cannot carry (NaN, infinity), written as null and listed in nonFinite().
    void PutNumbers(const char* name, nlohmann::json value, bool finite);

    nlohmann::json root_ = nlohmann::json::object();
    nlohmann::json* current_;  // object (named fields) or array (list elements)
    std::string path_;         // JSON pointer of current_
    std::vector<std::string> nonFinite_;
    WriteContext* context_;

public:
    // JSON pointers of the values that held NaN or an infinity, in field order.
    const std::vector<std::string>& nonFinite() const { return nonFinite_; }
};

// A float as the shortest decimal that reads back to the same float (null
// for NaN and infinities, which JSON cannot hold).
nlohmann::json FloatJson(float value);

// ---- convenience ----------------------------------------------------------

// True when no error was added.
bool ReadFields(const nlohmann::json& object, const std::function<void(Fields&)>& reflect, ErrorList& errors,
                ReadContext* context = nullptr, std::string path = {});
template <Reflectable T>
bool ReadFields(const nlohmann::json& object, T& value, ErrorList& errors, ReadContext* context = nullptr,
                std::string path = {}) {
    return ReadFields(object, [&](Fields& f) { value.Reflect(f); }, errors, context, std::move(path));
}

// nonFinite, when given, receives the JSON pointers of values that held NaN
// or an infinity (written as null): a caller that stores the JSON must not
// keep them.
nlohmann::json WriteFields(const std::function<void(Fields&)>& reflect, WriteContext* context = nullptr,
                           std::vector<std::string>* nonFinite = nullptr);
// Reflect is non-const by design (one list for reading and writing); the writer only reads.
template <Reflectable T>
nlohmann::json WriteFields(const T& value, WriteContext* context = nullptr) {
    return WriteFields([&](Fields& f) { const_cast<T&>(value).Reflect(f); }, context);
}

// "path: message" lines, one per error, for logs.
std::string DescribeErrors(const ErrorList& errors);

}  // namespace engine
