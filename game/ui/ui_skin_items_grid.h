#pragma once
// The store's product tiles: UISkinItem draws one product (picture, price,
// selection outline) and forwards its tap to the skin store controller;
// UISkinItemsGrid fills its grid with pooled tiles ("StoreItem") and sizes
// itself so the scroll view knows how far it reaches.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/economy/skin_store_database.h"

namespace Kestova {
class IPool;
}

namespace Kestova::SkinStore {

class SkinStoreController;

class UISkinItem : public engine::Component, public engine::IPointerClickHandler {
public:
    // Authored
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> productImage;
    engine::Ref<engine::Image> productMaskImage;  // behind the picture, in the tab's product colour
    engine::Ref<engine::Image> costOutline;       // the price tag (hidden when there is nothing to pay)
    engine::Ref<engine::Image> costBackground;
    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Text> costText;
    engine::Color inGamePurchaseTypeBackColor = engine::Color::White();
    engine::Color rewardedPurchaseTypeBackColor = engine::Color::White();
    engine::Color availableCostColor = engine::Color::Black();
    engine::Color notAvailableCostColor = engine::Color::Black();
    engine::Ref<engine::Image> selectionOutlineImage;
    // A locked coin price the player cannot pay yet says so without colour
    // too: a lock badge, and the coins still missing. Both may be absent.
    engine::Ref<engine::Image> lockBadge;   // shown (its object active) exactly then
    engine::Ref<engine::Text> shortfallText;  // "NEED" and the missing coins, inside the badge
    // A plate over the picture with the product's name, shown on a placeholder tile only ("MORE SOON"), so it
    // cannot pass for a skin to take. May be empty.
    engine::Ref<engine::Image> captionLabel;
    engine::Ref<engine::Text> captionText;

    void Init(SkinStoreController* controller, const SkinStoreProductContainer* data, bool selected);
    void SetSelectedStatus(bool isSelected);
    void UpdatePriceText();
    void OnButtonClicked();

    SkinStoreController* Controller() const { return controller_; }
    const SkinStoreProductContainer* Data() const { return data_; }
    bool IsSelected() const { return isSelected_; }
    // The press bounce (inactive when none runs).
    const engine::TweenCase& Bounce() const { return bounce; }
    // The price tag's shake of a refused tap (inactive when none runs).
    const engine::TweenCase& Shake() const { return shake_; }
    // A locked coin product the player cannot pay for yet: its button takes no press, and a tap shakes the
    // price tag with a dull click instead, so the tap is answered and the price named as the reason.
    bool RefusesTaps() const;
    // Clicks reach every handler on the tile; this one answers those the disabled button ignores.
    void OnPointerClick(engine::PointerEventData& data) override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    // Back in the pool: a bounce still running would scale a tile nobody shows.
    void OnDisabled() override;

private:
    bool Affordable() const;
    // Shows the lock badge and "NEED n" for a locked coin price above the player's coins; hides both otherwise.
    void ShowShortfall();
    // A real, locked product priced in coins the player has not got.
    bool ShortOfCoins() const;
    void ShakePrice();
    void StopShake();

    engine::TweenCase bounce;
    engine::TweenCase shake_;
    glm::vec2 priceRest_{0.0f};  // the price tag's place, kept while it shakes
    SkinStoreController* controller_ = nullptr;
    const SkinStoreProductContainer* data_ = nullptr;
    bool isSelected_ = false;
};

class UISkinItemsGrid : public engine::Component {
public:
    // Authored
    engine::Ref<engine::GridLayoutGroup> gridLayourGroup;

    // Lends one tile per product from the "StoreItem" pool, in order, and
    // sizes the grid's width to its columns.
    void Init(SkinStoreController* controller, const std::vector<SkinStoreProductContainer>& products,
              const std::string& selectedProductId);
    // Refreshes every tile's selection mark and price colour.
    void UpdateItems(const std::string& selectedProductId);

    const std::vector<engine::Ref<UISkinItem>>& StoreItemsList() const { return storeItemsList; }
    // Columns of a grid of n tiles in constraintCount rows: a part-filled last column counts.
    int ColumnsFor(int count) const;
    // Width of a grid of n tiles: its columns, with padding and spacing.
    float WidthFor(int count) const;

    void Reflect(engine::Fields& f) override { f("gridLayourGroup", gridLayourGroup); }

private:
    std::vector<engine::Ref<UISkinItem>> storeItemsList;
    IPool* storeItemPool = nullptr;
};

}  // namespace Kestova::SkinStore
