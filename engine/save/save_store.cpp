// Index
//   file mechanics   reading, keeping a broken file aside, the atomic write
//   records          Acquire, building the file's JSON
//   SaveStore        open, flag and timer, save, the main store
#include "engine/save/save_store.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <fcntl.h>   // open
#include <unistd.h>  // write, fsync, close

#include <cerrno>
#include <cstring>  // strerror
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/data/json_fields_internal.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

SaveStore* g_main = nullptr;

std::string HashLabel(std::int32_t hash) { return "#" + std::to_string(hash); }

std::string ErrnoText() { return std::strerror(errno); }

// ---- file mechanics -------------------------------------------------------

// Writes all bytes, retrying after signals and short writes.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The whole text goes to a temporary file that is made durable before it is
// renamed over the target: rename is atomic, so a crash at any instant leaves
// either the old file or the new one. The directory is synced last so the
// rename itself survives a power cut. error receives the failing step.
bool WriteFileAtomically(const fs::path& target, const std::string& text, std::string& error) {
    fs::path tmp = target;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Format("cannot create '{0}': {1}", tmp.string(), ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = Format("cannot write '{0}': {1}", tmp.string(), ErrnoText());
    if (ok && ::fsync(fd) != 0) {
        error = Format("cannot sync '{0}': {1}", tmp.string(), ErrnoText());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Format("cannot close '{0}': {1}", tmp.string(), ErrnoText());
        ok = false;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        error = Format("cannot replace '{0}': {1}", target.string(), ErrnoText());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Some file systems refuse to sync a directory; the file itself is complete.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

}  // namespace

// ---- records ----------------------------------------------------------------

struct SaveStore::Impl {
    struct Entry {
        std::string name;  // empty while the record is known by hash only
        std::unique_ptr<detail::SaveHolder> holder;  // null until some code asks for it
        std::type_index kind = typeid(void);
        json raw;  // the record as read from the file (null when it was not in the file)
    };

    fs::path directory;
    std::map<std::int32_t, Entry> entries;
    bool saveRequired = false;
    double pendingSeconds = 0.0;  // unscaled time since the flag was raised
    // Set when the file on disk could neither be read nor moved aside: writing
    // would destroy it.
    bool writeBlocked = false;

    static std::string Label(std::int32_t hash, const Entry& e) { return e.name.empty() ? HashLabel(hash) : e.name; }

    // Fills entries from the file's JSON; false with a reason for a wrong shape.
    bool Parse(const json& root, std::string& reason) {
        if (!root.is_object()) {
            reason = "the top level is not an object";
            return false;
        }
        auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer()) {
            reason = "no integer \"version\"";
            return false;
        }
        if (version->get<std::int64_t>() > kFileVersion) {
            reason = Format("version {0} is newer than this build reads ({1})", version->get<std::int64_t>(),
                            kFileVersion);
            return false;
        }
        auto records = root.find("records");
        if (records == root.end() || !records->is_object()) {
            reason = "no \"records\" object";
            return false;
        }
        std::map<std::int32_t, Entry> parsed;
        for (auto it = records->begin(); it != records->end(); ++it) {
            const std::string& key = it.key();
            const json& record = it.value();
            if (!record.is_object()) {
                reason = Format("record '{0}' is not an object", key);
                return false;
            }
            auto fields = record.find("fields");
            if (fields != record.end() && !fields->is_object()) {
                reason = Format("record '{0}' has \"fields\" that are not an object", key);
                return false;
            }
            std::int32_t hash = 0;
            auto hashNode = record.find("hash");
            if (hashNode != record.end()) {
                if (!hashNode->is_number_integer() || hashNode->get<std::int64_t>() < INT32_MIN ||
                    hashNode->get<std::int64_t>() > INT32_MAX) {
                    reason = Format("record '{0}' has a \"hash\" that is not a 32-bit integer", key);
                    return false;
                }
                hash = static_cast<std::int32_t>(hashNode->get<std::int64_t>());
            } else if (!key.empty() && key[0] == '#') {
                // A hand-written "#123" key without its "hash" member.
                try {
                    std::size_t used = 0;
                    long long value = std::stoll(key.substr(1), &used);
                    if (used != key.size() - 1 || value < INT32_MIN || value > INT32_MAX) throw std::out_of_range(key);
                    hash = static_cast<std::int32_t>(value);
                } catch (const std::exception&) {
                    reason = Format("record '{0}' has no \"hash\"", key);
                    return false;
                }
            } else {
                hash = StringHash(key);
            }
            if (parsed.count(hash)) {
                reason = Format("two records share the key {0}", hash);
                return false;
            }
            Entry& e = parsed[hash];
            if (key != HashLabel(hash)) e.name = key;
            e.raw = record;
        }
        entries = std::move(parsed);
        return true;
    }

    json Build() {
        json records = json::object();
        for (auto& entry : entries) {
            // Named, not a structured binding: the lambda below captures it (the browser's clang 14 cannot).
            const auto& hash = entry.first;
            auto& e = entry.second;
            json record = e.raw.is_object() ? e.raw : json::object();
            if (e.holder) {
                e.holder->Flush();
                json written = WriteFields([&](Fields& f) { e.holder->Reflect(f); });
                // Fields this build no longer declares are carried along, so an
                // older build never erases what a newer one wrote.
                json fields = record.contains("fields") && record["fields"].is_object() ? record["fields"]
                                                                                          : json::object();
                fields.update(written);
                record["fields"] = std::move(fields);
            }
            record["hash"] = hash;
            records[Label(hash, e)] = std::move(record);
        }
        return json{{"version", kFileVersion}, {"records", std::move(records)}};
    }

    fs::path File() const { return directory / kFileName; }

    // Moves a broken file out of the way under the first free
    // "save.json.corrupt-<n>" so the player's data can still be recovered by hand.
    void KeepAside(const std::string& reason) {
        fs::path file = File();
        std::error_code ec;
        for (int n = 1; n < 10000; ++n) {
            fs::path aside = file;
            aside += ".corrupt-" + std::to_string(n);
            if (fs::exists(aside, ec)) continue;
            fs::rename(file, aside, ec);
            if (ec) break;
            LogWarning(Format("[Save] Save file '{0}' is unreadable ({1}); starting fresh, the file is kept as '{2}'",
                              file.string(), reason, aside.string()));
            return;
        }
        writeBlocked = true;
        LogError(Format("[Save] Save file '{0}' is unreadable ({1}) and cannot be moved aside{2}; it will not be "
                        "overwritten",
                        file.string(), reason, ec ? ": " + ec.message() : std::string()));
    }
};

// ---- SaveStore --------------------------------------------------------------

SaveStore::SaveStore() : impl_(std::make_unique<Impl>()) {}

SaveStore::SaveStore(const fs::path& directory) : SaveStore() { Open(directory); }

SaveStore::~SaveStore() {
    if (g_main == this) g_main = nullptr;
}

std::int32_t SaveStore::HashOf(std::string_view name) { return StringHash(name); }

const fs::path& SaveStore::directory() const { return impl_->directory; }

fs::path SaveStore::FilePath() const { return impl_->directory.empty() ? fs::path() : impl_->File(); }

bool SaveStore::Open(const fs::path& directory) {
    for (const auto& [hash, e] : impl_->entries) {
        if (e.holder) {
            LogError(Format("[Save] Cannot open '{0}': records of this store are already in use", directory.string()));
            return false;
        }
    }
    impl_->entries.clear();
    impl_->writeBlocked = false;
    impl_->directory = directory;
    if (directory.empty()) return true;

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        LogError(Format("[Save] Cannot create the save directory '{0}': {1}", directory.string(), ec.message()));
        return true;
    }
    fs::path file = impl_->File();
    fs::path tmp = file;
    tmp += ".tmp";
    if (fs::remove(tmp, ec)) LogInfo(Format("[Save] Removed '{0}' left by an interrupted save", tmp.string()));

    if (!fs::exists(file, ec)) {
        LogInfo("[Save] No save file, starting fresh");
        return true;
    }
    std::string text;
    if (!ReadWholeFile(file, text)) {
        impl_->writeBlocked = true;
        LogError(Format("[Save] Cannot read '{0}'; it will not be overwritten", file.string()));
        return true;
    }
    json root = json::parse(text, nullptr, false);
    std::string reason;
    if (root.is_discarded()) {
        reason = text.find_first_not_of(" \t\r\n") == std::string::npos ? "empty file" : "not valid JSON";
    } else if (impl_->Parse(root, reason)) {
        return true;
    }
    impl_->KeepAside(reason);
    return true;
}

