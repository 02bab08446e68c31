/*
 * Fills the skin store's grid with tiles lent by a pool and keeps each tile's look in step with
 * its product. The grid's Init lends and fills the tiles and sizes the grid; UpdateItems later
 * refreshes selection and prices on the same tiles. A tile keeps pointers to its product and
 * controller, works out its picture, price and button state from them, and turns a tap into a
 * selection or a purchase. A tap refused for lack of coins takes another path, through
 * OnPointerClick, and shakes the price tag.
 */
#include "game/ui/ui_skin_items_grid.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_controller.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pool_manager.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/economy/skin_store_controller.h"
#include "game/ui/button_sound.h"
#include "game/ui/ui_skin_store.h"

namespace Kestova::SkinStore {

namespace {
// The tap bounce: up to this scale and back, seconds per leg.
constexpr float kBounceScale = 1.08f;
constexpr float kBounceUp = 0.08f, kBounceDown = 0.12f;
// A refused tap: the price tag swings sideways this far (reference pixels), this many times, dying out over
// the duration (seconds); the click is played this much lower, a dull "no" rather than a press.
constexpr float kShakeAmplitude = 14.0f;
constexpr float kShakeSwings = 3.0f;
constexpr float kShakeDuration = 0.4f;
constexpr float kRefusedPitch = 0.55f;
constexpr float kPi = 3.14159265f;

// Accepts an empty reference, so a tile built without one of these parts needs no test at the
// call.
void Show(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) i->object().SetActive(shown);
}
}  // namespace

// ---- UISkinItem --------------------------------------------------------------------

void UISkinItem::Reflect(engine::Fields& f) {
    f("button", button)("productImage", productImage)("productMaskImage", productMaskImage);
    f("costOutline", costOutline)("costBackground", costBackground)("currencyImage", currencyImage);
    f("costText", costText)("inGamePurchaseTypeBackColor", inGamePurchaseTypeBackColor);
    f("rewardedPurchaseTypeBackColor", rewardedPurchaseTypeBackColor)("availableCostColor", availableCostColor);
    f("notAvailableCostColor", notAvailableCostColor)("selectionOutlineImage", selectionOutlineImage);
    f("lockBadge", lockBadge)("shortfallText", shortfallText);
    f("captionLabel", captionLabel)("captionText", captionText);
}

// The one test behind the lock badge, the shortfall text and the refused tap. Dummies, unlocked
// products and products paid for by watching videos are never short, whatever the player owns.
bool UISkinItem::ShortOfCoins() const {
    const SkinStoreProductData* product = data_ ? data_->ProductData : nullptr;
    return product && !product->IsDummy() && !data_->IsUnlocked() &&
           product->PurchType() == SkinStoreProductData::PurchaseType::InGameCurrency && !Affordable();
}

void UISkinItem::ShowShortfall() {
    const bool shortOfCoins = ShortOfCoins();
    Show(lockBadge, shortOfCoins);
    // ShortOfCoins is true only when there is a product, so data_ can be read here without another
    // test.
    const SkinStoreProductData* product = shortOfCoins ? data_->ProductData : nullptr;
    // A price of 500 with 320 owned reads "NEED 180". The text is written only while coins are
    // short, so the difference is above zero.
    if (engine::Text* text = shortfallText.Get(); text && product)
        text->SetText("NEED " + std::to_string(product->Cost() - CurrenciesController::Get(product->Currency())));
}

// Subscribed once at creation and not in Init, which runs each time the pooled tile is lent and
// would add another handler every time.
void UISkinItem::OnCreated() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe([this] { OnButtonClicked(); });
}

// Also reached when the tile returns to the pool. A bounce or shake cut off halfway would
// otherwise leave the next product with a swollen tile or a displaced price tag.
void UISkinItem::OnDisabled() {
    if (bounce.IsActive()) {
        bounce.Kill();
        transform().SetLocalScale(glm::vec3(1.0f));
    }
    StopShake();
}

// The selected tile is left out, because its button is off for being selected and not for its
// price.
bool UISkinItem::RefusesTaps() const { return ShortOfCoins() && !isSelected_; }

void UISkinItem::OnPointerClick(engine::PointerEventData&) {
    const engine::Button* b = button.Get();
    // An interactable button handles the tap itself, so this answers only taps the button ignores,
    // and of those only the ones refused for lack of coins; dummies and the selected tile stay
    // silent.
    if ((b && b->IsInteractable()) || !RefusesTaps()) return;
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().buttonSound, 1.0f, kRefusedPitch);
    ShakePrice();
}

void UISkinItem::StopShake() {
    // priceRest_ is current only while a shake runs. Without this test an idle tile would move its
    // tag to a place from an earlier shake, or to one never read.
    if (!shake_.IsActive()) return;
    shake_.Kill();
    if (engine::Image* tag = costOutline.Get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&tag->transform())) rect->SetAnchoredPosition(priceRest_);
}

