/*
 * Runs the skin store page: a row of tabs, a preview of the chosen skin, a grid of pooled product
 * tiles and a button that pays coins for a watched video. InitStoreUI is the central redraw: it
 * reads the selected tab and product back from the controller, rebuilds the preview and the tiles,
 * then lets UpdateCurrentPage set colours and scrolling. Opening the page and changing tab redraw
 * at once, while a skin selection raises a flag that OnLateUpdate acts on. Init has to run before
 * the page is shown, because it creates the tile pool and records the panel's resting height.
 */
#include "game/ui/ui_skin_store.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_for_ads_cooldown.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"
#include "game/ui/button_sound.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/rewarded_video.h"
#include "game/ui/skin_preview_3d.h"
#include "game/ui/ui_controller.h"

namespace Kestova::SkinStore {

namespace {
// Seconds of the show and hide animations, and how far (reference pixels) the panel overshoots.
constexpr float kPreviewFade = 0.3f;
constexpr float kPanelOvershoot = 100.0f;
// The show rises for 0.4 s and settles for 0.2 s. The hide uses the same pair the other way round,
// a short lift and then a long drop, so both take 0.6 s.
constexpr float kPanelRise = 0.4f, kPanelSettle = 0.2f;
constexpr float kCloseButtonPop = 0.3f;
constexpr float kCoinsFade = 0.3f;
// Six tiles (three columns of two) fit without scrolling.
constexpr int kColumnsWithoutScrolling = 3;  // the columns the panel shows at once
}  // namespace

// ---- UISkinStoreTab ----------------------------------------------------------------

void UISkinStoreTab::Reflect(engine::Fields& f) {
    f("button", button)("text", text)("enabledMask", enabledMask)("disabledMask", disabledMask);
    f("backImage", backImage);
}

// The handler reads the delegate and the data when the tap comes, so it can be subscribed before
// Init has run; until then a tap does nothing.
void UISkinStoreTab::OnCreated() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe([this] { OnButtonClick(); });
}

void UISkinStoreTab::OnButtonClick() {
    if (onTabSelected_) onTabSelected_(data_);
}

// The colour depends on both the data and the selection, so Init and SetSelectedStatus each call
// this after changing their half. Without data the image keeps the colour it has.
void UISkinStoreTab::Colour() {
    if (engine::Image* back = backImage.Get())
        if (data_) back->SetColor(isSelected_ ? data_->TabActiveColor() : data_->TabDisabledColor());
}

// Keeps the pointer, not a copy, so the tab data must outlive the button. Null data gives an empty
// label. The selection is left as it was; the masks and the button's state wait for
// SetSelectedStatus.
void UISkinStoreTab::Init(const TabData* data, TabData::SimpleTabDelegate onTabSelected) {
    data_ = data;
    onTabSelected_ = std::move(onTabSelected);
    if (engine::Text* label = text.Get()) label->SetText(data ? data->Name() : std::string());
    Colour();
}

void UISkinStoreTab::SetSelectedStatus(bool isSelected) {
    isSelected_ = isSelected;
    if (engine::Image* mask = enabledMask.Get()) mask->SetEnabled(isSelected);
    if (engine::Image* mask = disabledMask.Get()) mask->SetEnabled(!isSelected);
    Colour();
    // The selected tab takes no press, so tapping it again cannot rebuild the page and throw the
    // scroll back to the start.
    if (engine::Button* b = button.Get()) b->SetInteractable(!isSelected);
}

// ---- UISkinStore -------------------------------------------------------------------

UISkinStore::UISkinStore() = default;
UISkinStore::~UISkinStore() = default;

