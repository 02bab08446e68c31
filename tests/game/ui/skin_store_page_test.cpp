// The store page on the authored main canvas, drawing a catalogue made here:
// one tab of n wall products (the first free, the rest 500 coins, the last a
// dummy when asked) and a second tab with two products, over the game's own
// wall skins. The player starts with the fixture's 120 coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/platform/ad_dummy_handler.h"
#include "engine/platform/ads_manager.h"
#include "engine/ui/grid_layout_group.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"
#include "game/ui/ui_currency_button.h"
#include "game/ui/ui_skin_store.h"
#include "tests/game/ui/pages_fixture.h"

namespace pages_tests {
namespace {

using Kestova::SkinStore::SkinStoreController;
using Kestova::SkinStore::SkinStoreDatabase;
using Kestova::SkinStore::SkinStoreProductData;
using Kestova::SkinStore::TabData;
using Kestova::SkinStore::UISkinItem;
using Kestova::SkinStore::UISkinStore;

// The game's wall skins, in database order.
const char* const kWalls[] = {"wall_cream_diamonds", "wall_mint_stripes",  "wall_sky_dots",
                              "wall_lemon_check",    "wall_rose_damask",   "wall_navy_chevron",
                              "wall_red_bricks",     "wall_highland_tartan", "wall_starry_night",
                              "wall_warm_white",     "wall_sage_paint"};

// Drives the store page through taps, selections, coin changes and redraws, then checks tiles,
// scrolling, the daily deal and the coins-for-ads button. Build fills the catalogue, starts the
// world and fetches the page; Open then shows it and lets it settle. Most StorePage tests adjust
// coins or the grid between those two calls, so that the first drawing already sees the change.
// The store controller reads the catalogue through a pointer to a fixture member, so what tests
// compare against is the same data the page draws. A second fixture swaps in the game's own
// catalogue and checks the layout on several screen sizes.
class StorePage : public PagesFixture {
protected:
    // The store controller holds this object's address, so it has to stay in place for as long as
    // the controllers live.
    SkinStoreDatabase catalogue;
    // Null until BeforeInitPages has run; TearDown relies on that to know whether there is
    // something to destroy.
    engine::SceneObject* holder = nullptr;
    Kestova::SkinsController* skins = nullptr;
    SkinStoreController* store = nullptr;
    // Set at the end of Build, so it must not be used before that call.
    UISkinStore* page = nullptr;

