/*
 * Pairs each catalogue product with its skin record and turns taps in the store page into
 * selections and purchases. Init has to run first: it fills the products, finds the page and
 * unlocks the default skins. After that BuyProduct checks and charges, UnlockAndSelect unlocks,
 * and SelectProduct selects, saves and redraws. Container pointers handed out point into products,
 * so another Init invalidates them.
 */
#include "game/economy/skin_store_controller.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_skin_store.h"

namespace Kestova::SkinStore {

namespace {
// Gives GetProducts something to return by reference for an unknown tab.
const std::vector<SkinStoreProductContainer> kNoProducts;
}

void SkinStoreController::Init(ISkinsProvider* provider) {
    instance = this;
    skinsProvider_ = provider;
    products.clear();
    selectedTabData = nullptr;
    if (!database) {
        engine::LogError("[Skin Store] No store catalogue is linked; the store is empty.");
        return;
    }
    for (auto& [tab, tabProducts] : database->Init()) {
        std::vector<SkinStoreProductContainer> containers;
        containers.reserve(tabProducts.size());
        for (const SkinStoreProductData* product : tabProducts) {
            SkinStoreProductContainer container{product, nullptr};
            // A dummy keeps its tile without a skin. Without a provider, every real product fails
            // the lookup and is left out.
            if (!product->IsDummy()) {
                container.SkinData = provider ? provider->GetSkinData(product->SkinId()) : nullptr;
                // A tile that could be neither bought nor selected would only puzzle the player.
                if (!container.SkinData) {
                    engine::LogError(engine::Format(
                        "[Skin Store] {0}: product '{1}' sells the skin '{2}', which no skin database holds; it is "
                        "left out of the store.",
                        database->assetName(), product->UniqueId(), product->SkinId()));
                    continue;
                }
            }
            containers.push_back(container);
        }
        // The tab stays even if all its products were left out, so its list may be empty.
        products.emplace_back(tab, std::move(containers));
    }
    // Looked up without the page controller's missing-page error: a game
    // without the store page (tools, a screen of another part) still sells.
    storeUI = nullptr;
    for (const auto& page : UIController::Pages())
        if (auto* store = dynamic_cast<UISkinStore*>(page.Get())) storeUI = store;
    if (storeUI) storeUI->InitTabs([this](const TabData* tab) { OnTabClicked(tab); });
    InitDefaultProducts();
    if (!database->tabs.empty()) selectedTabData = &database->tabs[0];
}

void SkinStoreController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

const std::vector<SkinStoreProductContainer>& SkinStoreController::GetProducts(const TabData* tab) const {
    // Tabs are compared by address, so an equal copy of a TabData finds nothing.
    for (const auto& entry : products)
        if (entry.first == tab) return entry.second;
    return kNoProducts;
}

void SkinStoreController::InitDefaultProducts() {
    std::vector<SkinTab> seen;
    for (const auto& [tab, containers] : products) {
        // Only the first tab of a kind supplies a default: for tabs of kinds A, A, B the second is
        // skipped.
        bool known = false;
        for (SkinTab kind : seen) known = known || kind == tab->Type();
        if (known) continue;
        seen.push_back(tab->Type());
        if (containers.empty()) continue;
        // Init has already dropped real products with no skin, so this may be the second product
        // the catalogue lists for the tab.
        const SkinStoreProductContainer& first = containers.front();
        if (first.ProductData->IsDummy() || !first.SkinData) {
            engine::LogError(engine::Format(
                "[Skin Store] {0}: the first product of tab '{1}' is a dummy; no default skin is unlocked for it.",
                database->assetName(), tab->UniqueId()));
            continue;
        }
        if (skinsProvider_) skinsProvider_->UnlockSkin(first.SkinData, false);
    }
}

void SkinStoreController::OnTabClicked(const TabData* tab) {
    selectedTabData = tab;
    if (storeUI) storeUI->SetSelectedTab(tab);
}

void SkinStoreController::RedrawPage(bool resetScroll) {
    if (storeUI) storeUI->InitStoreUI(resetScroll);
}

bool SkinStoreController::SelectProduct(const SkinStoreProductContainer* container) {
    if (!container || !container->IsUnlocked()) return false;
    if (skinsProvider_) skinsProvider_->SelectSkin(container->SkinData);
    SaveNow();  // the player's choice (and a purchase before it) written at once
    RedrawPage(false);
    return true;
}

// The container must be non-null and hold a skin, which BuyProduct checks beforehand.
// SelectProduct saves when it succeeds, so SaveNow here covers the other two cases: no selection
// was asked for, or it was refused.
void SkinStoreController::UnlockAndSelect(const SkinStoreProductContainer* container, bool select) {
    if (skinsProvider_) skinsProvider_->UnlockSkin(container->SkinData, false);
    // A purchase: the price, the skin and the choice in one write, at once.
    if (!select || !SelectProduct(container)) SaveNow();
}

bool SkinStoreController::BuyProduct(const SkinStoreProductContainer* container, bool select, bool free) {
    if (!container || !container->ProductData || container->ProductData->IsDummy() || !container->SkinData)
        return false;
    // An owned product costs nothing and is selected even when select is false.
    if (container->IsUnlocked()) return SelectProduct(container);
    if (free) {
        UnlockAndSelect(container, select);
        return true;
    }
    const SkinStoreProductData& product = *container->ProductData;
    // Coins never buy a rewarded-video product; it is given only through the free branch above.
    if (product.PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo) return false;
    if (product.Cost() < 0) {
        // Taking a negative price would pay the player for buying.
        engine::LogError(engine::Format("[Skin Store] {0}: product '{1}' costs {2}; it cannot be bought.",
                                        database ? database->assetName() : std::string(), product.UniqueId(),
                                        product.Cost()));
        return false;
    }
    // The balance is checked before anything changes, so a refused purchase leaves both coins and
    // skin alone. With 100 coins, a cost of 150 stops here, while a cost of 60 leaves 40 and goes
    // on to the unlock.
    if (!CurrenciesController::HasAmount(product.Currency(), product.Cost())) return false;
    CurrenciesController::Substract(product.Currency(), product.Cost());
    UnlockAndSelect(container, select);
    return true;
}

const SkinStoreProductContainer* SkinStoreController::GetSelectedProductContainer() const {
    if (!skinsProvider_) return nullptr;
    // Dummies have no skin and are passed over. The loop has to bind by reference, since the
    // address returned must be that of the stored container.
    for (const SkinStoreProductContainer& container : GetProducts(selectedTabData))
        if (container.SkinData && skinsProvider_->IsSkinSelected(container.SkinData)) return &container;
    return nullptr;
}

}  // namespace Kestova::SkinStore
