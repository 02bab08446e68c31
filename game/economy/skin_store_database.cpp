/*
 * Reads and writes the store catalogue's fields and sorts its products under their tabs. The
 * grouping holds pointers into the tabs and products vectors, so neither may be resized or
 * reloaded while a result is in use. Grouping also binds each placed product to its saved record;
 * until then its watched-video count reads 0 and writes to it are ignored.
 */
#include "game/economy/skin_store_database.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/economy/skin_data.h"

namespace Kestova::SkinStore {

void TabData::Reflect(engine::Fields& f) {
    f("uniqueId", uniqueId)("name", name)("isActive", isActive)("type", type)("previewType", previewType);
    f("previewTemplate", previewTemplate)("backgroundImage", backgroundImage)("backgroundColor", backgroundColor);
    f("panelColor", panelColor)("tabActiveColor", tabActiveColor)("tabDisabledColor", tabDisabledColor);
    f("productBackgroundColor", productBackgroundColor);
}

void SkinStoreProductData::Reflect(engine::Fields& f) {
    f("uniqueId", uniqueId)("id", id)("tabId", tabId)("isDummy", isDummy)("name", name);
    f("openedSprite", openedSprite)("lockedSprite", lockedSprite)("preview2DSprite", preview2DSprite);
    f("skinId", skinId)("previewTemplate", previewTemplate)("purchaseType", purchaseType)("currency", currency);
    f("cost", cost);
}

// Const because only the mutable save_ changes. The record is found by uniqueId, so renaming that
// id in the data leaves the old count behind.
void SkinStoreProductData::Init() const { save_ = GetSave<SkinSave>(SaveKey()); }

bool SkinStoreProductContainer::IsUnlocked() const {
    if (!ProductData || ProductData->IsDummy() || !SkinData) return false;
    return SkinData->IsUnlocked();
}

void SkinStoreDatabase::Reflect(engine::Fields& f) {
    f("tabs", tabs)("products", products)("coinsForAdsAmount", coinsForAdsAmount)("currencyForAds", currencyForAds);
}

SkinStoreDatabase::TabProducts SkinStoreDatabase::Init() const {
    TabProducts byTab;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const SkinStoreProductData& product = products[i];
        // With 2 tabs, indices 0 and 1 pass while -1 and 2 are logged and skipped, before any
        // record is bound.
        if (product.tabId < 0 || static_cast<std::size_t>(product.tabId) >= tabs.size()) {
            engine::LogError(engine::Format(
                "[Skin Store] {0}: products[{1}].tabId is {2}, but the catalogue has {3} tabs; the product '{4}' is "
                "left out of the store.",
                assetName(), i, product.tabId, tabs.size(), product.uniqueId));
            continue;
        }
        const TabData* tab = &tabs[static_cast<std::size_t>(product.tabId)];
        // Tabs are matched by address. Products with tabIds 1, 0, 1 give tab 1 with products 0 and
        // 2, then tab 0 with product 1.
        auto it = byTab.begin();
        while (it != byTab.end() && it->first != tab) ++it;
        if (it == byTab.end()) {
            byTab.emplace_back(tab, std::vector<const SkinStoreProductData*>{});
            // Appending may reallocate the vector, so the iterator is taken again.
            it = byTab.end() - 1;
        }
        it->second.push_back(&product);
        product.Init();
    }
    return byTab;
}

}  // namespace Kestova::SkinStore