    // n products in the first tab; with a dummy the last of them is one.
    void Build(int n, bool lastIsDummy = false) {
        // The first tab keeps the default type and gets its own background colour, which the tile
        // mask is later compared with; the second needs Tab_02 to be told apart.
        TabData first, second;
        first.uniqueId = "first";
        first.name = "FIRST";
        first.productBackgroundColor = engine::Color(0.1f, 0.2f, 0.3f);
        second.uniqueId = "second";
        second.name = "SECOND";
        second.type = Kestova::SkinStore::SkinTab::Tab_02;
        catalogue.tabs = {first, second};
        // Products take their skins from kWalls by index, so n can be at most 11. The second tab
        // uses entries 9 and 10, so with n = 10 the product p9 shares its skin with q0.
        for (int i = 0; i < n; ++i) {
            SkinStoreProductData product;
            product.uniqueId = "p" + std::to_string(i);
            // tabId is the index into catalogue.tabs, so 0 puts the product in the tab added
            // first.
            product.tabId = 0;
            product.skinId = kWalls[i];
            product.cost = i == 0 ? 0 : 500;
            // With Build(4, true) only p3 is a dummy; it still carries a skin and a cost of 500,
            // so a tile showing no price for it does so because of the flag.
            product.isDummy = lastIsDummy && i == n - 1;
            catalogue.products.push_back(product);
        }
        for (int i = 0; i < 2; ++i) {
            SkinStoreProductData product;
            product.uniqueId = "q" + std::to_string(i);
            product.tabId = 1;
            product.skinId = kWalls[9 + i];
            product.cost = 100;
            catalogue.products.push_back(product);
        }
        // Set before Start because the page's caption already contains the amount when Build
        // returns, before the page is ever shown.
        catalogue.coinsForAdsAmount = 75;
        Start();
        page = Kestova::UIController::GetPage<UISkinStore>();
        ASSERT_NE(page, nullptr);
    }
    // Puts both controllers on one object before the pages are initialised. The handler and the
    // database are assigned before the Init calls, and the skins controller is initialised first
    // because the store's Init takes it as its argument.
    void BeforeInitPages() override {
        holder = world.CreateObject("Controllers");
        skins = holder->AddComponent<Kestova::SkinsController>();
        skins->handler = engine::Assets::Main().Load<Kestova::SkinsHandler>("skins/skins_handler");
        store = holder->AddComponent<SkinStoreController>();
        store->database = &catalogue;
        skins->Init();
        store->Init(skins);
    }
    // Removes the controllers before the base fixture cleans up. The catalogue the store points to
    // is still alive here, since fixture members are destroyed only after TearDown.
    void TearDown() override {
        if (holder) world.Destroy(holder);
        PagesFixture::TearDown();
    }
    // Shows the page and runs one second, so that checks and taps meet the page at rest and not in
    // the middle of its opening.
    void Open() {
        Kestova::UIController::ShowPage<UISkinStore>();
        Run(1.0f);
    }
    // Copies the tiles of the tab on display into plain pointers, in product order, so index i is
    // product i of that tab. The result is a snapshot: call it again after a purchase, a redraw or
    // a tab change.
    std::vector<UISkinItem*> Tiles() const {
        std::vector<UISkinItem*> out;
        for (const auto& ref : page->storeGrid->StoreItemsList()) out.push_back(ref.Get());
        return out;
    }
    // True only when the image exists and its object and every parent are active, so an image
    // hidden through its parent counts as not shown.
    static bool Shown(const engine::Ref<engine::Image>& image) { return image && image->object().activeInHierarchy(); }
};

// One catalogue size and row count with the grid expected from it. The columns are the products
// divided by the rows, rounded up: 7 products in 2 rows need 4.
struct StepsCase {
    int products;
    int rows;
    // True when there are more than the three columns that fit in view.
    bool scrolls;
    // Scroll positions, one for each column the view can start at: 5 columns with 3 in view give
    // 3. It is not checked when the grid does not scroll, so those cases hold 0.
    int steps;
    int columns;  // of the grid, each as wide as a tile
};

class StoreSteps : public StorePage, public ::testing::WithParamInterface<StepsCase> {};

// Checks the grid's width, then that the scroll view, the scrollbar and the fade image switch on
// together, and only when the columns no longer fit.
TEST_P(StoreSteps, three_columns_fit_and_more_scroll_a_column_a_step) {
    Build(GetParam().products);
    // The row count is replaced after Build, when the page exists, and before Open, so that the
    // drawing done on show uses it.
    page->storeGrid->gridLayourGroup->constraintCount = GetParam().rows;
    Open();
    const engine::GridLayoutGroup& grid = *page->storeGrid->gridLayourGroup;
    const int columns = GetParam().columns;
    // n columns have n - 1 gaps between them, plus the padding at both ends; leaving out any part
    // would make the grid narrower than its tiles.
    EXPECT_FLOAT_EQ(Rect("UISkinStore/SafeArea/StorePanel/Products/Grid").size().x,
                    grid.cellSize.x * columns + grid.padding.left + grid.spacing.x * (columns - 1) + grid.padding.right)
        << "every tile inside the grid";
    EXPECT_EQ(page->productsScroll->enabled(), GetParam().scrolls);
    EXPECT_EQ(page->scrollbarHorizontal->object().activeSelf(), GetParam().scrolls);
    EXPECT_EQ(page->scrollFadeImage->object().activeSelf(), GetParam().scrolls);
    if (GetParam().scrolls) {
        EXPECT_EQ(page->scrollbarHorizontal->numberOfSteps, GetParam().steps);
    }
    // Only the open tab's products become tiles, so the two in the second tab do not add to the
    // count.
    EXPECT_EQ(Tiles().size(), static_cast<std::size_t>(GetParam().products));
}

INSTANTIATE_TEST_SUITE_P(Counts, StoreSteps,
                         ::testing::Values(StepsCase{6, 2, false, 0, 3}, StepsCase{7, 2, true, 2, 4},
                                           StepsCase{8, 2, true, 2, 4}, StepsCase{9, 2, true, 3, 5},
                                           // Three rows: 8 tiles are three columns (not two, cutting tiles off).
                                           StepsCase{8, 3, false, 0, 3}, StepsCase{10, 3, true, 2, 4}));

// Keeps the authored row count, unlike the cases above. Seven products in two rows leave the last
// column half full, yet it still needs its full width: 4 cells, 3 gaps and the padding.
TEST_F(StorePage, seven_products_in_two_rows_make_a_grid_four_columns_wide) {
    Build(7);
    Open();
    const engine::GridLayoutGroup& grid = *page->storeGrid->gridLayourGroup;
    const float expected = grid.cellSize.x * 4 + grid.padding.left + grid.spacing.x * 3 + grid.padding.right;
    EXPECT_FLOAT_EQ(Rect("UISkinStore/SafeArea/StorePanel/Products/Grid").size().x, expected);
}

// Red alone says nothing to a colour-blind player: the tile also wears a lock
// and the coins still missing.
TEST_F(StorePage, a_price_out_of_reach_is_red_locked_and_disabled_until_coins_arrive_and_the_page_redraws) {
    Build(3);
    Open();
    // Tile 1 is the first with a price, as product 0 is free.
    UISkinItem* locked = Tiles()[1];
    EXPECT_TRUE(Shown(locked->costOutline));
    EXPECT_EQ(locked->costText->text, "500");
    EXPECT_EQ(locked->costText->color, locked->notAvailableCostColor);
    EXPECT_FALSE(locked->button->interactable);
    EXPECT_TRUE(Shown(locked->lockBadge));
    EXPECT_EQ(locked->shortfallText->text, "NEED 380") << "500 against the fixture's 120 coins";
    EXPECT_FALSE(Shown(Tiles()[0]->lockBadge)) << "an owned skin has nothing to unlock";

    // 120 + 400 makes 520, enough for the 500 price. The tiles are checked after an explicit
    // redraw, which is what brings them up to date here.
    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 400);
    page->InitStoreUI(false);
    // Fetched again so that the checks look at the tile now in the list, whether or not the redraw
    // kept the same object.
    locked = Tiles()[1];
    EXPECT_EQ(locked->costText->color, locked->availableCostColor);
    EXPECT_TRUE(locked->button->interactable);
    EXPECT_FALSE(Shown(locked->lockBadge));
}

// Covers three kinds of tile at once: product 0 is owned and selected, 1 and 2 are locked and for
// sale, and 3 is the dummy.
TEST_F(StorePage, the_selected_tile_wears_the_outline_and_a_dummy_shows_its_picture_without_price_or_tap) {
    Build(4, true);
    Open();
    std::vector<UISkinItem*> tiles = Tiles();
    EXPECT_TRUE(Shown(tiles[0]->selectionOutlineImage));
    EXPECT_FALSE(tiles[0]->button->interactable) << "the selected skin cannot be chosen again";
    EXPECT_FALSE(Shown(tiles[0]->costOutline)) << "unlocked: nothing to pay";
    EXPECT_EQ(tiles[0]->productMaskImage->color, catalogue.tabs[0].productBackgroundColor);
    UISkinItem* dummy = tiles[3];
    EXPECT_FALSE(Shown(dummy->costOutline));
    EXPECT_FALSE(Shown(dummy->selectionOutlineImage));
    EXPECT_FALSE(dummy->button->interactable);
    // The dummy displays its locked sprite, the picture its product gives for a skin not yet
    // owned.
    EXPECT_EQ(dummy->productImage->sprite, catalogue.products[3].LockedSprite());
    // Products 1 and 2 are counted; product 0 is unlocked and product 3 is left out as a dummy.
    EXPECT_EQ(page->LockedPageProductContainers().size(), 2u) << "locked and not a dummy";
}

// One tap both buys and selects. The coins go from 120 + 400 = 520 to 20 after the 500 price, and
// the outline leaves product 0 for product 1.
TEST_F(StorePage, tapping_an_affordable_locked_tile_buys_it_and_the_outline_moves) {
    Build(3);
    // Added before Open, so the tile is drawn as affordable and its button accepts the tap without
    // a further redraw.
    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 400);
    Open();
    // The path is built from the tile object's own name, so the test does not depend on how the
    // grid names its tiles.
    Tap("UISkinStore/SafeArea/StorePanel/Products/Grid/" + Tiles()[1]->object().name());
    EXPECT_EQ(Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins), 20);
    std::vector<UISkinItem*> tiles = Tiles();
    EXPECT_FALSE(Shown(tiles[0]->selectionOutlineImage));
    EXPECT_TRUE(Shown(tiles[1]->selectionOutlineImage));
    EXPECT_FALSE(Shown(tiles[1]->costOutline));
    EXPECT_EQ(page->SelectedProductContainer()->ProductData->UniqueId(), "p1");
}

