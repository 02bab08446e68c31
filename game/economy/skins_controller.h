#pragma once
// Owns the unlock and selection state of every skin of every connected
// database: exactly one skin of each database (with skins) is selected after
// Init. State persists in "Skin Controller Save" (the selected hashes) and
// one record per skin id (unlocked). Unlocks and selections are announced
// through the static events SkinUnlocked and SkinSelected, which may be
// subscribed before Init; the skin passed stays valid for the whole run.
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/economy/skin_data.h"

namespace Kestova {

// What the skin store needs of the skins controller.
class ISkinsProvider {
public:
    virtual ~ISkinsProvider() = default;
    virtual const ISkinData* GetSkinData(const std::string& skinId) = 0;
    virtual void UnlockSkin(const ISkinData* skinData, bool select) = 0;
    virtual void UnlockSkin(const std::string& skinId, bool select) = 0;
    virtual bool IsSkinSelected(const ISkinData* skinData) = 0;
    virtual bool IsSkinSelected(const std::string& skinId) = 0;
    virtual void SelectSkin(const ISkinData* data) = 0;
    virtual void SelectSkin(const std::string& skinId) = 0;
};

class SkinsController : public engine::Component, public ISkinsProvider {
public:
    using SkinCallback = engine::Delegate<const ISkinData*>;

    static constexpr const char* SAVE_KEY = "Skin Controller Save";

    // Authored
    const SkinsHandler* handler = nullptr;

    static SkinsController* Instance() { return instance; }
    const SkinsHandler* Handler() const { return handler; }

    // Loads state and selects defaults; once at start-up.
    void Init();

    const ISkinData* GetSkinData(const std::string& skinId) override;
    void UnlockSkin(const ISkinData* skinData, bool select) override;
    void UnlockSkin(const std::string& skinId, bool select) override;
    bool IsSkinSelected(const ISkinData* skinData) override;
    bool IsSkinSelected(const std::string& skinId) override;
    void SelectSkin(const ISkinData* data) override;
    void SelectSkin(const std::string& skinId) override;

    // The selected skin of the first connected database of kind T; null when none.
    template <class T>
    const ISkinData* GetSelectedSkin() {
        return GetSelectedSkin(GetProvider<T>());
    }
    // False, without logging, when no skin has the id.
    bool IsSkinUnlocked(const std::string& skinId) const;

    static void AddSkinUnlockedListener(const SkinCallback& callback) { SkinUnlocked.Add(callback); }
    static void RemoveSkinUnlockedListener(const SkinCallback& callback) { SkinUnlocked.Remove(callback); }
    static void AddSkinSelectedListener(const SkinCallback& callback) { SkinSelected.Add(callback); }
    static void RemoveSkinSelectedListener(const SkinCallback& callback) { SkinSelected.Remove(callback); }

    // Raised after UnlockSkin unlocked a skin / after SelectSkin selected one.
    static inline engine::Event<const ISkinData*> SkinUnlocked;
    static inline engine::Event<const ISkinData*> SkinSelected;

    void Reflect(engine::Fields& f) override { f("handler", handler); }

protected:
    void OnDestroyed() override;

private:
    void InitProvider(const AbstractSkinsDatabase* database);
    const ISkinData* GetSelectedSkin(const AbstractSkinsDatabase* database) const;
    const ISkinData* UnlockAndSelectDefaultSkin(const AbstractSkinsDatabase* database);
    template <class T>
    const ISkinData* UnlockAndSelect() {
        const AbstractSkinsDatabase* database = GetProvider<T>();
        return database ? UnlockAndSelectDefaultSkin(database) : nullptr;
    }
    template <class T>
    const AbstractSkinsDatabase* GetProvider() const {
        if (!handler) return nullptr;
        for (const AbstractSkinsDatabase* database : handler->SkinsProviders())
            if (dynamic_cast<const T*>(database)) return database;
        return nullptr;
    }
    void SetSelection(const AbstractSkinsDatabase* database, const ISkinData* skin);
    void UpdateSave();

    static inline SkinsController* instance = nullptr;
    SkinControllerSave* save = nullptr;
    // The selected skin of each database, in the order databases were first selected.
    std::vector<std::pair<const AbstractSkinsDatabase*, const ISkinData*>> selectedSkins;
};

}  // namespace Kestova
