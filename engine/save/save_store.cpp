// Index
//   file mechanics   reading, keeping a broken file aside, the folder's lock
//                    (the atomic write and the writer thread: save_writer.cpp)
//   records          Acquire, building the file's JSON
//   SaveStore        open, flag and timer, save, the main store
#include "engine/save/save_store.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <fcntl.h>     // open, fcntl (the folder's lock)
#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, close

#include <cerrno>
#include <charconv>
#include <cstring>  // strerror
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/data/json_fields_internal.h"
#include "engine/save/save_writer.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

SaveStore* g_main = nullptr;

std::string HashLabel(std::int32_t hash) { return "#" + std::to_string(hash); }

std::string ErrnoText() { return std::strerror(errno); }

// ---- file mechanics -------------------------------------------------------

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

enum class ReadResult { Ok, Failed, NotAFile };

// Reads the whole file without ever blocking start-up: it is opened
// non-blocking and read only when it is a plain file (a FIFO would wait for a
// writer, a device may never end). problem receives why it was not read.
ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& problem) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = ErrnoText();
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = ErrnoText();
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = Format("is {0}, not a save file", KindOf(info.st_mode));
        ::close(fd);
        return ReadResult::NotAFile;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = ErrnoText();
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    return ReadResult::Ok;
}

// The hash a record's key gives: "#<int32>" names a hash, any other key is a
// name (hashed). None for a key that starts with '#' but names no hash.
std::optional<std::int32_t> HashOfKey(const std::string& key) {
    if (key.empty() || key[0] != '#') return StringHash(key);
    std::int64_t value = 0;
    const char* begin = key.data() + 1;
    const char* end = key.data() + key.size();
    auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || begin == end || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

// ---- records ----------------------------------------------------------------

struct SaveStore::Impl {
    struct Entry {
        std::string name;  // empty while the record is known by hash only
        std::unique_ptr<detail::SaveHolder> holder;  // null until some code asks for it
        std::type_index kind = typeid(void);
        json raw;  // the record as last read from or written to the file (null when it never was)
    };

    fs::path directory;
    fs::path target;  // where the bytes go: save.json, or the target of a save.json that is a link
    std::map<std::int32_t, Entry> entries;
    bool saveRequired = false;
    double pendingSeconds = 0.0;  // unscaled time since the flag was raised
    // Set when writing would destroy what is on disk (a file that could be
    // neither read nor kept aside, a directory at the file's place...);
    // blockReason then says why, for every refused save.
    bool writeBlocked = false;
    std::string blockReason;
    int lockFd = -1;           // save.json.lock, open while this store holds the folder
    bool folderInUse = false;  // another process holds it
    std::unique_ptr<SaveWriter> writer;  // made by the first save that reaches the disk
    // Told when the write of their ticket has ended, oldest first.
    std::vector<std::pair<std::uint64_t, std::function<void(bool)>>> onWritten;

    ~Impl() {
        writer.reset();  // the last text handed over reaches the disk before the lock goes
        Unlock();
    }

    void Unlock() {
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
        folderInUse = false;
    }

    // Two games on one folder would each write their state over the other's.
    // A record lock (fcntl) on save.json.lock belongs to the process and ends
    // with it however it ends, a kill included, so a crash never leaves the
    // folder locked. Being the process's, a second store in the same process
    // shares it (tests reopen a folder so); closing any descriptor of the lock
    // file ends it, which only the store itself does. A folder where the lock
    // file cannot be made (read-only) is not locked: nothing can be written
    // there anyway, and saves say why.
    void Lock() {
#if !defined(__EMSCRIPTEN__)  // the browser's files are its own page's
        fs::path path = directory / "save.json.lock";
        lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (lockFd < 0) {
            if (errno != EACCES && errno != EROFS)
                LogWarning(Format("[Save] Cannot lock the save folder ('{0}': {1}); a second game on it would not be "
                                  "noticed",
                                  path.string(), ErrnoText()));
            return;
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;  // l_start 0, l_len 0: the whole file
        if (::fcntl(lockFd, F_SETLK, &whole) == 0) return;
        const bool held = errno == EACCES || errno == EAGAIN;
        ::close(lockFd);
        lockFd = -1;
        if (!held) return;
        folderInUse = true;
        BlockWrites("belongs to another running game");
        LogError(Format("[Save] The save folder '{0}' is in use by another running game; this one will not write "
                        "to it",
                        directory.string()));
#endif
    }

    static std::string Label(std::int32_t hash, const Entry& e) { return e.name.empty() ? HashLabel(hash) : e.name; }

    void BlockWrites(std::string reason) {
        writeBlocked = true;
        blockReason = std::move(reason);
    }

    // Fills entries from the file's JSON. False with a reason when the file
    // as a whole has the wrong shape. A malformed record is only left out:
    // its key and what is wrong go to broken, and every other record loads.
    bool Parse(const json& root, std::string& reason, std::vector<std::string>& broken) {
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
        std::vector<std::string> warnings;
        for (auto it = records->begin(); it != records->end(); ++it) {
            const std::string& key = it.key();
            const json& record = it.value();
            // The game names every record; an empty key could not even be written back as itself.
            if (key.empty()) {
                broken.push_back("a record has an empty key");
                continue;
            }
            if (!record.is_object()) {
                broken.push_back(Format("'{0}' is not an object", key));
                continue;
            }
            auto fields = record.find("fields");
            if (fields != record.end() && !fields->is_object()) {
                broken.push_back(Format("'{0}' has \"fields\" that are not an object", key));
                continue;
            }
            std::optional<std::int32_t> stored;
            auto hashNode = record.find("hash");
            if (hashNode != record.end() && hashNode->is_number_integer() &&
                hashNode->get<std::int64_t>() >= INT32_MIN && hashNode->get<std::int64_t>() <= INT32_MAX)
                stored = static_cast<std::int32_t>(hashNode->get<std::int64_t>());
            std::int32_t hash = 0;
            if (std::optional<std::int32_t> fromKey = HashOfKey(key)) {
                // The key is what the game asks by: a "hash" that disagrees is a slip.
                hash = *fromKey;
                if (hashNode != record.end() && stored != hash)
                    warnings.push_back(Format("[Save] Record '{0}' in '{1}' has \"hash\" {2}, but its key gives {3}; "
                                              "it is kept under its key",
                                              key, File().string(), hashNode->dump(), hash));
            } else {
                // A "#..." key that names no hash: not a name the game asks by, and not one this store
                // writes, so even with a "hash" member it would come back under another key.
                broken.push_back(stored ? Format("'{0}' starts with '#' but names no hash", key)
                                        : Format("'{0}' has no \"hash\" and its key names none", key));
                continue;
            }
            const bool named = key != HashLabel(hash);
            if (auto same = parsed.find(hash); same != parsed.end()) {
                // Two records for one key ("name" and "#<its hash>"): the named one is kept.
                if (!named || !same->second.name.empty()) {
                    broken.push_back(Format("'{0}' is a second record for the key {1}", key, hash));
                    continue;
                }
                broken.push_back(Format("'{0}' is a second record for the key {1}", HashLabel(hash), hash));
            }
            Entry& e = parsed[hash];
            e.name = named ? key : std::string();
            e.raw = record;
        }
        entries = std::move(parsed);
        for (const std::string& warning : warnings) LogWarning(warning);
        return true;
    }

    // The file's JSON; each record's part also goes to built, by hash, to
    // become its raw JSON once the write succeeded.
    json Build(std::map<std::int32_t, json>& built) {
        json records = json::object();
        for (auto& entry : entries) {
            // Named, not a structured binding: the lambda below captures it (the browser's clang 14 cannot).
            const auto& hash = entry.first;
            auto& e = entry.second;
            json record = e.raw.is_object() ? e.raw : json::object();
            if (detail::SaveHolder* holder = e.holder.get()) {
                holder->Flush();
                std::vector<std::string> nonFinite;
                // The holder by value: clang does not let a lambda capture a structured binding.
                json written = WriteFields([holder](Fields& f) { holder->Reflect(f); }, nullptr, &nonFinite);
                // JSON has no NaN or infinity, and null would read back as a broken
                // field: such a field keeps the value it was saved with last.
                for (const std::string& path : nonFinite) {
                    json::json_pointer top(path);
                    while (!top.parent_pointer().empty()) top = top.parent_pointer();
                    written.erase(top.back());
                    LogWarning(Format("[Save] Record '{0}' holds a value that is not a finite number at {1}; the field "
                                      "keeps the value saved last",
                                      Label(hash, e), path));
                }
                // Fields this build no longer declares are carried along, so an
                // older build never erases what a newer one wrote.
                json fields = record.contains("fields") && record["fields"].is_object() ? record["fields"]
                                                                                          : json::object();
                fields.update(written);
                record["fields"] = std::move(fields);
            }
            record["hash"] = hash;
            // A name that looks like another record's "#<hash>" label must not overwrite it.
            std::string label = Label(hash, e);
            if (records.contains(label)) label = HashLabel(hash);
            built[hash] = record;
            records[label] = std::move(record);
        }
        return json{{"version", kFileVersion}, {"records", std::move(records)}};
    }

    fs::path File() const { return directory / kFileName; }

    // The first free "save.json.corrupt-<n>".
    fs::path FreeAsidePath() const {
        std::error_code ec;
        for (int n = 1; n < 10000; ++n) {
            fs::path aside = File();
            aside += ".corrupt-" + std::to_string(n);
            if (!fs::exists(aside, ec) && !ec) return aside;
        }
        return {};
    }

    // Moves a broken file out of the way so the player's data can still be
    // recovered by hand.
    void KeepAside(const std::string& reason) {
        fs::path file = File();
        fs::path aside = FreeAsidePath();
        std::error_code ec;
        if (!aside.empty()) fs::rename(file, aside, ec);
        if (!aside.empty() && !ec) {
            LogWarning(Format("[Save] Save file '{0}' is unreadable ({1}); starting fresh, the file is kept as '{2}'",
                              file.string(), reason, aside.string()));
            return;
        }
        BlockWrites("could not be read or moved aside");
        LogError(Format("[Save] Save file '{0}' is unreadable ({1}) and cannot be moved aside{2}; it will not be "
                        "overwritten",
                        file.string(), reason, ec ? ": " + ec.message() : std::string()));
    }

    // Some records were left out: the next save would drop them, so the file
    // as read is copied aside first (or, failing that, never overwritten).
    void KeepCopyAside(const std::vector<std::string>& broken) {
        fs::path file = File();
        std::string list;
        for (const std::string& b : broken) list += "\n  record " + b;
        fs::path aside = FreeAsidePath();
        std::error_code ec;
        if (!aside.empty()) fs::copy_file(file, aside, fs::copy_options::none, ec);
        if (!aside.empty() && !ec) {
            LogWarning(Format("[Save] Save file '{0}': {1} malformed record(s) left out, every other record is kept; "
                              "the file as read is kept as '{2}':{3}",
                              file.string(), broken.size(), aside.string(), list));
            return;
        }
        BlockWrites("has malformed records and could not be copied aside");
        LogError(Format("[Save] Save file '{0}': {1} malformed record(s) left out, and the file cannot be copied "
                        "aside{2}; it will not be overwritten:{3}",
                        file.string(), broken.size(), ec ? ": " + ec.message() : std::string(), list));
    }
};

// ---- SaveStore --------------------------------------------------------------

SaveStore::SaveStore() : impl_(std::make_unique<Impl>()) {}

SaveStore::SaveStore(const fs::path& directory) : SaveStore() { Open(directory); }

SaveStore::~SaveStore() {
    WaitForWrites();  // a failure of the last write is still told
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
    WaitForWrites();  // what was handed over goes to the folder it was meant for
    impl_->Unlock();
    impl_->entries.clear();
    impl_->writeBlocked = false;
    impl_->blockReason.clear();
    impl_->directory = directory;
    impl_->target = directory.empty() ? fs::path() : impl_->File();
    if (directory.empty()) return true;

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        LogError(Format("[Save] Cannot create the save directory '{0}': {1}", directory.string(), ec.message()));
        return true;
    }
    impl_->Lock();
    fs::path file = impl_->File();
    fs::path tmp = file;
    tmp += ".tmp";
    // Not while another game owns the folder: the file may be its write under way.
    if (!impl_->folderInUse && fs::remove(tmp, ec))
        LogInfo(Format("[Save] Removed '{0}' left by an interrupted save", tmp.string()));

    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        // A player's link (to a synced folder, say) is kept: the save is written
        // where it leads, atomically there. Renaming over the link would cut it.
        fs::path resolved = fs::canonical(file, ec);
        if (ec) {
            impl_->BlockWrites("is a link that leads nowhere");
            LogError(Format("[Save] '{0}' is a symbolic link that leads to no file ({1}); it is left as it is, and "
                            "progress is kept in memory only",
                            file.string(), ec.message()));
            return true;
        }
        impl_->target = resolved;
        LogInfo(Format("[Save] '{0}' is a link; saves are written to '{1}'", file.string(), resolved.string()));
    } else if (!fs::exists(file, ec)) {
        LogInfo("[Save] No save file, starting fresh");
        return true;
    }
    std::string text, problem;
    switch (ReadWholeFile(file, text, problem)) {
        case ReadResult::Ok: break;
        case ReadResult::NotAFile:
            // Left as it is: a directory may hold the player's things, and nothing here is ours to move.
            impl_->BlockWrites(problem);
            LogError(Format("[Save] '{0}' {1}; it is left as it is, and progress is kept in memory only",
                            file.string(), problem));
            return true;
        case ReadResult::Failed:
            impl_->BlockWrites("could not be read");
            LogError(Format("[Save] Cannot read '{0}' ({1}); it will not be overwritten", file.string(), problem));
            return true;
    }
    json root;
    JsonTextError parseError;
    std::string reason;
    std::vector<std::string> broken;
    if (!ParseJsonText(text, root, parseError)) {
        reason = text.find_first_not_of(" \t\r\n") == std::string::npos ? "empty file"
                 : parseError.path.empty() ? "not valid JSON"
                                           : Format("{0} at {1}", parseError.message, parseError.path);
    } else if (impl_->Parse(root, reason, broken)) {
        if (!broken.empty()) impl_->KeepCopyAside(broken);
        return true;
    }
    impl_->KeepAside(reason);
    impl_->target = impl_->File();  // a link is moved aside as it is; the next save is a plain file
    return true;
}