void UISkinStore::Reflect(engine::Fields& f) {
    f("tabTemplate", tabTemplate)("tabContainer", tabContainer)("storeAnimatedPanelRect", storeAnimatedPanelRect);
    f("storePanelBackground", storePanelBackground)("productsScroll", productsScroll);
    f("scrollbarHorizontal", scrollbarHorizontal)("scrollFadeImage", scrollFadeImage)("storeGrid", storeGrid);
    f("scrollView", scrollView)("storeItemTemplate", storeItemTemplate)("storeItemsContainer", storeItemsContainer);
    f("adsIcon", adsIcon)("previewCanvasGroup", previewCanvasGroup)("backgroundImage", backgroundImage);
    f("previewImage", previewImage)("previewRawImage", previewRawImage)("previewNameText", previewNameText);
    f("previewRenderFrame", previewRenderFrame);
    f("closeButton", closeButton)("currencyPanel", currencyPanel)("coinsForAdsButton", coinsForAdsButton);
    f("coinsForAdsText", coinsForAdsText)("coinsForAdsCurrencyImage", coinsForAdsCurrencyImage);
    f("safeAreaRectTransform", safeAreaRectTransform);
}

SkinStoreController* UISkinStore::Controller() const { return SkinStoreController::Instance(); }

// Matches by address, not by id: the pointer must be the database's own entry, as stored by
// InitTabs. An inactive tab was given no button and yields nullptr.
UISkinStoreTab* UISkinStore::TabFor(const TabData* tab) const {
    for (const auto& [data, button] : tabsDictionary)
        if (data == tab) return button.Get();
    return nullptr;
}

// Makes one button per active tab by copying the template into the container. The buttons and the
// dictionary keep the address of each TabData, so the database's tabs must stay in place for as
// long as the buttons are used.
void UISkinStore::InitTabs(TabData::SimpleTabDelegate OnTabClicked) {
    tabsDictionary.clear();
    tabs.clear();
    const SkinStoreDatabase* database = SkinStoreController::Database();
    const engine::SceneObject* source = tabTemplate.Get();
    engine::Transform* container = tabContainer.Get();
    if (!database) return;
    if (!source || !container) {
        engine::LogError("[UISkinStore] The tab template or its container is missing; the store shows no tabs.");
        return;
    }
    for (const TabData& tab : database->Tabs()) {
        if (!tab.IsActive()) continue;
        engine::SceneObject* copy = engine::Instantiate(*source, container, &container->object().world(), false);
        if (!copy) continue;
        // Named after its tab, so scripts and tests can point at each button.
        copy->SetName(source->name() + " " + tab.UniqueId());
        // Clears whatever placement the template had in the scene. The quaternion takes w first,
        // so 1, 0, 0, 0 is no rotation.
        copy->transform().SetLocalPosition(glm::vec3(0.0f));
        copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->transform().SetLocalScale(glm::vec3(1.0f));
        copy->SetActive(true);
        UISkinStoreTab* button = copy->GetComponent<UISkinStoreTab>();
        // Every copy comes from the same template, so the next one would fail too: the useless
        // copy is removed and the loop ends instead of logging once per tab.
        if (!button) {
            engine::LogError("[UISkinStore] The tab template carries no UISkinStoreTab.");
            container->object().world().Destroy(copy);
            return;
        }
        button->Init(&tab, OnTabClicked);
        tabs.emplace_back(button);
        tabsDictionary.emplace_back(&tab, button);
    }
}

// Call it once: a second call would subscribe the close and video buttons again and run their
// handlers twice per tap. It must also run while the panel is at rest, since the height read here
// is where later shows settle and what hides lift from.
void UISkinStore::Init() {
    if (CurrencyUIPanelSimple* panel = currencyPanel.Get()) currencyPanelFade = UIFadeAnimation::For(panel->object());
    if (engine::RectTransform* panel = storeAnimatedPanelRect.Get())
        startedStorePanelRectPositionY = panel->anchoredPosition().y;
    adsIconStatic = adsIcon;
    // The page owns the pool, while the grid holds a plain IPool pointer to it. It has to exist
    // before the first InitStoreUI, which makes the grid lend its tiles.
    storeItemPool = std::make_unique<PoolGeneric<UISkinItem>>(storeItemTemplate.Get(), STORE_ITEM_POOL_NAME,
                                                             storeItemsContainer.Get());
    const SkinStoreController* controller = Controller();
    // Forced, because the caption has not been written yet and the seconds left may equal the
    // stored value, in which case an unforced call would return early.
    RedrawCoinsForAds(true);
    rewardForAdsCurrency =
        CurrenciesController::GetCurrency(controller ? controller->CoinsForAdsCurrency() : CurrencyType::Coins);
    if (CurrencyUIPanelSimple* panel = currencyPanel.Get()) panel->Init();
    if (engine::RectTransform* rect = safeAreaRectTransform.Get()) NotchSaveArea::RegisterRectTransform(*rect);
    if (engine::Button* close = closeButton.Get()) close->onClick.Subscribe([this] { CloseButton(); });
    if (engine::Button* ads = coinsForAdsButton.Get()) ads->onClick.Subscribe([this] { GetCoinsForAdsButton(); });
}

