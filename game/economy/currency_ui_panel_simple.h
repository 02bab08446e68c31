#pragma once
// The coin counter the pages carry: one currency's icon and amount, and, when
// updateOnChange is set, a listener on that currency's change event while the
// panel is active (Activate .. Disable).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currency.h"

namespace engine {
class Texture;
}

namespace Kestova {

class CurrencyUIPanelSimple : public engine::Component {
public:
    // Authored
    CurrencyType currencyType = CurrencyType::Coins;
    bool updateOnChange = true;       // follow the currency's change event while active
    bool useFormattedAmount = false;  // "1.5K" instead of "1500"
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> icon;

    CurrencyUIPanelSimple();

    // Binds the panel to currencyType, shows its icon and amount and starts
    // listening; nothing when already initialised. Before the currencies are
    // up it logs and stays uninitialised, so a later call can still bind it.
    void Init();
    // Rebinds to another currency (stops listening to the old one first).
    void Init(CurrencyType type);
    // Writes the bound currency's current amount into the text.
    void Redraw();
    // Writes an amount without touching the currency.
    void SetAmount(int amount, bool format);
    // Each call adds the listener once (when updateOnChange); Disable removes one.
    void Activate();
    void Disable();

    engine::Text* Text() const { return text.Get(); }
    void SetText(engine::Text* label) { text = label; }
    engine::Image* Icon() const { return icon.Get(); }
    void SetIcon(engine::Image* image) { icon = image; }
    // Null until initialised. Points into the currencies database.
    const Kestova::Currency* Currency() const { return currency_; }
    engine::RectTransform* RectTransform() const { return rectTransformRef_; }
    bool IsInitialized() const { return isInitialized_; }

    // The sprite a currency's icon name stands for: the texture asset
    // "ui/sprites/<name>"; null (logged by the loader) when there is none.
    static const engine::Texture* LoadIcon(const std::string& iconName);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    // The currency outlives the panel; a panel that goes away still listening
    // would leave a dangling handler on it.
    void OnDestroyed() override;

private:
    void Write(const Kestova::Currency& currency);
    void StopListening();

    const Kestova::Currency* currency_ = nullptr;
    engine::RectTransform* rectTransformRef_ = nullptr;
    CurrencyCallback onChanged_;
    int listening_ = 0;  // subscriptions held on currency_
    bool isInitialized_ = false;
};

}  // namespace Kestova