bool SaveStore::folderInUse() const { return impl_->folderInUse; }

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
    ReportWrites();
    if (!impl_->saveRequired) return;
    if (unscaledDelta > 0.0f) impl_->pendingSeconds += unscaledDelta;
    if (impl_->pendingSeconds >= kAutoSaveDelay) SaveNow();
}

void SaveStore::SaveNow() { Submit(); }

void SaveStore::SaveNow(std::function<void(bool written)> onWritten) {
    if (!Submit()) {
        if (onWritten) onWritten(false);
        return;
    }
    if (onWritten) impl_->onWritten.emplace_back(impl_->writer->submitted(), std::move(onWritten));
    ReportWrites();  // the browser has written already
}

bool SaveStore::Save() { return Submit() && WaitForWrites(); }

bool SaveStore::WaitForWrites() {
    if (!impl_->writer) return true;
    const bool ok = impl_->writer->Wait();
    ReportWrites();
    return ok;
}

void SaveStore::ReportWrites() {
    if (!impl_->writer) return;
    const std::uint64_t finished = impl_->writer->finished();
    std::vector<std::string> errors = impl_->writer->TakeErrors();
    for (const std::string& error : errors) LogError("[Save] Save failed: " + error);
    const bool failed = impl_->writer->lastFailed();
    // Retried after another delay, unless a later write has put everything on disk since.
    if (!errors.empty() && failed && !impl_->saveRequired) {
        impl_->saveRequired = true;
        impl_->pendingSeconds = 0.0;
    }
    auto& waiting = impl_->onWritten;
    std::size_t told = 0;
    while (told < waiting.size() && waiting[told].first <= finished) ++told;
    if (told == 0) return;
    // Taken out first: a callback may save again and add to the list.
    std::vector<std::pair<std::uint64_t, std::function<void(bool)>>> due(
        std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.begin() + static_cast<long>(told)));
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<long>(told));
    for (auto& entry : due) entry.second(!failed);
}

