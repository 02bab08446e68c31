/*
 * Shows one currency's amount and icon and rewrites the label when that currency changes. Init
 * looks the currency up, draws it and calls Activate, which subscribes the panel's single
 * delegate. listening_ counts the subscriptions held on currency_, so they can all be removed
 * before the panel switches currency or goes away.
 */
#include "game/economy/currency_ui_panel_simple.h"

#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currencies_controller.h"

namespace Kestova {

// The delegate captures this, so it must not stay subscribed after the panel is gone. It is a
// member so that Remove gets the same delegate that Add was given.
CurrencyUIPanelSimple::CurrencyUIPanelSimple()
    : onChanged_([this](Kestova::Currency& changed, int) { Write(changed); }) {}

void CurrencyUIPanelSimple::Reflect(engine::Fields& f) {
    f("currencyType", currencyType)("updateOnChange", updateOnChange)("useFormattedAmount", useFormattedAmount);
    f("text", text)("icon", icon);
}

void CurrencyUIPanelSimple::OnCreated() {
    rectTransformRef_ = dynamic_cast<engine::RectTransform*>(&transform());
    Init();
}

void CurrencyUIPanelSimple::OnDestroyed() {
    if (listening_ == 0 || !currency_ || !CurrenciesController::IsInitialized()) return;
    // After a reset of the currencies the old entries may be gone: only touch one still in the store.
    for (const auto& entry : CurrenciesController::Currencies())
        if (&entry == currency_)
            StopListening();
}

void CurrencyUIPanelSimple::StopListening() {
    // One Remove for each Add, ending with listening_ at 0: a panel activated twice takes two
    // passes.
    for (; listening_ > 0; --listening_) currency_->OnCurrencyChanged.Remove(onChanged_);
}

const engine::Texture* CurrencyUIPanelSimple::LoadIcon(const std::string& iconName) {
    if (iconName.empty()) return nullptr;
    return engine::Assets::Main().Load<engine::Texture>("ui/sprites/" + iconName);
}

void CurrencyUIPanelSimple::Init() {
    if (isInitialized_) return;
    currency_ = CurrenciesController::GetCurrency(currencyType);  // logs when the currencies are not up
    // isInitialized_ stays false here, so Init can be called again once the currencies are up.
    if (!currency_) return;
    if (engine::Image* image = icon.Get())
        if (const engine::Texture* sprite = LoadIcon(currency_->Icon())) image->SetSprite(sprite);
    isInitialized_ = true;
    Redraw();
    Activate();
}

void CurrencyUIPanelSimple::Init(CurrencyType type) {
    if (isInitialized_) {
        // Without this the Init() below would return at once and keep the old currency. Listeners
        // must go before Init replaces currency_, because StopListening removes them from the
        // entry it points to.
        isInitialized_ = false;
        // Every listener goes, not just one: a panel activated twice would otherwise keep
        // writing the old currency's amount over the new one.
        StopListening();
    }
    currencyType = type;
    Init();
}

void CurrencyUIPanelSimple::Redraw() {
    if (currency_) Write(*currency_);
}

void CurrencyUIPanelSimple::Write(const Kestova::Currency& currency) {
    if (engine::Text* label = text.Get())
        label->SetText(useFormattedAmount ? currency.AmountFormatted() : std::to_string(currency.Amount()));
}

// Writes only the label, not the stored amount; the next Redraw or change notice overwrites it.
void CurrencyUIPanelSimple::SetAmount(int amount, bool format) {
    if (engine::Text* label = text.Get())
        label->SetText(format ? CurrenciesHelper::Format(amount) : std::to_string(amount));
}

// Each call adds another subscription. Init already makes one, so a further call brings listening_
// to 2, and Disable takes back one at a time.
void CurrencyUIPanelSimple::Activate() {
    if (!updateOnChange || !currency_) return;
    currency_->OnCurrencyChanged.Add(onChanged_);
    ++listening_;
}

void CurrencyUIPanelSimple::Disable() {
    if (!updateOnChange || !currency_ || listening_ == 0) return;
    currency_->OnCurrencyChanged.Remove(onChanged_);
    --listening_;
}

}  // namespace Kestova