detail::SaveHolder* SaveStore::Acquire(std::int32_t hash, std::string_view name, bool named, std::type_index kind,
                                       Factory make) {
    Impl::Entry& e = impl_->entries[hash];
    if (named && !e.name.empty() && e.name != name) {
        LogWarning(Format("[Save] '{0}' and '{1}' have the same key {2}; they share one record", e.name, name, hash));
    }
    if (named && e.name.empty()) e.name = std::string(name);
    if (e.holder) {
        if (e.kind != kind) {
            LogError(Format("[Save] Record '{0}' is held as {1}; it cannot be read as {2}", Impl::Label(hash, e),
                            TypeRegistry::Get().NameOf(e.kind), TypeRegistry::Get().NameOf(kind)));
            return nullptr;
        }
        return e.holder.get();
    }
    e.holder = make();
    e.kind = kind;
    if (e.raw.is_object()) {
        auto fields = e.raw.find("fields");
        if (fields != e.raw.end()) {
            ErrorList errors;
            if (!ReadFields(*fields, [&](Fields& f) { e.holder->Reflect(f); }, errors)) {
                LogWarning(Format("[Save] Record '{0}' in '{1}' partly kept its defaults:\n{2}", Impl::Label(hash, e),
                                  impl_->File().string(), DescribeErrors(errors)));
            }
        }
    }
    return e.holder.get();
}

