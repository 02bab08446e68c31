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
#include "engine/ui/text.h"
#include "game/economy/skin_store_database.h"

namespace Kestova {
class IPool;
}

namespace Kestova::SkinStore {

class SkinStoreController;

class UISkinItem : public engine::Component {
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

    void Init(SkinStoreController* controller, const SkinStoreProductContainer* data, bool selected);
    void SetSelectedStatus(bool isSelected);
    void UpdatePriceText();
    void OnButtonClicked();

    SkinStoreController* Controller() const { return controller_; }
    const SkinStoreProductContainer* Data() const { return data_; }
    bool IsSelected() const { return isSelected_; }
    // The press bounce (inactive when none runs).
    const engine::TweenCase& Bounce() const { return bounce; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    // Back in the pool: a bounce still running would scale a tile nobody shows.
    void OnDisabled() override;

private:
    bool Affordable() const;
    // Shows the lock badge and "NEED n" for a locked coin price above the player's coins; hides both otherwise.
    void ShowShortfall();

    engine::TweenCase bounce;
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