// The selection handler captures this page, so it must be gone before the page is. The pool
// manager is given the pool's pointer before reset() frees it; the other way round it would be
// handed null.
void UISkinStore::OnDestroyed() {
    SkinsController::SkinSelected.Unsubscribe(skinSelectedSubscription_);
    if (storeItemPool) PoolManager::DestroyPool(storeItemPool.get());
    storeItemPool.reset();
    if (adsIconStatic == adsIcon) adsIconStatic = nullptr;
}

// The controller must already have this tab selected: InitStoreUI marks the buttons again from the
// controller's own choice, so a different tab passed here would lose its mark at once.
void UISkinStore::SetSelectedTab(const TabData* tabData) {
    for (auto& ref : tabs)
        if (UISkinStoreTab* tab = ref.Get()) tab->SetSelectedStatus(tab->Data() == tabData);
    InitStoreUI(true);
}

// Destroys the rig's whole object, not just the component, and takes its texture off the page so
// the image no longer shows the removed render. With no rig present it merely clears the image.
void UISkinStore::DestroyPreview3D() {
    if (SkinPreview3D* preview = storePreview3D.Get()) preview->world().Destroy(&preview->object());
    storePreview3D.Reset();
    if (engine::RawImage* raw = previewRawImage.Get()) raw->SetTexture(static_cast<const engine::Texture*>(nullptr));
}

// Chooses between a live render and a flat picture. The render wins when the tab is 3D, its
// template carries a SkinPreview3D and that has a texture; if one of these fails, live stays false
// and the background and picture are shown, with the render's frame hidden.
void UISkinStore::ShowPreview(const TabData& tab, const SkinStoreProductContainer* selected) {
    const SkinStoreProductData* product = selected ? selected->ProductData : nullptr;
    bool live = false;
    if (tab.GetPreviewType() == PreviewType::Preview_3D) {
        // The old rig goes first, so two are never kept at once. The new one is instantiated
        // without a parent, so it is not part of the page's hierarchy and has to be destroyed
        // explicitly.
        DestroyPreview3D();
        const engine::SceneObject* rig = tab.PreviewTemplate();
        engine::SceneObject* copy = rig ? engine::Instantiate(*rig, nullptr, &world()) : nullptr;
        SkinPreview3D* preview = copy ? copy->GetComponent<SkinPreview3D>() : nullptr;
        if (copy && !preview) {
            engine::LogError("[UISkinStore] The tab's preview template carries no SkinPreview3D.");
            world().Destroy(copy);
        }
        if (preview) {
            storePreview3D = preview;
            preview->Init();
            if (product) preview->SpawnProduct(*product);
            if (engine::RawImage* raw = previewRawImage.Get()) raw->SetTexture(preview->SharedTexture());
            // Without a texture to draw into, the picture stands in for the render.
            live = preview->Texture() != nullptr;
        }
    } else {
        DestroyPreview3D();
    }
    if (engine::RawImage* raw = previewRawImage.Get()) raw->SetEnabled(live);
    if (engine::SceneObject* frame = previewRenderFrame.Get()) {
        frame->SetActive(live);
        // Tinted as the picture's frame is, so the two tabs' previews wear the same frame.
        std::vector<engine::Image*> parts;
        frame->GetComponentsInChildren(parts, true);
        for (engine::Image* part : parts) part->SetColor(tab.BackgroundColor());
    }
    if (engine::Image* back = backgroundImage.Get()) {
        back->SetEnabled(!live);
        back->SetColor(tab.BackgroundColor());
        back->SetSprite(tab.BackgroundImage());
    }
    if (engine::Image* picture = previewImage.Get()) {
        // With no product there is no sprite to show, so the picture is switched off and the
        // coloured background stays alone.
        picture->SetEnabled(!live && product);
        picture->SetSprite(product ? product->Preview2DSprite() : nullptr);
    }
    if (engine::Text* name = previewNameText.Get()) name->SetText(product ? product->Name() : std::string());
}

