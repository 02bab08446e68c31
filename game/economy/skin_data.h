#pragma once
// Skin contracts: a skin record (ISkinData / AbstractSkinData), the databases
// that group mutually exclusive skins (AbstractSkinsDatabase /
// GenericSkinsDatabase<T>), the authored list of connected databases
// (SkinsHandler) and the saved records behind them.
//
// Databases are shared data assets; the only members that change during play
// are each skin's run-time binding (its saved record, hash and database),
// set once by the database's Init.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/data/fields.h"
#include "game/core/save_object.h"

namespace Kestova {

class AbstractSkinsDatabase;

// Per-skin saved record, under the skin's id itself.
class SkinSave : public ISaveObject {
public:
    bool isUnlocked = false;
    bool IsUnlocked() const { return isUnlocked; }
    void SetIsUnlocked(bool value) { isUnlocked = value; }
    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("isUnlocked", isUnlocked); }
};

// The selection record under "Skin Controller Save": the hash of the selected
// skin of each database (none when fresh).
class SkinControllerSave : public ISaveObject {
public:
    std::vector<std::int32_t> selectedSkins;
    int SelectedSkinsCount() const { return static_cast<int>(selectedSkins.size()); }
    std::int32_t GetSelectedSkin(int index) const { return selectedSkins.at(static_cast<std::size_t>(index)); }
    void Update(std::vector<std::int32_t> newSelectedSkins) { selectedSkins = std::move(newSelectedSkins); }
    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("selectedSkins", selectedSkins); }
};

class ISkinData {
public:
    virtual ~ISkinData() = default;
    virtual const std::string& ID() const = 0;
    // String hash of ID: the skin's identity in saved data.
    virtual std::int32_t Hash() const = 0;
    // From the skin's own saved record; false before Initialise.
    virtual bool IsUnlocked() const = 0;
    virtual const AbstractSkinsDatabase* SkinsProvider() const = 0;
    // Binds saved record, hash and database.
    virtual void Initialise(const AbstractSkinsDatabase* provider) const = 0;
    virtual void Unlock() const = 0;
};

// Base of every concrete skin record (EnvironmentSkinData...).
class AbstractSkinData : public ISkinData {
public:
    std::string id;  // authored, unique

    const std::string& ID() const override { return id; }
    std::int32_t Hash() const override { return hash_; }
    bool IsUnlocked() const override { return save_ && save_->IsUnlocked(); }
    const AbstractSkinsDatabase* SkinsProvider() const override { return skinsProvider_; }
    void Initialise(const AbstractSkinsDatabase* provider) const override;
    void Unlock() const override {
        if (save_) save_->SetIsUnlocked(true);
    }

    virtual void Reflect(engine::Fields& f) { f("id", id); }

private:
    mutable std::int32_t hash_ = 0;
    mutable const AbstractSkinsDatabase* skinsProvider_ = nullptr;
    mutable SkinSave* save_ = nullptr;
};

class AbstractSkinsDatabase : public engine::Asset {
public:
    virtual int SkinsCount() const = 0;
    // The concrete skin record kind.
    virtual std::type_index SkinType() const = 0;
    // Null for an index out of range.
    virtual const ISkinData* GetSkinData(int index) const = 0;
    // The first skin whose ID is exactly id; null when none.
    virtual const ISkinData* GetSkinData(const std::string& id) const = 0;
    // Binds every skin (saved record, hash, this database), in array order.
    virtual void Init() const = 0;
};

template <class T>
class GenericSkinsDatabase : public AbstractSkinsDatabase {
public:
    std::vector<T> skins;

    const std::vector<T>& Skins() const { return skins; }
    int SkinsCount() const override { return static_cast<int>(skins.size()); }
    std::type_index SkinType() const override { return typeid(T); }
    const ISkinData* GetSkinData(int index) const override {
        if (index < 0 || index >= SkinsCount()) return nullptr;
        return &skins[static_cast<std::size_t>(index)];
    }
    const ISkinData* GetSkinData(const std::string& id) const override {
        for (const T& skin : skins)
            if (skin.ID() == id) return &skin;
        return nullptr;
    }
    void Init() const override {
        for (const T& skin : skins) skin.Initialise(this);
    }
    void Reflect(engine::Fields& f) override { f("skins", skins); }
};

// The authored list of databases the skins controller manages, in order.
class SkinsHandler : public engine::Asset {
public:
    std::vector<const AbstractSkinsDatabase*> skinProviders;

    const std::vector<const AbstractSkinsDatabase*>& SkinsProviders() const { return skinProviders; }
    int ProvidersCount() const { return static_cast<int>(skinProviders.size()); }
    const AbstractSkinsDatabase* GetSkinsProvider(int index) const {
        if (index < 0 || index >= ProvidersCount()) return nullptr;
        return skinProviders[static_cast<std::size_t>(index)];
    }
    // The first database of the kind; null when none.
    const AbstractSkinsDatabase* GetSkinsProvider(std::type_index providerType) const;
    bool HasSkinsProvider(std::type_index providerType) const { return GetSkinsProvider(providerType) != nullptr; }
    bool HasSkinsProvider(const AbstractSkinsDatabase* provider) const;

    void Reflect(engine::Fields& f) override { f("skinProviders", skinProviders); }
};

}  // namespace Kestova
