/*
 * Turns names and JSON text into cached data assets, cached templates and live scene objects. A
 * data asset or template is looked up in its cache first; on a miss the name is checked, the file
 * parsed and the outcome stored even when it failed. Data assets are filled through Reflect,
 * during which AssetReadContext calls back into the same Assets, so one load can nest others.
 * Templates and scenes go through SceneBuilder, which builds the objects before references are
 * resolved; only scene objects are awakened afterwards. Scene files are parsed again on each load.
 */
#include "engine/data/assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder_internal.h"

namespace engine {

using nlohmann::json;

// Outcome of one load. A pointer is handed out while ok or loading is set; with both false the
// entry stands for a failure that is remembered.
struct Assets::AssetEntry {
    std::unique_ptr<Asset> asset;  // kept even when broken: a cycle may already point at it
    bool ok = false;
    bool loading = false;
    // The file could not be opened. missingReported stays false while only referencing fields have
    // complained, so the first direct load still logs it.
    bool missing = false;
    bool missingReported = false;
    // Kinds this asset was wrongly asked for; each is logged once.
    std::set<std::type_index> wrongKindReported;
};


// Answers asset names and template references inside data assets.
class AssetReadContext final : public ReadContext {
public:
    explicit AssetReadContext(Assets& assets) : assets_(assets) {}
    const Asset* FindAsset(std::string_view name, std::string& error) override {
        // May load the named asset on the spot, inside the Reflect of the asset that names it.
        return assets_.ReferencedAsset(name, error);
    }
    // Unlike FindAsset this does not parse an unread file, so a long list of links costs one
    // existence check per name.
    Assets* LinkAsset(std::string_view name, std::string& error) override { return assets_.LinkTarget(name, error); }
    void ReadObjectRef(const json& value, RefSlot& slot, const std::string& path, ErrorList& errors) override {
        if (!value.is_object()) {
            errors.push_back({path, "a data asset can only point at templates: {\"template\": \"name\"}"});
            return;
        }
        std::string error;
        if (!ReadTemplateRef(assets_, value, slot, error)) errors.push_back({path, error});
    }

private:
    Assets& assets_;
};

namespace {

// Names come from authored files and options: a name is a path inside the
// assets folder, so "..", an absolute path or a backslash would read files
// elsewhere on the device.
bool IsInsideName(std::string_view name) {
    // An embedded NUL is refused because a file call taking a C string would end the path there.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "parts/" the first part ends at 5,
    // start becomes 6, which equals the size, and the empty part there is refused. For
    // "parts/wheel" start goes 0, 6, 12 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Logs the refusal of a name that leaves the folder; true when the name is fine.
bool CheckInsideName(std::string_view name) {
    if (IsInsideName(name)) return true;
    LogAssetProblem(std::string(name) + ".json", "/",
                    "an asset name is a path inside the assets folder, without \"..\", \".\" or empty parts and "
                    "not absolute (refused)");
    return false;
}

}  // namespace

struct AssetsDetail {
    enum class Read { Ok, Missing, Invalid };

    static Read Parse(const std::string& file, json& out, JsonTextError& error) {
        std::ifstream in(file, std::ios::binary);
        // Any failure to open counts as Missing, not just an absent file.
        if (!in) return Read::Missing;
        std::ostringstream text;
        text << in.rdbuf();
        return ParseText(text.str(), out, error);
    }

    // A number out of range is reported at its path; any other error is the file's as a whole.
    static Read ParseText(std::string_view text, json& out, JsonTextError& error) {
        if (ParseJsonText(text, out, error)) return Read::Ok;
        // An empty path marks an error without a place in the document, so it is given the root
        // path. The new value is built before the assignment, so the old message can still be
        // read.
        if (error.path.empty()) error = {"/", "invalid JSON: " + error.message};
        return Read::Invalid;
    }

    // Logs what is wrong with the file itself.
    static bool ReadJson(Assets& assets, std::string_view name, json& out) {
        JsonTextError error;
        std::string label = std::string(name) + ".json";
        // Must come before Parse, which opens whatever path it is given. The refusal is already
        // logged by the check.
        if (!CheckInsideName(name)) return false;
        switch (Parse(assets.FilePath(name), out, error)) {
            case Read::Ok: return true;
            case Read::Missing: LogAssetProblem(label, "/", Format("file not found ({0})", assets.FilePath(name))); break;
            case Read::Invalid: LogAssetProblem(label, error.path, error.message); break;
        }
        return false;
    }