TEST_F(StorePage, a_tab_change_scrolls_back_to_the_start_and_a_selection_keeps_the_place) {
    // Nine products make five columns in two rows, so there is somewhere to scroll to; with six or
    // fewer the scroll view would be off.
    Build(9);
    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 400);
    Open();
    page->scrollView->SetNormalizedPosition({1.0f, 1.0f});
    // Product 8 is unlocked directly and the page redrawn, so the SelectProduct call below is a
    // plain selection and not a purchase.
    skins->UnlockSkin(kWalls[8], false);
    page->InitStoreUI(false);
    store->SelectProduct(&store->GetProducts(&catalogue.tabs[0])[8]);
    Run(0.2f);
    EXPECT_NEAR(page->scrollView->normalizedPosition().x, 1.0f, 1e-3f) << "selecting keeps the scroll";

    // Each tab's button goes dead while that tab is selected, and the tiles are rebuilt from its
    // products, here two.
    Tap("UISkinStore/SafeArea/StorePanel/Tabs/" + page->Tabs()[1]->object().name());
    EXPECT_EQ(store->SelectedTabData(), &catalogue.tabs[1]);
    EXPECT_TRUE(page->Tabs()[1]->IsSelected());
    EXPECT_FALSE(page->Tabs()[1]->button->interactable);
    EXPECT_EQ(Tiles().size(), 2u);
    // The first tab was left scrolled to its far end, so finding 0 on coming back shows that the
    // position was reset and not remembered.
    Tap("UISkinStore/SafeArea/StorePanel/Tabs/" + page->Tabs()[0]->object().name());
    EXPECT_NEAR(page->scrollView->normalizedPosition().x, 0.0f, 1e-3f) << "a tab opens at its start";
}