bool SaveStore::Submit() {
    if (impl_->directory.empty()) {
        // Nothing to retry: a memory-only store never gains a directory by waiting.
        impl_->saveRequired = false;
        impl_->pendingSeconds = 0.0;
        LogWarning("[Save] No save directory; the state stays in memory only");
        return false;
    }
    impl_->pendingSeconds = 0.0;
    if (impl_->writeBlocked) {
        LogError(Format("[Save] Not saving: '{0}' {1}", impl_->File().string(), impl_->blockReason));
        return false;
    }
    std::error_code ec;
    fs::create_directories(impl_->directory, ec);  // it may have been removed since Open
    // Invalid UTF-8 in a string field is replaced rather than failing the whole save.
    std::map<std::int32_t, json> built;
    std::string text = impl_->Build(built).dump(2, ' ', false, json::error_handler_t::replace);
    text += '\n';
    // What this text holds is what a later save builds on (a field that
    // cannot be written then keeps this value). A write that fails raises
    // the flag again, and the next text holds all of it.
    for (auto& [hash, record] : built) impl_->entries[hash].raw = std::move(record);
    impl_->saveRequired = false;
    if (!impl_->writer) impl_->writer = std::make_unique<SaveWriter>();
    impl_->writer->Submit(impl_->target, std::move(text));
#if defined(__EMSCRIPTEN__)
    // Written already (no writer thread here). The browser's files live in
    // memory: the page copies them to IndexedDB now (FS.syncfs).
    if (!impl_->writer->lastFailed()) {
        EM_ASM({
            if (Module.kestovaPersist) Module.kestovaPersist();
        });
    }
#endif
    return true;
}

SaveStore& SaveStore::Main() {
    static SaveStore memoryOnly;
    return g_main ? *g_main : memoryOnly;
}

void SaveStore::SetMain(SaveStore* store) { g_main = store; }

}  // namespace engine
