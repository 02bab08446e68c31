/*
 * Restores, changes and reports which skin is selected in each connected database. The selection
 * lives in selectedSkins as one entry per database, and its hashes are copied to the saved record
 * after start-up and after each later selection. Lookups by id compare hashes across the databases
 * in handler order, and the overloads taking an id resolve it that way before handing over to the
 * pointer versions.
 */
#include "game/economy/skins_controller.h"

#include "engine/core/hash.h"
#include "engine/core/log.h"

namespace Kestova {

void SkinsController::Init() {
    instance = this;
    save = GetSave<SkinControllerSave>(SAVE_KEY);
    selectedSkins.clear();
    if (!handler) engine::LogError("[Skin Controller] No skins handler is linked; there are no skins.");
    if (handler)
        for (const AbstractSkinsDatabase* database : handler->SkinsProviders()) InitProvider(database);
    // Runs after the loop because it replaces the whole saved list: done earlier, it would erase
    // the hashes that databases still waiting for InitProvider need to find.
    UpdateSave();
}

void SkinsController::OnDestroyed() {
    // A newer controller may already have registered itself, and its pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

// Saved hashes don't say which database they belong to, so each database looks for its own skins
// in the full list. Database order decides, not saved order: with skins 10, 20, 30 and a saved
// list of 30, 20, the match is 20. If 20 is locked the default is taken and 30 is not tried.
void SkinsController::InitProvider(const AbstractSkinsDatabase* database) {
    if (!database) {
        engine::LogError("[Skin Controller] The skins handler lists an empty skin database.");
        return;
    }
    database->Init();
    if (save) {
        for (int i = 0; i < database->SkinsCount(); ++i) {
            const ISkinData* skin = database->GetSkinData(i);
            for (std::int32_t hash : save->selectedSkins) {
                if (hash != skin->Hash()) continue;
                if (skin->IsUnlocked()) {
                    SetSelection(database, skin);
                    return;
                }
                // A hand-edited or damaged save cannot dress the room in a skin nobody bought.
                engine::LogWarning("[Skin Controller] The saved skin '" + skin->ID() +
                                   "' is not unlocked; the default skin is selected instead");
                UnlockAndSelectDefaultSkin(database);
                return;
            }
        }
    }
    // First run, or the saved skin is no longer in the database.
    UnlockAndSelectDefaultSkin(database);
}

// Replaces the database's entry in place, which keeps one entry per database. The skin must not be
// null, since UpdateSave calls Hash on every entry.
void SkinsController::SetSelection(const AbstractSkinsDatabase* database, const ISkinData* skin) {
    for (auto& entry : selectedSkins) {
        if (entry.first == database) {
            entry.second = skin;
            return;
        }
    }
    selectedSkins.emplace_back(database, skin);
}

const ISkinData* SkinsController::GetSelectedSkin(const AbstractSkinsDatabase* database) const {
    if (!database) return nullptr;
    for (const auto& entry : selectedSkins)
        if (entry.first == database) return entry.second;
    return nullptr;
}

// The default is the skin at index 0. It is unlocked directly, so neither event is raised, and the
// saved list is left for Init to update. An empty database gets no entry, so its selected skin
// reads as null.
const ISkinData* SkinsController::UnlockAndSelectDefaultSkin(const AbstractSkinsDatabase* database) {
    if (!database || database->SkinsCount() == 0) return nullptr;
    const ISkinData* skin = database->GetSkinData(0);
    skin->Unlock();
    SetSelection(database, skin);
    return skin;
}

// Rebuilds the list from the current entries alone, so a saved hash that matched no connected
// database is dropped here.
void SkinsController::UpdateSave() {
    if (!save) return;
    std::vector<std::int32_t> hashes;
    hashes.reserve(selectedSkins.size());
    for (const auto& entry : selectedSkins) hashes.push_back(entry.second->Hash());
    // No save here: the caller writes at the end of what the player did (a choice or a purchase in the store,
    // an offer), so a kill never finds half of it on disk.
    save->Update(std::move(hashes));
}

const ISkinData* SkinsController::GetSkinData(const std::string& skinId) {
    const std::int32_t hash = engine::StringHash(skinId);
    if (handler)
        for (const AbstractSkinsDatabase* database : handler->SkinsProviders()) {
            if (!database) continue;
            for (int i = 0; i < database->SkinsCount(); ++i)
                if (database->GetSkinData(i)->Hash() == hash) return database->GetSkinData(i);
        }
    engine::LogError("[Skin Controller] There are no skin with id:'" + skinId + "' in any connected skin databases");
    return nullptr;
}

// Repeats the search of GetSkinData instead of calling it, because that one logs an error for an
// unknown id.
bool SkinsController::IsSkinUnlocked(const std::string& skinId) const {
    const std::int32_t hash = engine::StringHash(skinId);
    if (handler)
        for (const AbstractSkinsDatabase* database : handler->SkinsProviders()) {
            if (!database) continue;
            for (int i = 0; i < database->SkinsCount(); ++i)
                if (database->GetSkinData(i)->Hash() == hash) return database->GetSkinData(i)->IsUnlocked();
        }
    return false;
}

// Doesn't check that the skin is unlocked; one still locked at the next Init gives way to the
// default. The event comes last, so listeners already see the new selection and the updated
// record.
void SkinsController::SelectSkin(const ISkinData* data) {
    if (!data) return;
    SetSelection(data->SkinsProvider(), data);
    UpdateSave();
    SkinSelected.Invoke(data);
}

void SkinsController::SelectSkin(const std::string& skinId) {
    if (const ISkinData* skin = GetSkinData(skinId)) SelectSkin(skin);
}

// SkinUnlocked is raised on every call, even for a skin that was already unlocked. With select
// set, listeners hear of the unlock before the selection.
void SkinsController::UnlockSkin(const ISkinData* skinData, bool select) {
    if (!skinData) return;
    skinData->Unlock();
    SkinUnlocked.Invoke(skinData);
    if (select) SelectSkin(skinData);
}

void SkinsController::UnlockSkin(const std::string& skinId, bool select) {
    if (const ISkinData* skin = GetSkinData(skinId)) UnlockSkin(skin, select);
}

// Compares addresses, so the pointer must be the database's own object, as GetSkinData returns it.
bool SkinsController::IsSkinSelected(const ISkinData* skinData) {
    if (!skinData) return false;
    for (const auto& entry : selectedSkins)
        if (entry.second == skinData) return true;
    return false;
}

// An unknown id gives false, but also logs the error from GetSkinData.
bool SkinsController::IsSkinSelected(const std::string& skinId) {
    const ISkinData* skin = GetSkinData(skinId);
    return skin && IsSkinSelected(skin);
}

}  // namespace Kestova