// The offer sells the skin of product 7 for 400 while its tile asks 500: 520 coins become 120. The
// purchase goes through the offer's button, so the tiles have to follow a change they did not
// start.
TEST_F(StorePage, the_deal_of_the_day_bought_in_the_open_store_redraws_the_tiles_and_hides_itself) {
    // Needs at least eight products, or the tab would have no tile 7 to compare with the offer.
    Build(9);
    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 400);
    Open();
    const std::string offer = "UISkinStore/SafeArea/StorePanel/StarterOffer";
    ASSERT_TRUE(Find(offer)->activeInHierarchy());
    EXPECT_TRUE(Shown(Tiles()[7]->costOutline)) << "the tartan is for sale";
    Tap(offer + "/PriceButton");
    // Gives the open page a few frames to react before the offer and the tiles are read.
    Run(0.1f);
    EXPECT_EQ(Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins), 120);
    EXPECT_FALSE(Find(offer)->activeSelf());
    EXPECT_FALSE(Shown(Tiles()[7]->costOutline));
    // The skin bought through the offer is also put on, just as with a purchase from a tile.
    EXPECT_TRUE(Shown(Tiles()[7]->selectionOutlineImage));
}

// The deal tells the player it is out of reach as the tiles do, by a lock as
// well as the price's colour, and follows the coins while the store is open.
TEST_F(StorePage, the_deal_of_the_day_shows_a_lock_and_the_short_colour_while_its_price_is_out_of_reach) {
    Build(9);
    Open();
    const std::string offer = "UISkinStore/SafeArea/StorePanel/StarterOffer";
    auto* button = Find(offer + "/PriceButton")->GetComponent<Kestova::UICurrencyButton>();
    ASSERT_TRUE(button && button->lockIcon && button->priceText);
    Run(0.1f);
    EXPECT_TRUE(button->lockIcon->object().activeInHierarchy()) << "400 against 120 coins";
    EXPECT_EQ(button->priceText->color, button->shortColor);

    // 520 coins now cover the 400 price. No redraw is asked for, only frames are run, so the
    // button has to pick up the new balance by itself.
    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 400);
    Run(0.1f);
    EXPECT_FALSE(button->lockIcon->object().activeInHierarchy());
    EXPECT_NE(button->priceText->color, button->shortColor);
}