void UISkinItem::ShakePrice() {
    engine::Image* tag = costOutline.Get();
    auto* rect = tag ? dynamic_cast<engine::RectTransform*>(&tag->transform()) : nullptr;
    if (!rect) return;
    StopShake();  // a tap during a shake starts over from the resting place
    // Read after StopShake has put the tag back; a place taken in mid-swing would become the new
    // rest, and the tag would drift with repeated taps.
    priceRest_ = rect->anchoredPosition();
    engine::Ref<engine::RectTransform> target = rect;
    const glm::vec2 rest = priceRest_;
    shake_ = engine::Tween::Float(0.0f, 1.0f, kShakeDuration,
                                  [target, rest](float t) {
                                      // The sine makes three full swings while 1 - t shrinks them
                                      // to nothing. At t = 1/12 the offset is 14 * 11/12 = about
                                      // 12.8 pixels to the right, at t = 1/4 it is 14 * 0.75 =
                                      // 10.5 to the left.
                                      const float dx = kShakeAmplitude * (1.0f - t) * std::sin(2.0f * kPi * kShakeSwings * t);
                                      if (target) target->SetAnchoredPosition({rest.x + dx, rest.y});
                                  })
                 .SetTarget(object())
                 .OnComplete([target, rest] {
                     if (target) target->SetAnchoredPosition(rest);
                 });
}

// Compares the balance with Cost, which for a video product is a number of views, so callers look
// at the purchase type first. False when there is no product.
bool UISkinItem::Affordable() const {
    const SkinStoreProductData* product = data_ ? data_->ProductData : nullptr;
    return product && CurrenciesController::HasAmount(product->Currency(), product->Cost());
}

// Tiles are reused, so each kind of product has to set or hide what the previous one may have
// left. The data pointer is kept, so the container must stay in place for as long as the tile
// shows it.
void UISkinItem::Init(SkinStoreController* controller, const SkinStoreProductContainer* data, bool selected) {
    data_ = data;
    controller_ = controller;
    const SkinStoreProductData* product = data ? data->ProductData : nullptr;
    if (!product) return;
    Show(captionLabel, product->IsDummy());
    if (engine::Text* caption = captionText.Get()) caption->SetText(product->IsDummy() ? product->Name() : std::string());
    engine::Image* picture = productImage.Get();
    // A dummy shows its name as a caption and no price; its button is turned off by
    // SetSelectedStatus at the end.
    if (product->IsDummy()) {
        if (picture) picture->SetSprite(product->LockedSprite());
        Show(costOutline, false);
    } else if (data->IsUnlocked()) {
        if (picture) picture->SetSprite(product->OpenedSprite());
        Show(costOutline, false);
        if (engine::Button* b = button.Get()) b->SetInteractable(true);
    } else {
        if (picture) picture->SetSprite(product->LockedSprite());
        Show(costOutline, true);
        engine::Image* back = costBackground.Get();
        engine::Image* icon = currencyImage.Get();
        engine::Text* label = costText.Get();
        if (product->PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo) {
            if (back) back->SetColor(rewardedPurchaseTypeBackColor);
            if (icon) icon->SetSprite(UISkinStore::AdsIcon());
            // Shows progress, views watched over views needed: 2 of 5 reads "2/5".
            if (label)
                label->SetText(std::to_string(product->RewardedVideoWatchedAmount()) + "/" +
                               std::to_string(product->Cost()));
            if (engine::Button* b = button.Get()) b->SetInteractable(true);
        } else {
            if (back) back->SetColor(inGamePurchaseTypeBackColor);
            if (icon) {
                const Currency* currency = CurrenciesController::GetCurrency(product->Currency());
                // An unknown currency clears the icon, so the tile does not go on showing the one
                // of its previous product.
                icon->SetSprite(currency ? CurrencyUIPanelSimple::LoadIcon(currency->Icon()) : nullptr);
            }
            if (label) label->SetText(std::to_string(product->Cost()));
        }
        UpdatePriceText();
    }
    // Dummies and unlocked products do not pass through UpdatePriceText, so this is what takes
    // down a lock badge left by the tile's previous product.
    ShowShortfall();
    if (engine::Image* mask = productMaskImage.Get())
        if (controller && controller->SelectedTabData())
            mask->SetColor(controller->SelectedTabData()->ProductBackgroundColor());
    // Comes last because it decides the button's final state: the branches above may have switched
    // on the button of a tile that is selected.
    SetSelectedStatus(selected);
}

// Refreshes what can change while the tile is shown: the view count, the price colour and the
// shortfall. A coin price keeps the text that Init wrote, and only its colour follows the balance.
void UISkinItem::UpdatePriceText() {
    const SkinStoreProductData* product = data_ ? data_->ProductData : nullptr;
    engine::Text* label = costText.Get();
    if (!product || !label) return;
    if (product->PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo) {
        label->SetColor(availableCostColor);
        label->SetText(std::to_string(product->RewardedVideoWatchedAmount()) + "/" + std::to_string(product->Cost()));
    } else {
        label->SetColor(Affordable() ? availableCostColor : notAvailableCostColor);
    }
    ShowShortfall();
}

