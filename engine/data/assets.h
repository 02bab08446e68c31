#pragma once
// Authored data from JSON files under a root directory (normally the
// project's assets/ folder), named by path without extension ("parts/wheel").
//   data assets   {"asset": "<RegisteredKind>", ...fields}
//   templates     {"template": {object}}       copied with Instantiate
//   scenes        {"scene": [objects, ...]}
// Object form: {"name", "active", "layer", "tag", "position", "rotation"
// (Euler degrees, local), "scale", "components": [{"type": "Kind", "enabled",
// ...fields}], "children": [objects]}; or {"template": "name", ...overrides}
// to place a copy of a template. References between objects are paths from
// the component's object ("." itself, ".." its parent, "Body/Wheel",
// "../Sibling") or from the file's root ("/Root/Child" in a scene, "/Child"
// in a template), with "#N" for the N-th component of the kind;
// {"template": "name", "path": "Child"} points at a template.
//
// Every authoring problem is logged as one line
//   [Assets] <name>.json: <json path>: <message>
// A broken data asset or template yields null (logged once); in scenes and
// templates a broken component is left out and the rest loads.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/data/asset_link.h"

namespace engine {

class Assets {
public:
    // The process-wide instance, rooted at the default root.
    static Assets& Main();
    // Where Main() and Assets() read from; the program sets it at start-up
    // (the asset folder it found), the tests to the checkout's assets/ folder.
    static const std::string& DefaultRoot();
    static void SetDefaultRoot(std::string root);

    explicit Assets(std::string root = DefaultRoot());
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::string& root() const { return root_; }
    // Later loads read from this directory; what is already loaded stays cached.
    void SetRoot(std::string root) { root_ = std::move(root); }

    // The data asset of that name and kind, loaded on first use and shared by
    // pointer for the life of this Assets; null when missing, broken or of
    // another kind.
    template <class T>
    const T* Load(std::string_view name) {
        return static_cast<const T*>(LoadKind(name, typeid(T), [](const Asset* a) {
            return dynamic_cast<const T*>(a) != nullptr;
        }));
    }
    // Any kind; null when missing or broken.
    const Asset* LoadAny(std::string_view name);
    // A data asset from JSON text, owned by the caller and not cached (tools and
    // tests read candidate files this way); its references resolve through this
    // Assets. Null when broken, every problem logged under label.
    std::unique_ptr<Asset> ReadAsset(std::string_view json, std::string_view label);

    // The root of a template, kept in a dormant world owned by this Assets
    // (no hook runs there); copy it with Instantiate. Null when it cannot be loaded.
    const SceneObject* Template(std::string_view name);

    // Unloads the world's scene (BeginSceneLoad), then builds every object of
    // the file, reads all fields, resolves references and awakens each root
    // in file order, so OnCreated sees resolved references. False, with the
    // world left as it was, when the file is missing or not a valid scene file.
    bool LoadScene(std::string_view name, World& world);
    // Adds the scene file's objects under parent (scene root when null)
    // without unloading anything; returns the new roots (awakened).
    std::vector<SceneObject*> AddScene(std::string_view name, World& world, Transform* parent = nullptr);
    // Same from JSON text: an object, an array of objects or {"scene": [...]};
    // label names the text in messages ("<label>: /0/name: ...").
    std::vector<SceneObject*> LoadObjects(std::string_view json, World& world, Transform* parent = nullptr,
                                          std::string_view label = "inline");

    // Template for a reference or an instance entry: null with the reason in
    // error, and a missing file is left for the referencing field to report.
    const SceneObject* ReferencedTemplate(std::string_view name, std::string& error);

    // The dormant world holding the templates, created on first use.
    World& templateWorld();

private:
    struct AssetEntry;
    friend class SceneBuilder;
    friend class AssetReadContext;
    friend struct AssetsDetail;  // file reading and scene building, in assets.cpp
    friend const Asset* FollowAssetLink(Assets&, std::string_view, std::type_index, bool (*)(const Asset*));
    const Asset* LoadKind(std::string_view name, std::type_index kind, bool (*isKind)(const Asset*));
    // For a field linking to an asset (AssetLink): this, when the asset is
    // loaded or its file is there to read later; null with the reason otherwise.
    Assets* LinkTarget(std::string_view name, std::string& error);
    AssetEntry& FindOrLoad(std::string_view name, bool fromReference);
    // For a field naming an asset: the asset (possibly still being read, in a
    // cycle) or null with the reason; a missing file is reported by the field only.
    const Asset* ReferencedAsset(std::string_view name, std::string& error);
    const SceneObject* LoadTemplate(std::string_view name, bool fromReference);
    std::string FilePath(std::string_view name) const;
    struct TemplateEntry {
        const SceneObject* root = nullptr;  // null: missing or broken
        bool missing = false;
        bool missingReported = false;
    };

    std::string root_;
    std::map<std::string, std::unique_ptr<AssetEntry>, std::less<>> assets_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::set<std::string, std::less<>> templatesLoading_;
    std::unique_ptr<World> templateWorld_;
};

}  // namespace engine
