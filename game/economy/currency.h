#pragma once
// The game's money: currency kinds, their authored entries, their saved
// amounts and change notifications.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/core/save_object.h"

namespace Kestova {

enum class CurrencyType : std::int32_t { Coins = 0 };

class Currency;

// Listeners get the currency (its amount already changed) and the signed change.
using CurrencyCallback = engine::Delegate<Currency&, int>;

// Display options of a currency.
struct CurrencyData {
    bool displayAlways = false;
    bool DisplayAlways() const { return displayAlways; }
    void Init(const Currency&) const {}
    void Reflect(engine::Fields& f) { f("displayAlways", displayAlways); }
};

class Currency {
public:
    // Settings of the icons that fly to a coin counter.
    struct FloatingCloudCase {
        bool addToCloud = false;
        float radius = 0.0f;  // reference pixels
        engine::Ref<engine::SceneObject> specialTemplate;
        std::string appearAudioClip;
        std::string collectAudioClip;
        void Reflect(engine::Fields& f) {
            f("addToCloud", addToCloud)("radius", radius)("specialTemplate", specialTemplate)(
                "appearAudioClip", appearAudioClip)("collectAudioClip", collectAudioClip);
        }
    };

    // The saved amount; a fresh record holds -1, meaning never saved.
    class Save : public ISaveObject {
    public:
        int amount = -1;
        int Amount() const { return amount; }
        void SetAmount(int value) { amount = value; }
        void Flush() override {}
        // Read wide: an amount past a 32-bit int in the file is clamped (and logged), not lost to the default.
        void Reflect(engine::Fields& f) override;
    };

    // Authored
    CurrencyType currencyType = CurrencyType::Coins;
    int defaultAmount = 0;
    std::string icon;  // sprite name
    CurrencyData data;
    FloatingCloudCase floatingCloud;

    // Run-time binding, not authored: the entry itself lives in a shared data
    // asset, so these are the only members that change during play.
    mutable engine::Event<Currency&, int> OnCurrencyChanged;
    mutable Save* save = nullptr;

    CurrencyType GetCurrencyType() const { return currencyType; }
    int DefaultAmount() const { return defaultAmount; }
    const std::string& Icon() const { return icon; }
    const CurrencyData& Data() const { return data; }
    const FloatingCloudCase& FloatingCloud() const { return floatingCloud; }

    // Reads and writes the saved amount directly: no save flag, no notification.
    int Amount() const { return save ? save->amount : 0; }
    void SetAmount(int value) const {
        if (save) save->amount = value;
    }
    std::string AmountFormatted() const;

    void Init() const { data.Init(*this); }
    void SetSave(Save* record) const { save = record; }
    void InvokeChangeEvent(int difference) const;

    void Reflect(engine::Fields& f);
};

class CurrenciesDatabase : public engine::Asset {
public:
    std::vector<Currency> currencies;
    const std::vector<Currency>& Currencies() const { return currencies; }
    void Init() const {
        for (const auto& c : currencies) c.Init();
    }
    void Reflect(engine::Fields& f) override { f("currencies", currencies); }
};

}  // namespace Kestova

template <>
struct engine::EnumNames<Kestova::CurrencyType> {
    static constexpr std::pair<Kestova::CurrencyType, const char*> values[] = {{Kestova::CurrencyType::Coins, "Coins"}};
};
