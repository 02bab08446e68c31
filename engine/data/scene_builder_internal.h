#pragma once
// Builds object hierarchies of one scene or template file: objects and
// components first (field values read at once), references resolved once
// every object of the file exists. Runs no hook; the caller awakens the roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/json_fields_internal.h"

namespace engine {

class SceneBuilder final : public ReadContext {
public:
    enum class Mode {
        Scene,     // "/Root/Child" names a root of the file
        Template,  // "/" is the single root, "/Child" its child
    };
    // label names the file in messages ("levels/one.json").
    SceneBuilder(Assets& assets, World& world, std::string label, Mode mode);

    // Builds one top-level entry under parent; null when the entry is unusable (logged).
    SceneObject* Build(const nlohmann::json& entry, Transform* parent, const std::string& path);
    // Call once after the last Build.
    void ResolveReferences();
    // Top-level objects built, in file order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t errorCount() const { return errorCount_; }

    const Asset* FindAsset(std::string_view name, std::string& error) override;
    Assets* LinkAsset(std::string_view name, std::string& error) override;
    void ReadObjectRef(const nlohmann::json& value, RefSlot& slot, const std::string& path, ErrorList& errors) override;

private:
    struct Deferred {
        std::unique_ptr<RefSlot> slot;
        const nlohmann::json* value;  // inside the document being built, alive until ResolveReferences
        SceneObject* owner;
        std::string path;
    };
    SceneObject* BuildObject(const nlohmann::json& entry, Transform* parent, const std::string& path);
    void ReadProperties(const nlohmann::json& entry, SceneObject& object, const std::string& path);
    void BuildComponent(const nlohmann::json& entry, SceneObject& object, const std::string& path);
    void Resolve(Deferred& d);
    SceneObject* FindByPath(std::string_view path, SceneObject& owner) const;
    void Report(const std::string& path, const std::string& message, LogLevel level = LogLevel::Error);

    Assets& assets_;
    World& world_;
    std::string label_;
    Mode mode_;
    std::vector<SceneObject*> roots_;
    std::vector<Deferred> deferred_;
    SceneObject* owner_ = nullptr;  // object of the component whose fields are being read
    std::size_t errorCount_ = 0;
};

// Splits "Body/Wheel#2" into the path and the component index (0 without suffix).
void SplitComponentIndex(std::string_view text, std::string_view& path, int& index);
// {"template": "name", "path": "Child#1"}: points slot at the template's root
// or the object at path inside it; false with a message otherwise.
bool ReadTemplateRef(Assets& assets, const nlohmann::json& value, RefSlot& slot, std::string& error);
// "[Assets] <label>: <path>: <message>" ("/" for the whole file).
void LogAssetProblem(std::string_view label, std::string_view path, std::string_view message,
                     LogLevel level = LogLevel::Error);

}  // namespace engine