// Pays out only when the video closes as watched. Closing it early leaves the coins alone and
// re-enables the button; a paid video leaves it disabled.
TEST_F(StorePage, with_the_ad_service_the_coins_for_ads_button_pays_for_a_watched_video_only) {
    engine::MonetizationSettings settings;
    settings.adsSettings.rewardedVideoType = engine::AdProvider::Dummy;
    // Set up before Build and Open, so that the page finds a rewarded video provider when it
    // decides whether to show the button.
    engine::AdsManager::Init(&settings);
    // The cast holds only because this provider was chosen as Dummy in the settings above.
    auto* dummy = static_cast<engine::AdDummyHandler*>(engine::AdsManager::GetProvider(engine::AdProvider::Dummy));
    ASSERT_NE(dummy, nullptr);
    Build(3);
    Open();
    const std::string button = "UISkinStore/SafeArea/StorePanel/CoinsForAds";
    ASSERT_TRUE(Find(button)->activeInHierarchy());
    const int before = Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins);

    Tap(button);
    EXPECT_TRUE(dummy->DummyController()->IsRewardedVideoShown());
    // The button is off while the video is up, so a second tap cannot ask for another.
    EXPECT_FALSE(page->coinsForAdsButton->interactable);
    dummy->DummyController()->CloseRewardedVideo(false);
    EXPECT_EQ(Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins), before);
    EXPECT_TRUE(page->coinsForAdsButton->interactable) << "a video not watched gives the button back";

    Tap(button);
    dummy->DummyController()->CloseRewardedVideo(true);
    // The 75 is the coinsForAdsAmount set in Build.
    EXPECT_EQ(Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins), before + 75);
    EXPECT_FALSE(page->coinsForAdsButton->interactable) << "until the page is shown again";
    // The manager is reached through static calls and was given the address of the local settings,
    // so it is reset before they go out of scope and before another test runs.
    engine::AdsManager::ResetForTests();
}

TEST_F(StorePage, the_coins_for_ads_caption_reads_get_and_the_amount_on_two_lines) {
    Build(3);
    // Read before Open, so the caption must be written when the page is initialised, not when it
    // is shown.
    EXPECT_EQ(page->coinsForAdsText->text, "GET\n75");
    Open();
    // Compared with the page's own availability check, not a fixed value, so the test holds with
    // or without a provider.
    EXPECT_EQ(page->coinsForAdsButton->object().activeSelf(), UISkinStore::CoinsForAdsAvailable())
        << "hidden while no ad service can pay it";
}

}  // namespace
}  // namespace pages_tests

