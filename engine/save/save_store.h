#pragma once
// The save store: typed records by key, a save-required flag with a delayed
// automatic save, and atomic writes of one JSON file.
//
//     auto* level = store.GetSaveObject<Kestova::SimpleIntSave>("level_number");
//     level->SetValue(level->Value() + 1);
//     store.MarkSaveRequired();            // written kAutoSaveDelay later by Update
//
// Keys are the 32-bit StringHash of the name, so the name and its hash reach
// the same record. The file keeps every record it was given, including the
// ones no code has asked for in this run (their JSON is written back as read).
//
// File layout (save.json in the store's directory):
//     {"version": 1, "records": {"level_number": {"hash": 123, "fields": {"value": 4}},
//                                "#-5678": {"hash": -5678, "fields": {...}}}}
// A record is named by its string key when one was given, else "#<hash>".
//
// The records live on one thread (the game's). A save serialises them there
// and hands the text to a writer thread for the disk work (SaveWriter); the
// browser build writes on the spot. Nothing here throws.
//
// One game per folder: Open takes a lock on save.json.lock that lasts as long
// as the store (or the process) lives. A second process finds it taken, says
// so, and never writes (folderInUse()); the game then refuses to start.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/data/fields.h"
#include "engine/save/save_record.h"

namespace engine {

namespace detail {

// Type-erased holder of one live record.
struct SaveHolder {
    virtual ~SaveHolder() = default;
    virtual void* Object() = 0;
    virtual void Flush() = 0;
    virtual void Reflect(Fields& f) = 0;
};

template <class T>
struct SaveHolderImpl final : SaveHolder {
    T value{};
    void* Object() override { return &value; }
    void Flush() override {
        if constexpr (std::is_base_of_v<SaveRecord, T>) value.Flush();
    }
    void Reflect(Fields& f) override { value.Reflect(f); }
};

}  // namespace detail

class SaveStore {
public:
    // Seconds of unscaled time between MarkSaveRequired and the automatic save.
    // Lower means more disk writes while the player taps through menus; higher
    // means more progress lost when the process dies without a pause event.
    static constexpr float kAutoSaveDelay = 3.0f;
    static constexpr int kFileVersion = 1;
    static constexpr const char* kFileName = "save.json";

    // A store with no directory keeps records in memory only (Save reports it).
    SaveStore();
    // Same as SaveStore() followed by Open(directory).
    explicit SaveStore(const std::filesystem::path& directory);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Reads directory/save.json (creating the directory when missing). A missing
    // file gives a fresh store; an empty or broken one gives a fresh store, a
    // warning, and is kept aside as save.json.corrupt-<n>. A file whose shape is
    // right keeps every well-formed record: a malformed one (not an object,
    // "fields" not an object, no hash to be known by, a second record for one
    // key) is left out, named in one warning, and the whole file is copied to
    // save.json.corrupt-<n> first. A record is known by its key; a stored
    // "hash" that disagrees is warned about and rewritten. A save.json that is
    // no plain file (a directory, a FIFO) is reported by its kind, never read
    // and never replaced: saves then fail, saying why. A leftover
    // save.json.tmp from an interrupted write is removed. A save.json that is a
    // symbolic link is read and written through to its target (the link
    // stays); one that leads nowhere is refused like a file that cannot be
    // read. A folder whose lock another process holds is still read, but
    // never written (folderInUse()). Returns false (with an error logged) only
    // when the store already holds records; an unusable directory is logged
    // and later saves fail, but the store still works in memory.
    bool Open(const std::filesystem::path& directory);
    // True when Open found the folder locked by another running process.
    bool folderInUse() const;
    // The directory given to Open (empty when memory-only).
    const std::filesystem::path& directory() const;
    std::filesystem::path FilePath() const;

    // The record under the key, created with its constructor defaults and then
    // filled from the file on first request. The pointer stays valid for the
    // life of the store. Null (with a "[Save]" error) when the key was first
    // asked for as another kind.
    template <class T>
    T* GetSaveObject(std::string_view uniqueName) {
        return Typed<T>(Acquire(HashOf(uniqueName), uniqueName, true, typeid(T), &Make<T>));
    }
    template <class T>
    T* GetSaveObject(std::int32_t hash) {
        return Typed<T>(Acquire(hash, {}, false, typeid(T), &Make<T>));
    }

    // Raises the flag: Update saves kAutoSaveDelay seconds after the first raise
    // (raising again meanwhile does not push the save back).
    void MarkSaveRequired();
    bool saveRequired() const;
    // Drives the automatic save (SaveNow once the delay has passed) and reports
    // the writes that failed since the last call; unscaledDelta in seconds.
    void Update(float unscaledDelta);
    // "Write now", without waiting: every record is serialised at once on this
    // thread (Flush first), the flag is cleared, and the writer thread does
    // the disk work. For milestones (a finished level, a purchase, a skin
    // choice, a setting) and for a page being hidden or closed. A write that
    // fails is logged with "[Save] Save failed: " by the next Update,
    // WaitForWrites or Save, and raises the flag again so the automatic save
    // retries. The browser build writes before it returns.
    void SaveNow();
    // The same, and onWritten runs on this thread (from Update, WaitForWrites
    // or Save) once the write has ended: true when these records are on disk.
    // At once (false) when nothing could be handed over (no folder, writes
    // refused).
    void SaveNow(std::function<void(bool written)> onWritten);
    // Blocks until every write handed to the writer has ended and reports the
    // failed ones; true when the last one succeeded (or there was none).
    bool WaitForWrites();
    // SaveNow, then WaitForWrites: every record is on disk when it returns
    // true. False when the write failed (logged with "[Save]"; a write past the
    // file-size limit too, as SIGXFSZ is ignored rather than killing the
    // game); the flag then stays raised so the automatic save retries after
    // another delay. Records stay as they are. A field holding NaN or an
    // infinity is not written: it keeps the value saved last, with a warning.
    bool Save();

    // The store the game's static services use. Until SetMain is given one, a
    // memory-only store owned by the engine answers.
    static SaveStore& Main();
    // Not owned; the caller keeps it alive while it is main. Null restores the
    // memory-only store.
    static void SetMain(SaveStore* store);

private:
    struct Impl;
    using Factory = std::unique_ptr<detail::SaveHolder> (*)();

    template <class T>
    static std::unique_ptr<detail::SaveHolder> Make() {
        static_assert(std::is_default_constructible_v<T>, "save records need a default constructor");
        static_assert(Reflectable<T>, "save records need a member Reflect(engine::Fields&)");
        return std::make_unique<detail::SaveHolderImpl<T>>();
    }
    template <class T>
    static T* Typed(detail::SaveHolder* holder) {
        return holder ? static_cast<T*>(holder->Object()) : nullptr;
    }
    static std::int32_t HashOf(std::string_view name);
    detail::SaveHolder* Acquire(std::int32_t hash, std::string_view name, bool named, std::type_index kind,
                                Factory make);
    // Serialises and hands the text to the writer; false when nothing was handed over (logged).
    bool Submit();
    // Logs the writer's failures and raises the flag again after one.
    void ReportWrites();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