// Clearing the flag first means a redraw from whatever cause also settles a pending one.
// resetScroll is true for a tab change or an opening page; redraws after a selection or a coin
// reward pass false, so the player keeps their place in the grid.
void UISkinStore::InitStoreUI(bool resetScroll) {
    redrawPending_ = false;
    // The old tiles go back before the grid lends new ones; otherwise tiles of the previous tab
    // would stay among the new. It also comes before the check for a missing tab, so an empty
    // catalogue leaves no tiles behind.
    if (storeItemPool) storeItemPool->ReturnToPoolEverything(true);
    SkinStoreController* controller = Controller();
    const TabData* tab = controller ? controller->SelectedTabData() : nullptr;
    selectedProductContainer = controller ? controller->GetSelectedProductContainer() : nullptr;
    if (!tab) {
        // An empty catalogue: nothing to show, and nothing that could be tapped.
        currentPageProductContainers.clear();
        lockedPageProductContainers.clear();
        DestroyPreview3D();
        if (engine::Image* picture = previewImage.Get()) picture->SetEnabled(false);
        if (engine::SceneObject* frame = previewRenderFrame.Get()) frame->SetActive(false);
        return;
    }
    // A tab that does not sell the skin on the walls still previews that skin, never an empty frame.
    const SkinStoreProductContainer* previewed = selectedProductContainer;
    // Takes the first product whose skin is in use and then ignores the rest. When the controller
    // already gave a selected product, the loop changes nothing.
    for (const auto& entry : controller->Products())
        for (const SkinStoreProductContainer& product : entry.second)
            if (!previewed && product.SkinData && controller->SkinsProvider() &&
                controller->SkinsProvider()->IsSkinSelected(product.SkinData))
                previewed = &product;
    // The fallback serves the preview alone. The grid gets the id of selectedProductContainer, so
    // a tab that does not sell the skin in use marks no tile as selected.
    ShowPreview(*tab, previewed);
    static const std::string kNone;
    const std::string& selectedId =
        selectedProductContainer ? selectedProductContainer->ProductData->UniqueId() : kNone;
    if (UISkinItemsGrid* grid = storeGrid.Get()) grid->Init(controller, controller->GetProducts(tab), selectedId);
    if (resetScroll)
        if (engine::ScrollView* scroll = scrollView.Get()) scroll->SetNormalizedPosition({0.0f, 1.0f});
    // Has to follow the grid's Init, which sets the width that CentreShortGrid measures.
    UpdateCurrentPage(true);
    for (auto& ref : tabs)
        if (UISkinStoreTab* button = ref.Get()) button->SetSelectedStatus(button->Data() == tab);
}

// Rebuilds the page's lists as pointers into the controller's product vector, so they hold only
// until that vector changes. The selection mark comes from selectedProductContainer, which
// InitStoreUI refreshes; a direct call uses the last one stored.
void UISkinStore::UpdateCurrentPage(bool redrawStorePage) {
    SkinStoreController* controller = Controller();
    const TabData* tab = controller ? controller->SelectedTabData() : nullptr;
    currentPageProductContainers.clear();
    lockedPageProductContainers.clear();
    if (!tab) return;
    const std::vector<SkinStoreProductContainer>& products = controller->GetProducts(tab);
    for (const SkinStoreProductContainer& product : products) {
        currentPageProductContainers.push_back(&product);
        // Placeholders count as part of the page but not as locked products. Of five products with
        // two unlocked and one locked placeholder, the first list gets five and this one two.
        if (!product.IsUnlocked() && !product.ProductData->IsDummy()) lockedPageProductContainers.push_back(&product);
    }
    if (redrawStorePage)
        if (UISkinItemsGrid* grid = storeGrid.Get()) {
            static const std::string kNone;
            grid->UpdateItems(selectedProductContainer ? selectedProductContainer->ProductData->UniqueId() : kNone);
        }
    if (engine::Image* panel = storePanelBackground.Get()) panel->SetColor(tab->PanelColor());
    if (engine::Image* fade = scrollFadeImage.Get()) fade->SetColor(tab->PanelColor());
    const int n = static_cast<int>(products.size());
    // With two rows, seven products make four columns: the page scrolls and the bar gets 4 - 3 + 1
    // = 2 steps. Six make three columns, which fit, so scrolling and the bar are off. Without a
    // grid, each product counts as a column.
    const int columns = storeGrid ? storeGrid->ColumnsFor(n) : n;
    const bool scrolls = columns > kColumnsWithoutScrolling;
    if (engine::ScrollView* scroll = productsScroll.Get()) scroll->SetEnabled(scrolls);
    if (engine::Scrollbar* bar = scrollbarHorizontal.Get()) {
        bar->object().SetActive(scrolls);
        bar->SetNumberOfSteps(columns - kColumnsWithoutScrolling + 1);  // one step a column past the first view
    }
    if (engine::Image* fade = scrollFadeImage.Get()) fade->object().SetActive(scrolls);
    CentreShortGrid(scrolls);
}

