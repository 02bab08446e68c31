#pragma once
// The game's saved records. Every record derives from ISaveObject and lists
// its saved fields in Reflect; the engine's save store keeps them by key:
//     auto* coins = Kestova::GetSave<Kestova::SimpleIntSave>("coins");
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/save/save_store.h"

namespace Kestova {

class ISaveObject : public engine::SaveRecord {
public:
    // Runs just before the record is written. The game's records keep their
    // saved fields current at all times, so theirs do nothing.
    void Flush() override = 0;
};

// The record under the key in the game's save store (engine::SaveStore::Main()).
// Null when the key already holds a record of another kind (logged).
template <class T>
T* GetSave(std::string_view uniqueName) {
    return engine::SaveStore::Main().GetSaveObject<T>(uniqueName);
}
template <class T>
T* GetSave(std::int32_t hash) {
    return engine::SaveStore::Main().GetSaveObject<T>(hash);
}

// Asks the store to write soon (after engine::SaveStore::kAutoSaveDelay).
inline void MarkSaveRequired() { engine::SaveStore::Main().MarkSaveRequired(); }
// Writes every record at once (the disk work off the game thread): for what a
// player must never lose to a kill, a finished level, a purchase, a skin
// choice, a setting. Call it after the last change that belongs with it.
inline void SaveNow() { engine::SaveStore::Main().SaveNow(); }
// The same; onWritten runs on the game thread once the write has ended (true: on disk).
inline void SaveNow(std::function<void(bool written)> onWritten) {
    engine::SaveStore::Main().SaveNow(std::move(onWritten));
}

}  // namespace Kestova