void SaveStore::MarkSaveRequired() {
    if (impl_->saveRequired) return;
    impl_->saveRequired = true;
    impl_->pendingSeconds = 0.0;
}

bool SaveStore::saveRequired() const { return impl_->saveRequired; }

void SaveStore::Update(float unscaledDelta) {
    if (!impl_->saveRequired) return;
    if (unscaledDelta > 0.0f) impl_->pendingSeconds += unscaledDelta;
    if (impl_->pendingSeconds >= kAutoSaveDelay) Save();
}

bool SaveStore::Save() {
    if (impl_->directory.empty()) {
        // Nothing to retry: a memory-only store never gains a directory by waiting.
        impl_->saveRequired = false;
        impl_->pendingSeconds = 0.0;
        LogWarning("[Save] No save directory; the state stays in memory only");
        return false;
    }
    impl_->pendingSeconds = 0.0;
    if (impl_->writeBlocked) {
        LogError(Format("[Save] Not saving: '{0}' could not be read or moved aside", impl_->File().string()));
        return false;
    }
    std::error_code ec;
    fs::create_directories(impl_->directory, ec);  // it may have been removed since Open
    // Invalid UTF-8 in a string field is replaced rather than failing the whole save.
    std::string text = impl_->Build().dump(2, ' ', false, json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (!WriteFileAtomically(impl_->File(), text, error)) {
        LogError("[Save] Save failed: " + error);
        return false;
    }
    impl_->saveRequired = false;
#if defined(__EMSCRIPTEN__)
    // The browser's files live in memory: the page copies them to IndexedDB now (FS.syncfs).
    EM_ASM({
        if (Module.kestovaPersist) Module.kestovaPersist();
    });
#endif
    return true;
}

SaveStore& SaveStore::Main() {
    static SaveStore memoryOnly;
    return g_main ? *g_main : memoryOnly;
}

void SaveStore::SetMain(SaveStore* store) { g_main = store; }

}  // namespace engine