void UISkinStore::CentreShortGrid(bool scrolls) {
    // A tab that fills the view scrolls from its left edge (the scroll view places it); a shorter one sits in
    // the middle of the view instead of leaving an empty column at the right. The scroll view is off then,
    // so nothing moves it back.
    if (scrolls) return;
    UISkinItemsGrid* grid = storeGrid.Get();
    engine::ScrollView* scroll = productsScroll.Get();
    // The cast gives null for a transform that is not a RectTransform, and the grid is then left
    // where it is.
    auto* content = grid ? dynamic_cast<engine::RectTransform*>(&grid->transform()) : nullptr;
    auto* view = scroll ? dynamic_cast<engine::RectTransform*>(&scroll->transform()) : nullptr;
    if (!content || !view) return;
    // A view 900 wide with a 600 wide grid has 300 to spare, so the grid starts at 150. A grid
    // wider than the view gives a negative spare, which is held at 0.
    const float spare = view->rect().width - content->rect().width;
    content->SetAnchoredPosition({std::max(spare, 0.0f) * 0.5f, content->anchoredPosition().y});
}

// Moves the panel vertically from wherever it is now, keeping its x, so chained moves join without
// a jump. It does not stop a move already running; callers starting a new sequence kill that
// first.
void UISkinStore::MovePanel(float toY, float duration, SimpleCallback onComplete) {
    engine::RectTransform* panel = storeAnimatedPanelRect.Get();
    if (!panel) {
        // Without a panel the callback runs at once, so the page is still reported as opened or
        // closed.
        if (onComplete) onComplete();
        return;
    }
    // The tween holds a Ref and checks it on each step, so a panel destroyed midway is skipped,
    // not written to.
    engine::Ref<engine::RectTransform> target = panel;
    const glm::vec2 from = panel->anchoredPosition();
    panelMove_ = engine::Tween::AnchoredPosition(&panel->object(), from, glm::vec2(from.x, toY), duration,
                                                 [target](const glm::vec2& p) {
                                                     if (target) target->SetAnchoredPosition(p);
                                                 })
                     .SetEase(engine::Ease::SineInOut);
    if (onComplete) panelMove_.OnComplete(std::move(onComplete));
}

