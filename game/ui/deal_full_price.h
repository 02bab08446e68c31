#pragma once
// The deal of the day's usual price, struck through beside the deal's own:
// the store's price of the skin the offer gives. Hidden (its object off) when
// the store does not sell that skin for coins or asks no more than the deal.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Kestova {

class SkinReward;
class CurrencyRewardsHolder;

class DealFullPrice : public engine::Component {
public:
    // Authored
    engine::Ref<SkinReward> reward;              // the skin the deal gives
    engine::Ref<CurrencyRewardsHolder> holder;   // the deal's price
    engine::Ref<engine::Text> priceText;

    // The store's coin price of the deal's skin; 0 when it sells none.
    int FullPrice() const;

    void Reflect(engine::Fields& f) override;

protected:
    // The catalogue is up by the first frame (the store page is made before it).
    void OnStart() override;
};

}  // namespace Kestova
