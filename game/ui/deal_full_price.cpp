#include "game/ui/deal_full_price.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/economy/rewards.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skin_store_database.h"

namespace Kestova {

void DealFullPrice::Reflect(engine::Fields& f) { f("reward", reward)("holder", holder)("priceText", priceText); }

int DealFullPrice::FullPrice() const {
    const SkinReward* skin = reward.Get();
    const SkinStore::SkinStoreDatabase* database = SkinStore::SkinStoreController::Database();
    if (!skin || !database) return 0;
    for (const SkinStore::SkinStoreProductData& product : database->Products())
        if (product.SkinId() == skin->skinID &&
            product.PurchType() == SkinStore::SkinStoreProductData::PurchaseType::InGameCurrency)
            return product.Cost();
    return 0;
}

void DealFullPrice::OnStart() {
    const CurrencyRewardsHolder* deal = holder.Get();
    const int full = FullPrice();
    const bool shown = deal && full > deal->price.amount;
    if (engine::Text* text = priceText.Get()) text->SetText(shown ? std::to_string(full) : std::string());
    object().SetActive(shown);
}

}  // namespace Kestova