void UISkinStore::PlayShowAnimation() {
    if (engine::CanvasGroup* preview = previewCanvasGroup.Get()) {
        preview->SetAlpha(0.0f);
        previewFade_ = engine::CanvasGroupFade(*preview, 1.0f, kPreviewFade);
    }
    // Selections made elsewhere (an offer) while the page shows redraw it too.
    SkinsController::SkinSelected.Unsubscribe(skinSelectedSubscription_);
    // The handler only raises a flag. Redrawing here would return the tiles to the pool while the
    // selection event is still being handled; waiting for OnLateUpdate avoids that and folds
    // several selections in a frame into one redraw.
    skinSelectedSubscription_ = SkinsController::SkinSelected.Subscribe([this](const ISkinData*) {
        redrawPending_ = true;
    });
    InitStoreUI(true);
    if (engine::RectTransform* panel = storeAnimatedPanelRect.Get())
        panel->SetAnchoredPosition({panel->anchoredPosition().x, PANEL_BOTTOM_OFFSET_Y});
    // A hide still in progress would go on pulling the panel down and later report the page as
    // closed.
    panelMove_.Kill();
    // With a rest height of 50 the panel climbs to 150, then settles at 50, and only then is the
    // page reported as opened.
    MovePanel(startedStorePanelRectPositionY + kPanelOvershoot, kPanelRise, [this] {
        MovePanel(startedStorePanelRectPositionY, kPanelSettle, [this] { UIController::OnPageOpened(this); });
    });
    if (engine::Button* close = closeButton.Get()) {
        close->transform().SetLocalScale(glm::vec3(0.0f));
        closeButtonScale_ = engine::Tween::DoScale(close->transform(), 1.0f, kCloseButtonPop).SetEase(engine::Ease::SineOut);
    }
    if (engine::Button* ads = coinsForAdsButton.Get()) ads->object().SetActive(CoinsForAdsAvailable());
    RedrawCoinsForAds(true);
    if (engine::Image* icon = coinsForAdsCurrencyImage.Get())
        icon->SetSprite(rewardForAdsCurrency ? CurrencyUIPanelSimple::LoadIcon(rewardForAdsCurrency->Icon()) : nullptr);
    if (CurrencyUIPanelSimple* panel = currencyPanel.Get()) panel->Redraw();
    currencyPanelFade.Show(kCoinsFade, 0.0f, true);
}

// Mirrors the show: the panel lifts past its rest height, drops to the bottom offset, and the page
// is reported closed when the drop ends. Dropping the subscription and the pending flag first
// keeps a late selection from rebuilding a page that is leaving.
void UISkinStore::PlayHideAnimation() {
    SkinsController::SkinSelected.Unsubscribe(skinSelectedSubscription_);
    skinSelectedSubscription_ = 0;
    redrawPending_ = false;
    if (engine::Button* close = closeButton.Get())
        closeButtonScale_ = engine::Tween::DoScale(close->transform(), 0.0f, kCloseButtonPop).SetEase(engine::Ease::SineIn);
    DestroyPreview3D();
    if (engine::CanvasGroup* preview = previewCanvasGroup.Get())
        previewFade_ = engine::CanvasGroupFade(*preview, 0.0f, kPreviewFade);
    panelMove_.Kill();
    MovePanel(startedStorePanelRectPositionY + kPanelOvershoot, kPanelSettle, [this] {
        MovePanel(PANEL_BOTTOM_OFFSET_Y, kPanelRise, [this] { UIController::OnPageClosed(this); });
    });
    currencyPanelFade.Hide(kCoinsFade, 0.0f);
}

void UISkinStore::OnLateUpdate() {
    // A request made while the page is not displayed stays pending until it is, or until the page
    // hides.
    if (redrawPending_ && IsPageDisplayed()) InitStoreUI(false);
    if (IsPageDisplayed()) {
        RedrawCoinsForAds(false);
        FitPreview();
    }
}

// Shrinks the preview to the room above the panel. With an area 1200 high, the preview at y -100
// and a panel of 600, the room is 1200 - 100 - 600 - 16 = 484; a preview 605 high gets scale 0.8.
// It never grows past 1.
void UISkinStore::FitPreview() {
    constexpr float kGapAbovePanel = 16.0f;  // reference pixels between the name and the panel's top
    constexpr float kSmallest = 0.5f;        // below this the picture stops telling skins apart
    auto* preview = previewCanvasGroup ? dynamic_cast<engine::RectTransform*>(&previewCanvasGroup->transform()) : nullptr;
    auto* area = preview ? dynamic_cast<engine::RectTransform*>(preview->parent()) : nullptr;
    const engine::RectTransform* panel = storeAnimatedPanelRect.Get();
    // The height is a divisor below, so a preview not yet laid out is left alone.
    if (!preview || !area || !panel || preview->size().y <= 0.0f) return;
    // The preview hangs from the area's top; the panel rests on its bottom, as tall as its size.
    const float room = area->size().y + preview->anchoredPosition().y - panel->sizeDelta().y - kGapAbovePanel;
    const float scale = std::clamp(room / preview->size().y, kSmallest, 1.0f);
    // The scale is worked out from the unscaled size, so repeating this each frame gives the same
    // value and the transform is written only when the layout changes.
    if (preview->localScale().x != scale) preview->SetLocalScale({scale, scale, 1.0f});
}

