#pragma once
// Joins the store's catalogue with the skins controller at start-up, keeps
// the tab the store page shows, and selects and buys products. The page
// only draws this controller's state and forwards taps here.
//
// A coin purchase produces, in order: the coin change notification (-cost),
// SkinUnlocked, and (when selecting) SkinSelected and a page redraw.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/economy/skin_store_database.h"
#include "game/economy/skins_controller.h"

namespace Kestova::SkinStore {

class UISkinStore;

class SkinStoreController : public engine::Component {
public:
    // Authored
    const SkinStoreDatabase* database = nullptr;

    static SkinStoreController* Instance() { return instance; }
    static const SkinStoreDatabase* Database() { return instance ? instance->database : nullptr; }

    // Builds the catalogue by tab, gives the page its tabs, unlocks one
    // default product per tab kind and selects the catalogue's first tab.
    void Init(ISkinsProvider* skinsProvider);

    // The tab's products in catalogue order; empty for an unknown tab. The
    // containers live as long as this controller.
    const std::vector<SkinStoreProductContainer>& GetProducts(const TabData* tab) const;
    // Selects an unlocked product's skin and redraws the page; false when locked.
    bool SelectProduct(const SkinStoreProductContainer* container);
    // An unlocked product is selected; otherwise it is bought for free, or
    // with its coins when there are enough. False when nothing was bought.
    bool BuyProduct(const SkinStoreProductContainer* container, bool select, bool free);
    // The product of the selected tab whose skin is selected; null when none.
    const SkinStoreProductContainer* GetSelectedProductContainer() const;

    const TabData* SelectedTabData() const { return selectedTabData; }
    ISkinsProvider* SkinsProvider() const { return skinsProvider_; }
    int TabsCount() const { return database ? static_cast<int>(database->tabs.size()) : 0; }
    int CoinsForAdsAmount() const { return database ? database->coinsForAdsAmount : 0; }
    CurrencyType CoinsForAdsCurrency() const { return database ? database->currencyForAds : CurrencyType::Coins; }
    // Tabs that have products, in catalogue order of their first product.
    const std::vector<std::pair<const TabData*, std::vector<SkinStoreProductContainer>>>& Products() const {
        return products;
    }

    void Reflect(engine::Fields& f) override { f("database", database); }

protected:
    void OnDestroyed() override;

private:
    void OnTabClicked(const TabData* data);
    void UnlockAndSelect(const SkinStoreProductContainer* container, bool select);
    void InitDefaultProducts();
    void RedrawPage(bool resetScroll);

    static inline SkinStoreController* instance = nullptr;
    std::vector<std::pair<const TabData*, std::vector<SkinStoreProductContainer>>> products;
    const TabData* selectedTabData = nullptr;
    UISkinStore* storeUI = nullptr;
    ISkinsProvider* skinsProvider_ = nullptr;
};

}  // namespace Kestova::SkinStore
