/*
 * Compares the player's balance with the price every frame and repaints the price label and lock
 * only when the answer changes. Init supplies the price and currency; until it has run, the
 * per-frame check returns at once and a tap gives its haptic tick and sound but buys nothing. A
 * tap asks for the balance again instead of relying on the look on screen, and subtracts the price
 * before raising Purchased, so subscribers run after the payment.
 */
#include "game/ui/ui_currency_button.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/core/haptic.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/ui/button_sound.h"

namespace Kestova {

void UICurrencyButton::Reflect(engine::Fields& f) {
    f("button", button)("priceText", priceText)("currencyImage", currencyImage)("lockIcon", lockIcon)(
        "shortColor", shortColor);
}

void UICurrencyButton::OnCreated() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe([this] { OnButtonClicked(); });
    if (engine::Text* label = priceText.Get()) priceColor_ = label->color;
}

void UICurrencyButton::OnUpdate() { ShowAffordability(); }

void UICurrencyButton::ShowAffordability() {
    if (!inited_) return;
    const int isShort = CurrenciesController::HasAmount(currency_, price_) ? 0 : 1;
    if (isShort == shownShort_) return;
    shownShort_ = isShort;
    if (engine::Text* label = priceText.Get()) label->SetColor(isShort ? shortColor : priceColor_);
    if (engine::Image* lock = lockIcon.Get()) lock->object().SetActive(isShort != 0);
}

void UICurrencyButton::Init(int price, CurrencyType currency) {
    price_ = price;
    currency_ = currency;
    inited_ = true;
    if (engine::Text* label = priceText.Get()) label->SetText(std::to_string(price));
    if (engine::Image* icon = currencyImage.Get()) {
        const Kestova::Currency* entry = CurrenciesController::GetCurrency(currency);
        icon->SetSprite(entry ? CurrencyUIPanelSimple::LoadIcon(entry->Icon()) : nullptr);
    }
    // Matches neither 0 nor 1, so the early return in ShowAffordability cannot skip this repaint,
    // even when a second Init gives the same answer as the first.
    shownShort_ = -1;
    ShowAffordability();
}

void UICurrencyButton::PlayHapticTick() { Haptic::Play(Haptic::HAPTIC_LIGHT); }

void UICurrencyButton::OnButtonClicked() {
    PlayHapticTick();
    PlayButtonSound();
    // A negative price would pay the player for tapping.
    if (!inited_ || price_ < 0 || !CurrenciesController::HasAmount(currency_, price_)) return;
    CurrenciesController::Substract(currency_, price_);
    Purchased.Invoke();
}

}  // namespace Kestova