// With no cooldown object the wait counts as over, so the reward is offered.
std::int64_t UISkinStore::CoinsForAdsSecondsLeft() {
    const CoinsForAdsCooldown* cooldown = CoinsForAdsCooldown::Get();
    return cooldown ? cooldown->SecondsLeft(engine::WallClock::Now()) : 0;
}

// Runs every frame while the page is displayed, so an unforced call stops unless the seconds have
// changed. Force it when something else the button depends on changes, such as a video ending with
// the same time left.
void UISkinStore::RedrawCoinsForAds(bool force) {
    const std::int64_t left = CoinsForAdsSecondsLeft();
    if (!force && left == coinsForAdsShownLeft_) return;
    coinsForAdsShownLeft_ = left;
    const SkinStoreController* controller = Controller();
    const int amount = controller ? controller->CoinsForAdsAmount() : 0;
    if (engine::Text* caption = coinsForAdsText.Get())
        caption->SetText(left > 0 ? engine::Format(COINS_FOR_ADS_WAIT, amount, CoinsForAdsCooldown::Caption(left))
                                  : COINS_FOR_ADS_PREFIX + std::to_string(amount));
    if (engine::Button* ads = coinsForAdsButton.Get()) ads->SetInteractable(left == 0 && !coinsForAdsVideoPlaying_);
}

void UISkinStore::CloseButton() {
    PlayButtonSound();
    UIController::HidePage<UISkinStore>();
}

bool UISkinStore::OnBackButton() {
    UIController::HidePage<UISkinStore>();
    return true;
}

bool UISkinStore::CoinsForAdsAvailable() { return RewardedVideo::Available(); }

void UISkinStore::GetCoinsForAdsButton() {
    engine::Button* ads = coinsForAdsButton.Get();
    if (ads) ads->SetInteractable(false);
    if (!CoinsForAdsAvailable()) return;
    if (coinsForAdsVideoPlaying_) return;
    // The button may stay disabled on this path: the redraw in OnLateUpdate enables it again when
    // the count reaches 0.
    if (const std::int64_t left = CoinsForAdsSecondsLeft(); left > 0) {
        engine::LogInfo(engine::Format("[UISkinStore] The coins for a video come again in {0} s.", left));
        return;
    }
    // Set before Show, since a callback that ran inside that call would clear the flag first and
    // leave it stuck on.
    coinsForAdsVideoPlaying_ = true;
    const SkinStoreController* controller = Controller();
    // Amount and currency are fixed before the video starts, so the reward is what was offered,
    // and paying it needs neither the page nor the controller.
    const int amount = controller ? controller->CoinsForAdsAmount() : 0;
    const CurrencyType currency = controller ? controller->CoinsForAdsCurrency() : CurrencyType::Coins;
    engine::Ref<UISkinStore> self(this);
    // The coins come with a watched video only; one not watched (or not
    // available) gives the button back so the player may try again.
    RewardedVideo::Show([self, amount, currency](bool watched) {
        UISkinStore* page = self.Get();
        // Must come before the closing redraw, which keeps the button disabled while this flag is
        // set.
        if (page) page->coinsForAdsVideoPlaying_ = false;
        if (watched) {
            // The cooldown first: the coins and the time they were paid land in the same save.
            if (CoinsForAdsCooldown* cooldown = CoinsForAdsCooldown::Get()) cooldown->Start(engine::WallClock::Now());
            // Paid even if the page was destroyed during the video; only the redraws depend on the
            // page.
            CurrenciesController::Add(currency, amount);
            // The tiles' prices follow the new amount.
            if (page && page->IsPageDisplayed()) page->InitStoreUI(false);
        }
        // Not watched (or not available): the button is back for another try; watched: it shows the wait.
        if (page) page->RedrawCoinsForAds(true);
    });
}

}  // namespace Kestova::SkinStore
