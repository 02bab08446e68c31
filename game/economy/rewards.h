#pragma once
// Offers: a scene object with a holder and one or more rewards. Claiming the
// offer applies every reward on the holder's object, in component order.
//   CurrencyReward          grants currency lines (at once, or when a cloud of
//                           flying icons reaches its target)
//   SkinReward              unlocks and selects a skin; can hide the offer
//                           once that skin is unlocked
//   CurrencyRewardsHolder   claimed by paying through a price button; can be
//                           limited to one claim ever ("CurrencyProduct_" + id)
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/simple_bool_save.h"
#include "game/economy/currency.h"

namespace Kestova {

class ISkinData;
class SkinsController;
class UICurrencyButton;

class Reward : public engine::Component {
public:
    virtual void Init() {}
    virtual void ApplyReward() = 0;
    // True when the offer should be hidden (the reward means nothing any more).
    virtual bool CheckDisableState() { return false; }
};

class RewardsHolder : public engine::Component {
public:
    bool RewardReceived() const { return rewardReceived; }
    const std::vector<Reward*>& Rewards() const { return rewards; }

    // Collects the rewards on this object, in component order, and initialises each.
    void InitializeComponents();
    void ApplyRewards();

protected:
    bool rewardReceived = false;
    std::vector<Reward*> rewards;
};

class CurrencyReward : public Reward {
public:
    struct CurrencyData {
        CurrencyType currencyType = CurrencyType::Coins;
        int amount = 0;
        engine::Ref<engine::Image> currencyImage;
        engine::Ref<engine::Text> amountText;
        std::string textFormating = "x{0}";  // empty: just the number
        bool formatTheNumber = false;        // "1.5K" instead of "1500"
        void Reflect(engine::Fields& f);
    };

    // Authored
    std::vector<CurrencyData> currencies;
    bool spawnCurrencyCloud = false;
    CurrencyType currencyCloudType = CurrencyType::Coins;
    int cloudElementsAmount = 10;
    engine::Ref<engine::RectTransform> currencyCloudSpawnPoint;
    engine::Ref<engine::RectTransform> currencyCloudTargetPoint;

    void Init() override;
    void ApplyReward() override;
    // The amount text of a line, as Init writes it.
    static std::string AmountText(const CurrencyData& line);

    void Reflect(engine::Fields& f) override;

private:
    void Grant();
};

class SkinReward : public Reward {
public:
    // Authored
    std::string skinID;
    bool disableIfSkinIsUnlocked = false;

    void ApplyReward() override;
    bool CheckDisableState() override;

    void Reflect(engine::Fields& f) override { f("skinID", skinID)("disableIfSkinIsUnlocked", disableIfSkinIsUnlocked); }

protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    SkinsController* Controller() const;
    void OnSkinUnlocked(const ISkinData* skin);

    SkinsController* skinsController = nullptr;
    engine::SubscriptionId unlockedSubscription_ = 0;
};

struct CurrencyPrice {
    CurrencyType currency = CurrencyType::Coins;
    int amount = 0;
    void Reflect(engine::Fields& f) { f("currency", currency)("amount", amount); }
};

class CurrencyRewardsHolder : public RewardsHolder {
public:
    static constexpr const char* SAVE_PREFIX = "CurrencyProduct_";

    // Authored
    std::string rewardID;
    engine::Ref<UICurrencyButton> currencyButton;
    CurrencyPrice price;
    bool disableAfterPurchase = false;

    void Reflect(engine::Fields& f) override;
    // True once claimed (saved).
    bool Claimed() const { return save && save->Value(); }

protected:
    // The offer's set-up waits for the first frame: the store page that holds
    // it is created before the skins are loaded, and a skin offer must know
    // whether its skin is unlocked.
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnPurchased();

    SimpleBoolSave* save = nullptr;
    engine::SubscriptionId purchasedSubscription_ = 0;
};

}  // namespace Kestova