namespace pages_tests {
namespace {

// The store page with the game's own catalogue, at rest after its show, on each device.
class StoreLayout : public PageLayoutFixture {
protected:
    engine::SceneObject* holder = nullptr;

    // Same order as in StorePage, but the database is the loaded asset, so the tabs and products
    // are the real ones.
    void BeforeInitPages() override {
        holder = world.CreateObject("Controllers");
        auto* skins = holder->AddComponent<Kestova::SkinsController>();
        skins->handler = engine::Assets::Main().Load<Kestova::SkinsHandler>("skins/skins_handler");
        auto* store = holder->AddComponent<SkinStoreController>();
        store->database = engine::Assets::Main().Load<SkinStoreDatabase>("skins/store");
        skins->Init();
        store->Init(skins);
    }
    void TearDown() override {
        if (holder) world.Destroy(holder);
        PagesFixture::TearDown();
    }
    // Takes a path below the page's SafeArea and returns its rectangle in screen coordinates,
    // which can be compared with the device's width and height.
    engine::Rect2D ScreenRect(const std::string& path) { return Rect("UISkinStore/SafeArea/" + path).GetScreenRect(); }
};

TEST_P(StoreLayout, the_open_store_keeps_its_parts_on_screen_apart_and_its_texts_inside_their_rects) {
    // The screen and the camera both get the device's size before Start, so the page is laid out
    // for that size from the beginning.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    engine::Camera::SetScreenSize({GetParam().width, GetParam().height});
    Start();
    // A seven-digit balance gives the coin counter a long text for the fit check at the end.
    Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, 1234567);
    // Goes through the first two tabs, showing the page again and clicking the tab each time,
    // since their contents can differ in size.
    for (int tab = 0; tab < 2; ++tab) {
        Kestova::UIController::ShowPage<UISkinStore>();
        auto* page = Kestova::UIController::GetPage<UISkinStore>();
        page->TabFor(&SkinStoreController::Database()->Tabs()[tab])->OnButtonClick();
        Run(1.0f);
        // The layout is brought up to date before any rectangle is read; otherwise the checks
        // could see positions from before the last change.
        engine::UiSystem::Of(world).RefreshLayout();
        const DeviceCase& d = GetParam();
        for (const char* part : {"CloseButton", "CoinsPanel", "Title", "Preview", "StorePanel/Tabs",
                                 "StorePanel/Products", "StorePanel/StarterOffer"}) {
            engine::Rect2D r = ScreenRect(part);
            // Half a pixel of slack on every side absorbs rounding from the canvas scale.
            EXPECT_GE(r.x, -0.5f) << part << " on " << d.device;
            EXPECT_GE(r.y, -0.5f) << part << " on " << d.device;
            EXPECT_LE(r.x + r.width, d.width + 0.5f) << part << " on " << d.device;
            EXPECT_LE(r.y + r.height, d.height + 0.5f) << part << " on " << d.device;
        }
        const engine::Rect2D preview = ScreenRect("Preview");
        // y + height is the preview's far edge, which may touch the start of the tabs but not pass
        // it; the scrollbar and the offer below follow the same rule.
        EXPECT_LE(preview.y + preview.height, ScreenRect("StorePanel/Tabs").y) << "the preview clears the panel";
        const engine::Rect2D bar = ScreenRect("StorePanel/Scrollbar");
        EXPECT_LE(bar.y + bar.height, ScreenRect("StorePanel/StarterOffer").y) << "the scrollbar clears the offer";
        ExpectTextsFit(page->object());
    }
}

// The small phone has the same 9:16 shape as the first at two thirds of its size; the tall phone
// and the tablet change the proportions in opposite directions.
INSTANTIATE_TEST_SUITE_P(Devices, StoreLayout,
                         ::testing::Values(DeviceCase{"9:16 phone", 1080, 1920}, DeviceCase{"tall phone", 1080, 2400},
                                           DeviceCase{"small phone", 720, 1280},
                                           DeviceCase{"3:4 tablet", 1536, 2048}));

}  // namespace
}  // namespace pages_tests
