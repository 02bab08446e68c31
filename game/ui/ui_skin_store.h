#pragma once
// The skin store page: tab buttons, a large preview of the selected product
// (a picture, or a live 3D render when the tab asks for one and the rig can
// draw into a texture), a sideways-scrolling grid of pooled product tiles,
// the coin counter, the close button and the coins-for-ads button. Buying
// and selecting go through the skin store controller; the page only draws
// its state and forwards taps.
//
// Timeline of a show: preview fades in (0.3 s), the panel rises from
// y = -2000 to its resting place + 100 (0.4 s) and settles (0.2 s), then the
// page reports opened; the close button pops 0 -> 1 (0.3 s) and the coin
// counter fades in (0.3 s). A hide runs the same the other way.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/core/pool_generic.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/economy/skin_store_database.h"
#include "game/ui/ui_fade_animation.h"
#include "game/ui/ui_page.h"
#include "game/ui/ui_skin_items_grid.h"

namespace Kestova::SkinStore {

class SkinStoreController;
class SkinPreview3D;

class UISkinStoreTab : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> enabledMask;
    engine::Ref<engine::Image> disabledMask;
    engine::Ref<engine::Image> backImage;

    void Init(const TabData* data, TabData::SimpleTabDelegate onTabSelected);
    void SetSelectedStatus(bool isSelected);
    void OnButtonClick();

    const TabData* Data() const { return data_; }
    bool IsSelected() const { return isSelected_; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;

private:
    void Colour();

    const TabData* data_ = nullptr;
    bool isSelected_ = false;
    TabData::SimpleTabDelegate onTabSelected_;
};

class UISkinStore : public UIPage {
public:
    const float PANEL_BOTTOM_OFFSET_Y = -2000.0f;  // reference pixels: the panel's y when off screen
    static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
    static constexpr const char* COINS_FOR_ADS_PREFIX = "GET\n";
    // The coins-for-ads caption while the button waits: the amount, then the time left ("GET 50\nIN 4:59").
    static constexpr const char* COINS_FOR_ADS_WAIT = "GET {0}\nIN {1}";

    // Authored
    engine::Ref<engine::SceneObject> tabTemplate;
    engine::Ref<engine::Transform> tabContainer;
    engine::Ref<engine::RectTransform> storeAnimatedPanelRect;
    engine::Ref<engine::Image> storePanelBackground;
    engine::Ref<engine::ScrollView> productsScroll;
    engine::Ref<engine::Scrollbar> scrollbarHorizontal;
    engine::Ref<engine::Image> scrollFadeImage;
    engine::Ref<UISkinItemsGrid> storeGrid;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::SceneObject> storeItemTemplate;
    engine::Ref<engine::Transform> storeItemsContainer;  // where tiles wait while not shown
    const engine::Texture* adsIcon = nullptr;
    engine::Ref<engine::CanvasGroup> previewCanvasGroup;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::RawImage> previewRawImage;
    // Drawn over the live render, shown only with it: the frame and rounded corners the picture's frame
    // gives the 2D preview (a render texture draws square). May be empty.
    engine::Ref<engine::SceneObject> previewRenderFrame;
    engine::Ref<engine::Text> previewNameText;  // the selected product's name under the preview
    engine::Ref<engine::Button> closeButton;
    engine::Ref<CurrencyUIPanelSimple> currencyPanel;
    engine::Ref<engine::Button> coinsForAdsButton;
    engine::Ref<engine::Text> coinsForAdsText;
    engine::Ref<engine::Image> coinsForAdsCurrencyImage;
    engine::Ref<engine::RectTransform> safeAreaRectTransform;

    UISkinStore();
    ~UISkinStore() override;

    // Builds one tab button per active tab, in catalogue order (the controller's Init).
    void InitTabs(TabData::SimpleTabDelegate OnTabClicked);
    void Init() override;
    void SetSelectedTab(const TabData* tabData);
    // Redraws preview, grid and tab marks from the controller's state.
    void InitStoreUI(bool resetScroll);
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    void GetCoinsForAdsButton();
    void CloseButton();
    // The phone's back button closes the store, as its close button does (without the button's sound).
    bool OnBackButton() override;

    // Whether the advertising service is up to pay the coins-for-ads button;
    // without it (a game scene started on its own) the button stays hidden
    // rather than promising coins it cannot give.
    static bool CoinsForAdsAvailable();
    // Seconds until the coins-for-ads button pays again (0: it pays now); kept in the save.
    static std::int64_t CoinsForAdsSecondsLeft();

    SkinStoreController* Controller() const;
    static const engine::Texture* AdsIcon() { return adsIconStatic; }
    const SkinStoreProductContainer* SelectedProductContainer() const { return selectedProductContainer; }
    const std::vector<const SkinStoreProductContainer*>& CurrentPageProductContainers() const {
        return currentPageProductContainers;
    }
    const std::vector<const SkinStoreProductContainer*>& LockedPageProductContainers() const {
        return lockedPageProductContainers;
    }
    const std::vector<engine::Ref<UISkinStoreTab>>& Tabs() const { return tabs; }
    UISkinStoreTab* TabFor(const TabData* tab) const;
    SkinPreview3D* StorePreview3D() const { return storePreview3D.Get(); }
    PoolGeneric<UISkinItem>* StoreItemPool() const { return storeItemPool.get(); }
    static float StartedStorePanelRectPositionY() { return startedStorePanelRectPositionY; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnDestroyed() override;
    void OnLateUpdate() override;

private:
    void UpdateCurrentPage(bool redrawStorePage);
    void ShowPreview(const TabData& tab, const SkinStoreProductContainer* selected);
    void DestroyPreview3D();
    void MovePanel(float toY, float duration, SimpleCallback onComplete);
    // The coins-for-ads button's caption and whether it takes a press, from its cooldown; redrawn when the
    // seconds left change (or always when forced).
    void RedrawCoinsForAds(bool force);
    // Shrinks the preview (picture and name) where the safe area leaves it less room than it is tall above
    // the product panel: a notch and a home bar take 234 px of a 16:9 phone, and the panel covered the name.
    void FitPreview();
    // Centres the grid in the view when all its tiles fit without scrolling.
    void CentreShortGrid(bool scrolls);

    static inline float startedStorePanelRectPositionY = 0.0f;
    static inline const engine::Texture* adsIconStatic = nullptr;

    std::vector<engine::Ref<UISkinStoreTab>> tabs;
    std::vector<std::pair<const TabData*, engine::Ref<UISkinStoreTab>>> tabsDictionary;
    std::unique_ptr<PoolGeneric<UISkinItem>> storeItemPool;
    const SkinStoreProductContainer* selectedProductContainer = nullptr;
    std::vector<const SkinStoreProductContainer*> currentPageProductContainers;
    std::vector<const SkinStoreProductContainer*> lockedPageProductContainers;
    const Currency* rewardForAdsCurrency = nullptr;
    engine::Ref<SkinPreview3D> storePreview3D;
    UIFadeAnimation currencyPanelFade;
    engine::TweenCase panelMove_;
    engine::TweenCase closeButtonScale_;
    engine::TweenCase previewFade_;
    // A skin selected elsewhere (an offer) while the page shows: redrawn at the end of the frame.
    bool redrawPending_ = false;
    std::int64_t coinsForAdsShownLeft_ = -1;  // the seconds the caption shows; -1: not drawn yet
    bool coinsForAdsVideoPlaying_ = false;    // pressed, and its video not answered yet
    engine::SubscriptionId skinSelectedSubscription_ = 0;
};

}  // namespace Kestova::SkinStore
