#pragma once
// A price button: shows a price and its currency's icon; a tap plays the
// haptic tick and the button sound and, when the player has the amount,
// takes it and raises Purchased. Without the amount nothing else happens.
// While the player is short of the price the button says so by more than a
// colour: the price turns to shortColor and a lock shows beside it (both
// optional, authored).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/currency.h"

namespace Kestova {

class UICurrencyButton : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Image> lockIcon;  // active exactly while the price is out of reach
    engine::Color shortColor = engine::Color::White();

    // Raised after the price was taken.
    engine::Event<> Purchased;

    void Init(int price, CurrencyType currency);
    void OnButtonClicked();

    int Price() const { return price_; }
    CurrencyType Currency() const { return currency_; }

    // The price button's tick: a light vibration (nothing when the player switched vibration off).
    static void PlayHapticTick();

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    // Follows the player's coins, whoever changes them.
    void OnUpdate() override;

private:
    void ShowAffordability();

    int price_ = 0;
    CurrencyType currency_ = CurrencyType::Coins;
    bool inited_ = false;
    int shownShort_ = -1;  // -1: not shown yet; else whether the short look is on
    engine::Color priceColor_ = engine::Color::White();  // the authored price colour, for when it is in reach
};

}  // namespace Kestova