void UISkinItem::SetSelectedStatus(bool isSelected) {
    isSelected_ = isSelected;
    const SkinStoreProductData* product = data_ ? data_->ProductData : nullptr;
    bool enabled = false;
    // Dummies and the selected tile cannot be pressed. Of the others, unlocked and video products
    // always can, and a coin product only if affordable at this moment, so this must run again
    // after the balance changes.
    if (product && !product->IsDummy() && !isSelected)
        enabled = data_->IsUnlocked() || product->PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo ||
                  Affordable();
    if (engine::Button* b = button.Get()) b->SetInteractable(enabled);
    Show(selectionOutlineImage, isSelected);
}

void UISkinItem::OnButtonClicked() {
    PlayButtonSound();
    if (controller_ && data_) {
        // A success redraws the page: every tile goes back to the pool and is
        // lent again in the same order, so this tile still shows this product.
        if (data_->IsUnlocked())
            controller_->SelectProduct(data_);
        else
            controller_->BuyProduct(data_, true, false);
    }
    // Started after the redraw, which would have ended it with the tile's return to the pool.
    bounce.Kill();
    // The push starts from the current scale, so a tap during a bounce first goes back to 1 and
    // repeated taps do not start from a swollen tile.
    transform().SetLocalScale(glm::vec3(1.0f));
    bounce = engine::Tween::PushScale(transform(), kBounceScale, 1.0f, kBounceUp, kBounceDown, engine::Ease::QuadOut,
                                      engine::Ease::QuadIn, true);
}

// ---- UISkinItemsGrid ---------------------------------------------------------------

int UISkinItemsGrid::ColumnsFor(int n) const {
    const engine::GridLayoutGroup* grid = gridLayourGroup.Get();
    // The constraint count is taken as the number of rows and held at 1 or more, as it is the
    // divisor below.
    const int rows = grid ? std::max<int>(grid->constraintCount, 1) : 1;
    // Rounds up in whole numbers: with 2 rows, 7 products give 6 / 2 + 1 = 4 columns and 6
    // products give 5 / 2 + 1 = 3.
    return n <= 0 ? 0 : (n - 1) / rows + 1;
}

float UISkinItemsGrid::WidthFor(int n) const {
    const engine::GridLayoutGroup* grid = gridLayourGroup.Get();
    if (!grid) return 0.0f;
    const int columns = ColumnsFor(n);
    // There is one gap fewer than there are columns: 4 columns of 200 with gaps of 10 and a
    // padding of 20 on each side take 800 + 30 + 40 = 870.
    return grid->cellSize.x * static_cast<float>(columns) + grid->padding.left +
           grid->spacing.x * static_cast<float>(columns - 1) + grid->padding.right;
}

void UISkinItemsGrid::Init(SkinStoreController* controller, const std::vector<SkinStoreProductContainer>& products,
                           const std::string& selectedProductId) {
    storeItemPool = PoolManager::GetPoolByName(UISkinStore::STORE_ITEM_POOL_NAME);
    // Only the list is emptied. This method does not return the former tiles to the pool; that has
    // to happen elsewhere.
    storeItemsList.clear();
    if (!storeItemPool) return;
    // Each tile is given the address of its container, so the caller's vector must not be resized
    // or destroyed while the tiles are in use.
    for (const SkinStoreProductContainer& product : products) {
        engine::SceneObject* tileObject = storeItemPool->GetPooledObject();
        if (!tileObject) break;
        tileObject->transform().SetParent(&transform(), false);
        UISkinItem* tile = tileObject->GetComponent<UISkinItem>();
        if (!tile) continue;
        storeItemsList.emplace_back(tile);
        // A pooled tile still has the scale, position and rotation of its last use, so all three
        // are reset before it is filled.
        tileObject->transform().SetLocalScale(glm::vec3(1.0f));
        tileObject->transform().SetLocalPosition(glm::vec3(0.0f));
        tileObject->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        tile->Init(controller, &product, product.ProductData->UniqueId() == selectedProductId);
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform()))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                        WidthFor(static_cast<int>(products.size())));
    // Placed now, not at the end of the frame, so taps and the scroll view see the new cells at once.
    if (engine::GridLayoutGroup* grid = gridLayourGroup.Get()) grid->Layout();
}

// Enough when only the selection or the balance has changed, since it neither lends tiles nor
// alters which product each one shows; a different product list needs Init.
void UISkinItemsGrid::UpdateItems(const std::string& selectedProductId) {
    for (auto& ref : storeItemsList) {
        UISkinItem* tile = ref.Get();
        // Passes over tiles that no longer exist or were never given a product.
        if (!tile || !tile->Data()) continue;
        tile->SetSelectedStatus(tile->Data()->ProductData->UniqueId() == selectedProductId);
        tile->UpdatePriceText();
    }
}

}  // namespace Kestova::SkinStore
