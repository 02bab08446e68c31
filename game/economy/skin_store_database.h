#pragma once
// The skin store's catalogue: tabs and products (each product sells one skin
// by id, for coins or rewarded videos). A shared data asset; the only
// members that change during play are each product's saved record binding.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/core/save_object.h"
#include "game/economy/currency.h"

namespace engine {
class Texture;
}

namespace Kestova {
class ISkinData;
}

namespace Kestova::SkinStore {

enum class SkinTab : std::int32_t { Tab_01 = 0, Tab_02 = 1 };
enum class PreviewType : std::int32_t { Preview_2D = 0, Preview_3D = 1 };

class TabData {
public:
    using SimpleTabDelegate = engine::Delegate<const TabData*>;

    std::string uniqueId;
    std::string name;  // the tab button's caption
    bool isActive = true;
    SkinTab type = SkinTab::Tab_01;
    PreviewType previewType = PreviewType::Preview_2D;
    engine::Ref<engine::SceneObject> previewTemplate;  // the 3D preview rig
    const engine::Texture* backgroundImage = nullptr;
    engine::Color backgroundColor = engine::Color::White();
    engine::Color panelColor = engine::Color::White();
    engine::Color tabActiveColor = engine::Color::White();
    engine::Color tabDisabledColor = engine::Color::White();
    engine::Color productBackgroundColor = engine::Color::White();

    const std::string& UniqueId() const { return uniqueId; }
    const std::string& Name() const { return name; }
    bool IsActive() const { return isActive; }
    SkinTab Type() const { return type; }
    PreviewType GetPreviewType() const { return previewType; }
    engine::SceneObject* PreviewTemplate() const { return previewTemplate.Get(); }
    const engine::Texture* BackgroundImage() const { return backgroundImage; }
    const engine::Color& BackgroundColor() const { return backgroundColor; }
    const engine::Color& PanelColor() const { return panelColor; }
    const engine::Color& TabActiveColor() const { return tabActiveColor; }
    const engine::Color& TabDisabledColor() const { return tabDisabledColor; }
    const engine::Color& ProductBackgroundColor() const { return productBackgroundColor; }

    void Reflect(engine::Fields& f);
};

class SkinStoreProductData {
public:
    enum class PurchaseType : std::int32_t { InGameCurrency = 0, RewardedVideo = 1 };

    // Saved under "Skin Store Product :" + uniqueId.
    class SkinSave : public ISaveObject {
    public:
        std::int32_t rewardedVideoWatchedAmount = 0;
        void Flush() override {}
        void Reflect(engine::Fields& f) override { f("rewardedVideoWatchedAmount", rewardedVideoWatchedAmount); }
    };

    static constexpr const char* SAVE_PREFIX = "Skin Store Product :";

    std::string uniqueId;
    std::int32_t id = 0;
    std::int32_t tabId = 0;  // index into the catalogue's tabs
    bool isDummy = false;    // a placeholder tile: never sold, no skin
    std::string name;
    const engine::Texture* openedSprite = nullptr;
    const engine::Texture* lockedSprite = nullptr;
    const engine::Texture* preview2DSprite = nullptr;
    std::string skinId;
    engine::Ref<engine::SceneObject> previewTemplate;  // model the 3D preview shows
    PurchaseType purchaseType = PurchaseType::InGameCurrency;
    CurrencyType currency = CurrencyType::Coins;
    std::int32_t cost = 1;

    const std::string& UniqueId() const { return uniqueId; }
    std::int32_t Id() const { return id; }
    std::int32_t TabId() const { return tabId; }
    SkinTab Tab() const { return static_cast<SkinTab>(tabId); }
    bool IsDummy() const { return isDummy; }
    const std::string& Name() const { return name; }
    const engine::Texture* OpenedSprite() const { return openedSprite; }
    const engine::Texture* LockedSprite() const { return lockedSprite; }
    // The opened sprite when no preview is authored.
    const engine::Texture* Preview2DSprite() const { return preview2DSprite ? preview2DSprite : openedSprite; }
    const std::string& SkinId() const { return skinId; }
    engine::SceneObject* PreviewTemplate() const { return previewTemplate.Get(); }
    PurchaseType PurchType() const { return purchaseType; }
    CurrencyType Currency() const { return currency; }
    std::int32_t Cost() const { return cost; }
    int RewardedVideoWatchedAmount() const { return save_ ? save_->rewardedVideoWatchedAmount : 0; }
    void SetRewardedVideoWatchedAmount(int amount) const {
        if (save_) save_->rewardedVideoWatchedAmount = amount;
    }
    // The key of this product's saved record.
    std::string SaveKey() const { return SAVE_PREFIX + uniqueId; }

    // Fetches the saved record.
    void Init() const;
    void Reflect(engine::Fields& f);

private:
    mutable SkinSave* save_ = nullptr;
};

// A product joined with the skin it sells (none for a dummy).
struct SkinStoreProductContainer {
    const SkinStoreProductData* ProductData = nullptr;
    const ISkinData* SkinData = nullptr;
    bool IsUnlocked() const;
};

class SkinStoreDatabase : public engine::Asset {
public:
    std::vector<TabData> tabs;
    std::vector<SkinStoreProductData> products;
    std::int32_t coinsForAdsAmount = 0;
    CurrencyType currencyForAds = CurrencyType::Coins;

    const std::vector<TabData>& Tabs() const { return tabs; }
    const std::vector<SkinStoreProductData>& Products() const { return products; }
    std::int32_t CoinsForAds() const { return coinsForAdsAmount; }
    CurrencyType CurrencyForAds() const { return currencyForAds; }

    using TabProducts = std::vector<std::pair<const TabData*, std::vector<const SkinStoreProductData*>>>;
    // The products by tab, in product order; tabs in order of their first
    // product, tabs without products left out. A product whose tab index is
    // out of range is left out with an error naming the file and JSON path.
    TabProducts Init() const;

    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova::SkinStore

template <>
struct engine::EnumNames<Kestova::SkinStore::SkinTab> {
    static constexpr std::pair<Kestova::SkinStore::SkinTab, const char*> values[] = {
        {Kestova::SkinStore::SkinTab::Tab_01, "Tab_01"}, {Kestova::SkinStore::SkinTab::Tab_02, "Tab_02"}};
};
template <>
struct engine::EnumNames<Kestova::SkinStore::PreviewType> {
    static constexpr std::pair<Kestova::SkinStore::PreviewType, const char*> values[] = {
        {Kestova::SkinStore::PreviewType::Preview_2D, "Preview_2D"},
        {Kestova::SkinStore::PreviewType::Preview_3D, "Preview_3D"}};
};
template <>
struct engine::EnumNames<Kestova::SkinStore::SkinStoreProductData::PurchaseType> {
    using P = Kestova::SkinStore::SkinStoreProductData::PurchaseType;
    static constexpr std::pair<P, const char*> values[] = {{P::InGameCurrency, "InGameCurrency"},
                                                           {P::RewardedVideo, "RewardedVideo"}};
};