    // The empty asset of the kind doc names; null with the problem logged.
    static std::unique_ptr<Asset> CreateAsset(const json& doc, const std::string& label) {
        auto kind = doc.is_object() ? doc.find("asset") : doc.end();
        if (!doc.is_object() || kind == doc.end()) {
            // Picks the clearer message for a file that is valid but of the wrong sort, such as
            // {"scene": []} loaded as a data asset.
            bool other = doc.is_object() && (doc.contains("template") || doc.contains("scene"));
            LogAssetProblem(label, "/",
                            other ? "is a template or scene, not a data asset" : "expected {\"asset\": \"Kind\", ...}");
            return nullptr;
        }
        if (!kind->is_string()) {
            LogAssetProblem(label, "/asset", "expected an asset kind name");
            return nullptr;
        }
        const std::string& kindName = kind->get_ref<const std::string&>();
        std::unique_ptr<Asset> asset = TypeRegistry::Get().CreateAsset(kindName);
        if (!asset) LogAssetProblem(label, "/asset", Format("unknown asset kind \"{0}\"", kindName));
        return asset;
    }

    // Fills the asset's fields from doc; false (problems logged) when a field was wrong.
    static bool ReadAssetFields(Assets& assets, const json& doc, Asset& asset, const std::string& label) {
        ErrorList errors;
        AssetReadContext context(assets);
        JsonReader reader(doc, errors, &context);
        // Referenced assets load inside this call and log their own problems, so those lines come
        // out before the ones collected here.
        asset.Reflect(reader);
        for (const FieldError& error : errors) LogAssetProblem(label, error.path, error.message);
        // Asked after Reflect, since a key counts as read only once a field has taken it. "asset"
        // is exempt because CreateAsset consumed it. Leftover keys are warnings and do not enter
        // errors, so a misspelled optional field leaves the asset usable.
        for (const std::string& key : reader.UnreadKeys({"asset"}))
            LogAssetProblem(label, JoinJsonPath("", key),
                            Format("{0} has no such field (ignored)", TypeRegistry::Get().NameOf(typeid(asset))),
                            LogLevel::Warning);
        return errors.empty();
    }

    using Entries = std::vector<std::pair<const json*, std::string>>;

    // The entries point into list, so the parsed document must outlive them. The third element of
    // "/scene" gets the path "/scene/2".
    static Entries ArrayEntries(const json& list, const std::string& path) {
        Entries entries;
        for (std::size_t i = 0; i < list.size(); ++i) entries.emplace_back(&list[i], JoinJsonPath(path, i));
        return entries;
    }

    static std::vector<SceneObject*> Build(Assets& assets, const Entries& entries, World& world, Transform* parent,
                                           const std::string& label) {
        // One builder serves all entries, so that a reference in one root can reach an object of
        // another once ResolveReferences runs.
        SceneBuilder builder(assets, world, label, SceneBuilder::Mode::Scene);
        for (const auto& [entry, path] : entries) builder.Build(*entry, parent, path);
        builder.ResolveReferences();
        // A root's hooks may destroy a later root: hold them by handle.
        std::vector<Ref<SceneObject>> roots(builder.roots().begin(), builder.roots().end());
        std::vector<SceneObject*> alive;
        for (auto& root : roots)
            if (root) world.Awaken(*root);
        // A second pass is needed because a later hook can destroy an earlier root. With roots A,
        // B and C, if A's hook destroys C and B's destroys A, C is never awakened and just B is
        // returned.
        for (auto& root : roots)
            if (root) alive.push_back(root.Get());
        return alive;
    }

