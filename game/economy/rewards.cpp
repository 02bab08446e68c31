/*
 * Sets up offers, pays out their rewards and remembers which were claimed.
 * CurrencyRewardsHolder::OnStart collects and initialises the rewards on its object, hides the
 * offer if it is used up, and otherwise hands the price to the button. The button's Purchased
 * event then leads to OnPurchased, which applies the rewards, records the claim and saves. The
 * holder does not take the price itself; it relies on Purchased being raised only after payment.
 */
#include "game/economy/rewards.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/economy/skins_controller.h"
#include "game/ui/currency_cloud.h"
#include "game/ui/ui_currency_button.h"

namespace Kestova {

// ---- RewardsHolder -----------------------------------------------------------------

void RewardsHolder::InitializeComponents() {
    // Emptying the list first drops pointers left from an earlier call.
    rewards.clear();
    object().GetComponents(rewards);
    for (Reward* reward : rewards) reward->Init();
}

void RewardsHolder::ApplyRewards() {
    for (Reward* reward : rewards) reward->ApplyReward();
}

// ---- CurrencyReward ----------------------------------------------------------------

void CurrencyReward::CurrencyData::Reflect(engine::Fields& f) {
    f("currencyType", currencyType)("amount", amount)("currencyImage", currencyImage)("amountText", amountText);
    f("textFormating", textFormating)("formatTheNumber", formatTheNumber);
}

void CurrencyReward::Reflect(engine::Fields& f) {
    f("currencies", currencies)("spawnCurrencyCloud", spawnCurrencyCloud)("currencyCloudType", currencyCloudType);
    f("cloudElementsAmount", cloudElementsAmount)("currencyCloudSpawnPoint", currencyCloudSpawnPoint);
    f("currencyCloudTargetPoint", currencyCloudTargetPoint);
}

std::string CurrencyReward::AmountText(const CurrencyData& line) {
    const std::string number =
        line.formatTheNumber ? CurrenciesHelper::Format(line.amount) : std::to_string(line.amount);
    // With amount 1500 and the default "x{0}" this gives "x1500", or "x1.5K" when formatTheNumber
    // is set; an empty format gives the bare number.
    return engine::Format(line.textFormating.empty() ? "{0}" : line.textFormating, number);
}

void CurrencyReward::Init() {
    for (const CurrencyData& line : currencies) {
        const Currency* currency = CurrenciesController::GetCurrency(line.currencyType);
        // An unknown currency clears the icon, but the amount is still written.
        if (engine::Image* icon = line.currencyImage.Get())
            icon->SetSprite(currency ? CurrencyUIPanelSimple::LoadIcon(currency->Icon()) : nullptr);
        if (engine::Text* text = line.amountText.Get()) text->SetText(AmountText(line));
    }
}

void CurrencyReward::Grant() {
    for (const CurrencyData& line : currencies) CurrenciesController::Add(line.currencyType, line.amount);
}

void CurrencyReward::ApplyReward() {
    if (!spawnCurrencyCloud) {
        Grant();
        return;
    }
    // The lines are copied: the reward may be gone when the first icon lands, the coins must not be.
    std::vector<std::pair<CurrencyType, int>> lines;
    for (const CurrencyData& line : currencies) lines.emplace_back(line.currencyType, line.amount);
    // The icon count does not divide the amounts: a line of 100 coins with 10 elements adds the
    // full 100 when the callback runs.
    CurrencyCloud::SpawnCurrency(CurrencyCloud::KeyOf(currencyCloudType), currencyCloudSpawnPoint.Get(),
                                 currencyCloudTargetPoint.Get(), cloudElementsAmount, "", [lines] {
                                     for (const auto& [type, amount] : lines) CurrenciesController::Add(type, amount);
                                 });
}

// ---- SkinReward --------------------------------------------------------------------

SkinsController* SkinReward::Controller() const {
    // The holder's OnStart may call CheckDisableState before this component's OnStart has filled
    // the cached pointer, so the instance is looked up then.
    return skinsController ? skinsController : SkinsController::Instance();
}

void SkinReward::OnStart() { skinsController = SkinsController::Instance(); }

void SkinReward::OnEnabled() {
    unlockedSubscription_ =
        SkinsController::SkinUnlocked.Subscribe([this](const ISkinData* skin) { OnSkinUnlocked(skin); });
}

void SkinReward::OnDisabled() {
    SkinsController::SkinUnlocked.Unsubscribe(unlockedSubscription_);
    unlockedSubscription_ = 0;
}

void SkinReward::OnSkinUnlocked(const ISkinData* skin) {
    // An unlock made elsewhere, such as in the store, hides the offer too, not just a claim made
    // here.
    if (disableIfSkinIsUnlocked && skin && skin->ID() == skinID) object().SetActive(false);
}

void SkinReward::ApplyReward() {
    if (SkinsController* controller = Controller()) controller->UnlockSkin(skinID, true);
}

bool SkinReward::CheckDisableState() {
    SkinsController* controller = Controller();
    return disableIfSkinIsUnlocked && controller && controller->IsSkinUnlocked(skinID);
}

// ---- CurrencyRewardsHolder ---------------------------------------------------------

void CurrencyRewardsHolder::Reflect(engine::Fields& f) {
    f("rewardID", rewardID)("currencyButton", currencyButton)("price", price);
    f("disableAfterPurchase", disableAfterPurchase);
}

void CurrencyRewardsHolder::OnStart() {
    InitializeComponents();
    // With rewardID "starter" the key is "CurrencyProduct_starter"; offers that share an id share
    // the key. The record must be fetched before the check below, because Claimed() is false while
    // save is null.
    save = GetSave<SimpleBoolSave>(SAVE_PREFIX + rewardID);
    if (disableAfterPurchase && Claimed()) {
        object().SetActive(false);
        return;
    }
    for (Reward* reward : rewards) {
        // One such reward hides the whole offer, so coins bundled with an already unlocked skin go
        // with it. Returning here leaves the button unwired.
        if (reward->CheckDisableState()) {
            object().SetActive(false);
            return;
        }
    }
    if (UICurrencyButton* button = currencyButton.Get()) {
        button->Init(price.amount, price.currency);
        purchasedSubscription_ = button->Purchased.Subscribe([this] { OnPurchased(); });
    } else {
        engine::LogError("[Rewards] Offer '" + rewardID + "' has no price button; it cannot be claimed.");
    }
}

void CurrencyRewardsHolder::OnDestroyed() {
    // The handler captures this, and the button may outlive the holder.
    if (UICurrencyButton* button = currencyButton.Get()) button->Purchased.Unsubscribe(purchasedSubscription_);
}

void CurrencyRewardsHolder::OnPurchased() {
    ApplyRewards();
    rewardReceived = true;
    // Recorded even when the offer can be bought again; only disableAfterPurchase makes OnStart
    // act on it. It has to precede SaveNow to be part of that write.
    if (save) save->SetValue(true);
    if (disableAfterPurchase) object().SetActive(false);
    SaveNow();  // a purchase is written at once
}

}  // namespace Kestova