    // Returns a pointer into doc, which the caller must keep alive. An empty array is a valid
    // scene.
    static const json* SceneEntries(Assets& assets, const json& doc, const std::string& label) {
        auto scene = doc.is_object() ? doc.find("scene") : doc.end();
        if (!doc.is_object() || scene == doc.end() || !scene->is_array()) {
            LogAssetProblem(label, "/", "expected {\"scene\": [objects]}");
            return nullptr;
        }
        return &*scene;
    }
};

namespace {

// Reads an asset or template file into doc. A missing file is left for the
// referencing field to report when the load comes from a reference; bad JSON
// is reported here. False when there is nothing to build from.
template <class Entry>
bool ReadAssetFile(const std::string& path, const std::string& label, bool fromReference, Entry& e, json& doc) {
    // Templated on the entry because data assets and templates keep separate entry types that
    // share the two missing flags.
    JsonTextError error;
    switch (AssetsDetail::Parse(path, doc, error)) {
        case AssetsDetail::Read::Ok: return true;
        case AssetsDetail::Read::Missing:
            e.missing = true;
            // When a reference asked, missingReported stays false: the field reports this time,
            // and a later direct load still logs its own line.
            if (!fromReference) {
                LogAssetProblem(label, "/", Format("file not found ({0})", path));
                e.missingReported = true;
            }
            return false;
        case AssetsDetail::Read::Invalid: LogAssetProblem(label, error.path, error.message); return false;
    }
    return false;
}

}  // namespace

namespace {
std::string& DefaultRootSlot() {
    // A function-local static exists from the first call, so Main() can take its default root
    // whatever the order of static initialization.
    static std::string root = "assets";
    return root;
}
}  // namespace

const std::string& Assets::DefaultRoot() { return DefaultRootSlot(); }

void Assets::SetDefaultRoot(std::string root) {
    // The slot is set first: if Main() does not exist yet, the next line constructs it from the
    // new root. If it does, SetRoot moves it. Other instances keep the root they were built with.
    DefaultRootSlot() = std::move(root);
    Main().SetRoot(DefaultRootSlot());
}

Assets& Assets::Main() {
    static Assets main;
    return main;
}

Assets::Assets(std::string root) : root_(std::move(root)) {}

// Defined here because destroying the cache needs the full AssetEntry, which the header only
// declares.
Assets::~Assets() {
    // Template components may hold asset pointers: the templates go first.
    templateWorld_.reset();
}

// With root "assets", "parts/wheel" becomes "assets/parts/wheel.json". The name is not checked
// here, so code that opens the result must check it first.
std::string Assets::FilePath(std::string_view name) const { return root_ + "/" + std::string(name) + ".json"; }

World& Assets::templateWorld() {
    if (!templateWorld_) templateWorld_ = std::make_unique<World>(true);
    return *templateWorld_;
}

// ---- data assets --------------------------------------------------------------

Assets::AssetEntry& Assets::FindOrLoad(std::string_view name, bool fromReference) {
    // An asset already loaded is found without building any text: pages look
    // their icons up on every redraw.
    if (auto it = assets_.find(name); it != assets_.end()) {
        AssetEntry& e = *it->second;
        // A name first met through a field and then loaded directly is logged here once; further
        // loads are silent. The file is not looked for again, even if it has appeared since.
        if (e.missing && !e.missingReported && !fromReference) {
            LogAssetProblem(std::string(name) + ".json", "/", Format("file not found ({0})", FilePath(name)));
            e.missingReported = true;
        }
        return e;
    }
    const std::string label = std::string(name) + ".json";
    // The entry goes in before any check, so each early return below leaves a remembered failure
    // and its problem is logged once. The reference stays valid while nested loads insert more
    // entries, as map nodes do not move.
    AssetEntry& e = *assets_.emplace(std::string(name), std::make_unique<AssetEntry>()).first->second;
    if (!CheckInsideName(name)) return e;
    json doc;
    if (!ReadAssetFile(FilePath(name), label, fromReference, e, doc)) return e;
    e.asset = AssetsDetail::CreateAsset(doc, label);
    if (!e.asset) return e;
    // Named before the fields are read, because a cycle can hand out this pointer while Reflect is
    // still running.
    e.asset->SetAssetName(std::string(name));
    // Cached before its fields are read, so a reference cycle ends here.
    e.loading = true;
    // If A names B and B names A, reading A loads B, whose lookup of A finds this entry with
    // loading set and takes the half-read pointer. If A then proves broken, B still holds that
    // pointer, so the asset must not be freed.
    e.ok = AssetsDetail::ReadAssetFields(*this, doc, *e.asset, label);
    e.loading = false;
    return e;
}

// Nothing here enters the cache, so an asset with a wrong field is freed rather than kept.
// References do go through the cache: text that names its own asset gets the version on disk, not
// this one.
std::unique_ptr<Asset> Assets::ReadAsset(std::string_view text, std::string_view label) {
    json doc;
    JsonTextError error;
    std::string labelText(label);
    if (AssetsDetail::ParseText(text, doc, error) != AssetsDetail::Read::Ok) {
        LogAssetProblem(labelText, error.path, error.message);
        return nullptr;
    }
    std::unique_ptr<Asset> asset = AssetsDetail::CreateAsset(doc, labelText);
    if (!asset) return nullptr;
    asset->SetAssetName(labelText);
    if (!AssetsDetail::ReadAssetFields(*this, doc, *asset, labelText)) return nullptr;
    return asset;
}

const Asset* Assets::ReferencedAsset(std::string_view name, std::string& error) {
    AssetEntry& e = FindOrLoad(name, true);
    // An asset still loading is accepted so that a cycle can close; its fields may not be complete
    // yet.
    if (e.ok || e.loading) return e.asset.get();
    // The details of a broken asset were logged when it was read, so the field adds just the name.
    if (e.missing) error = Format("no asset \"{0}\" ({1} not found)", name, FilePath(name));
    else error = Format("asset \"{0}\" is broken", name);
    return nullptr;
}

Assets* Assets::LinkTarget(std::string_view name, std::string& error) {
    // For a name already in the cache the known outcome decides, so a link to an asset found
    // broken is refused at once. Otherwise the contents stay unread and a broken file shows up
    // when the link is followed.
    if (auto it = assets_.find(name); it != assets_.end()) return ReferencedAsset(name, error) ? this : nullptr;
    // Uses the silent check, since the reason goes back to the field through error.
    if (!IsInsideName(name)) {
        error = Format("\"{0}\" is not a name inside the assets folder", name);
        return nullptr;
    }
    // With an error code a file system failure reads as "not there" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(FilePath(name), ec)) return this;
    error = Format("no asset \"{0}\" ({1} not found)", name, FilePath(name));
    return nullptr;
}

// Lets the AssetLink template work with Assets only declared, and reaches the private LoadKind as
// a friend. The load counts as direct, so a file that vanished after linking is logged here.
const Asset* FollowAssetLink(Assets& assets, std::string_view name, std::type_index kind,
                             bool (*isKind)(const Asset*)) {
    return assets.LoadKind(name, kind, isKind);
}

const Asset* Assets::LoadAny(std::string_view name) {
    AssetEntry& e = FindOrLoad(name, false);
    return e.ok || e.loading ? e.asset.get() : nullptr;
}

const Asset* Assets::LoadKind(std::string_view name, std::type_index kind, bool (*isKind)(const Asset*)) {
    const Asset* asset = LoadAny(name);
    // A null was already logged by LoadAny. isKind is a dynamic_cast in the callers, so an asset
    // of a derived kind passes when its base is asked for.
    if (!asset || isKind(asset)) return asset;
    // The lookup cannot fail, because LoadAny has just returned an asset from this entry.
    AssetEntry& e = *assets_.find(name)->second;
    if (e.wrongKindReported.insert(kind).second)
        LogAssetProblem(std::string(name) + ".json", "/asset",
                        Format("is a {0}, not a {1}", TypeRegistry::Get().NameOf(typeid(*asset)),
                               TypeRegistry::Get().NameOf(kind)));
    return nullptr;
}

// ---- templates and scenes ------------------------------------------------------

const SceneObject* Assets::Template(std::string_view name) { return LoadTemplate(name, false); }

const SceneObject* Assets::ReferencedTemplate(std::string_view name, std::string& error) {
    const SceneObject* root = LoadTemplate(name, true);
    if (root) return root;
    // LoadTemplate returns a bare null, so its cache entry is consulted to tell a missing file
    // from a broken one.
    auto it = templates_.find(name);
    if (it != templates_.end() && it->second.missing)
        error = Format("no template \"{0}\" ({1} not found)", name, FilePath(name));
    else
        error = Format("template \"{0}\" could not be loaded", name);
    return nullptr;
}

const SceneObject* Assets::LoadTemplate(std::string_view name, bool fromReference) {
    std::string key(name);
    std::string label = key + ".json";
    if (auto it = templates_.find(name); it != templates_.end()) {
        TemplateEntry& e = it->second;
        if (e.missing && !e.missingReported && !fromReference) {
            LogAssetProblem(label, "/", Format("file not found ({0})", FilePath(name)));
            e.missingReported = true;
        }
        return e.root;
    }
    if (templatesLoading_.count(name)) return nullptr;  // the includer reports the cycle
    // Created before the name check and the read, so every failure below leaves a null root that
    // later calls return without opening the file. A request for the same name made while the body
    // is being built meets that null root too.
    TemplateEntry& e = templates_[key];
    if (!CheckInsideName(name)) return nullptr;
    json doc;
    if (!ReadAssetFile(FilePath(name), label, fromReference, e, doc)) return nullptr;
    auto body = doc.is_object() ? doc.find("template") : doc.end();
    if (!doc.is_object() || body == doc.end() || !body->is_object()) {
        LogAssetProblem(label, "/", "expected {\"template\": {object}}");
        return nullptr;
    }
    templatesLoading_.insert(key);
    SceneBuilder builder(*this, templateWorld(), label, SceneBuilder::Mode::Template);
    SceneObject* root = builder.Build(*body, nullptr, "/template");
    templatesLoading_.erase(key);
    // Cached before references resolve: a template may point at itself (pools do).
    templates_[key].root = root;
    // No Awaken follows, unlike in AssetsDetail::Build: the template stays dormant and Instantiate
    // awakens the copies.
    builder.ResolveReferences();
    return root;
}

bool Assets::LoadScene(std::string_view name, World& world) {
    json doc;
    std::string label = std::string(name) + ".json";
    if (!AssetsDetail::ReadJson(*this, name, doc)) return false;
    const json* entries = AssetsDetail::SceneEntries(*this, doc, label);
    if (!entries) return false;
    // Must stay below both checks, as it unloads the current scene. From here on the result is
    // true, even if single objects have problems.
    world.BeginSceneLoad();
    AssetsDetail::Build(*this, AssetsDetail::ArrayEntries(*entries, "/scene"), world, nullptr, label);
    return true;
}

// An empty result can mean a refused file or an empty scene; the log tells them apart.
std::vector<SceneObject*> Assets::AddScene(std::string_view name, World& world, Transform* parent) {
    json doc;
    std::string label = std::string(name) + ".json";
    if (!AssetsDetail::ReadJson(*this, name, doc)) return {};
    const json* entries = AssetsDetail::SceneEntries(*this, doc, label);
    if (!entries) return {};
    return AssetsDetail::Build(*this, AssetsDetail::ArrayEntries(*entries, "/scene"), world, parent, label);
}

std::vector<SceneObject*> Assets::LoadObjects(std::string_view text, World& world, Transform* parent,
                                              std::string_view label) {
    json doc;
    JsonTextError error;
    std::string labelText(label);
    if (AssetsDetail::ParseText(text, doc, error) != AssetsDetail::Read::Ok) {
        LogAssetProblem(labelText, error.path, error.message);
        return {};
    }
    AssetsDetail::Entries entries;
    if (doc.is_array()) {
        entries = AssetsDetail::ArrayEntries(doc, "");
    } else if (doc.is_object() && doc.contains("scene") && doc["scene"].is_array()) {
        entries = AssetsDetail::ArrayEntries(doc["scene"], "/scene");
    } else if (doc.is_object() && doc.contains("template") && doc["template"].is_object()) {
        // Taken only when "template" holds an object. {"template": "name"} places a copy of a
        // template, so it falls through to the last branch as an ordinary object entry.
        entries.emplace_back(&doc["template"], "/template");
    } else {
        entries.emplace_back(&doc, "");
    }
    return AssetsDetail::Build(*this, entries, world, parent, labelText);
}

}  // namespace engine
