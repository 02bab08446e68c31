// The skin store answers every tap, on the real game scene with the dummy ad
// provider, by taps at drawn positions: a tile the player cannot pay for
// shakes its price and sells nothing; GET 50 pays for a watched video and
// then waits its cooldown, shown on the button, through a closed store and a
// relaunch of the game; the placeholder tile says MORE SOON; a tab of three
// columns sits in the middle of the view; the deal shows its usual price.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/platform/ads_manager.h"
#include "engine/save/save_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_skin_store.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::SkinStore::UISkinItem;
using Kestova::SkinStore::UISkinStore;

constexpr const char* kStore = "MainCanvas/UISkinStore/SafeArea/StorePanel";
constexpr const char* kGet50 = "MainCanvas/UISkinStore/SafeArea/StorePanel/CoinsForAds";
constexpr const char* kVideo = "AdDummyScreen/RewardedVideo";
constexpr std::int64_t kMonday = 1798963200;  // 2027-01-04 00:00 UTC

class StoreAnswers : public scenario::GameScene {
protected:
    std::filesystem::path directory;
    std::unique_ptr<engine::SaveStore> disk;
    std::int64_t now = kMonday;

    void SetUp() override {
        GameScene::SetUp();
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        directory = std::filesystem::path(base ? base : ::testing::TempDir()) /
                    ("store_answers_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory);
        engine::WallClock::SetForTests([this] { return now; });
        Relaunch();
    }
    void TearDown() override {
        engine::AdsManager::ResetForTests();
        engine::WallClock::SetForTests(nullptr);
        GameScene::TearDown();
        disk.reset();
        std::filesystem::remove_all(directory);
    }
    // The game started again on what the folder holds, with the ad service brought up anew.
    void Relaunch() {
        if (disk) ASSERT_TRUE(disk->Save());  // the player leaves; the host writes the save
        engine::AdsManager::ResetForTests();
        if (engine::SceneObject* old = world.Find("AdDummyScreen")) world.Destroy(old);
        world.CollectGarbage();
        scenario::BringUpDummyAds();
        ASSERT_NO_FATAL_FAILURE(scenario::RelaunchFrom(world, directory, disk));
        Seconds(1.0f);
    }
    void OpenStore() {
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SkinsButton"));
        Seconds(1.0f);
        ASSERT_TRUE(Kestova::UIController::IsDisplayed<UISkinStore>());
    }
    void CloseStore() {
        ASSERT_TRUE(TapUi("MainCanvas/UISkinStore/SafeArea/CloseButton"));
        Seconds(1.0f);
    }
    static UISkinStore* Page() { return Kestova::UIController::GetPage<UISkinStore>(); }
    UISkinItem* Tile(int i) { return Page()->storeGrid->StoreItemsList()[static_cast<std::size_t>(i)].Get(); }
    std::string TilePath(int i) { return std::string(kStore) + "/Products/Grid/" + Tile(i)->object().name(); }
    bool VideoShown() {
        engine::SceneObject* panel = world.Find(kVideo);
        return panel && panel->activeInHierarchy();
    }
    const std::string& Get50Caption() { return Page()->coinsForAdsText->text; }
    static void SetCoins(int n) { Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, n); }
};

TEST_F(StoreAnswers, a_tile_the_player_cannot_pay_for_shakes_its_price_and_sells_nothing) {
    SetCoins(120);
    OpenStore();
    UISkinItem* dear = Tile(2);  // top of the second column, 150 coins (tiles run down the columns)
    ASSERT_TRUE(dear->RefusesTaps());
    auto& tag = dear->costOutline->object().UseTransform<engine::RectTransform>();
    const glm::vec2 rest = tag.anchoredPosition();

    ASSERT_TRUE(TapUi(TilePath(2)));
    EXPECT_TRUE(dear->Shake().IsActive()) << "the tap is answered";
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        widest = std::max(widest, std::abs(tag.anchoredPosition().x - rest.x));
        Frames(1);
    }
    EXPECT_GT(widest, 5.0f) << "the price swings sideways";
    EXPECT_FALSE(dear->Shake().IsActive());
    EXPECT_EQ(tag.anchoredPosition(), rest) << "and comes to rest where it was";
    EXPECT_EQ(Coins(), 120) << "nothing is sold";
    EXPECT_FALSE(dear->Data()->IsUnlocked());

    // A tile the player can pay for is bought, not shaken.
    UISkinItem* cheap = Tile(1);  // bottom of the first column, 100 coins
    ASSERT_FALSE(cheap->RefusesTaps());
    ASSERT_TRUE(TapUi(TilePath(1)));
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(Tile(1)->Shake().IsActive());
}

TEST_F(StoreAnswers, get_50_pays_once_then_waits_its_cooldown_across_a_closed_store_and_a_relaunch) {
    SetCoins(0);
    OpenStore();
    EXPECT_EQ(Get50Caption(), "GET\n50");
    ASSERT_TRUE(TapUi(kGet50));
    ASSERT_TRUE(VideoShown());
    ASSERT_TRUE(TapUi(std::string(kVideo) + "/Safe/GetRewardButton"));
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Get50Caption(), "GET 50\nIN 5:00") << "the wait is on the button";
    EXPECT_FALSE(Page()->coinsForAdsButton->IsInteractable());

    // Reopening the store does not pay again.
    CloseStore();
    now += 30;
    OpenStore();
    EXPECT_EQ(Get50Caption(), "GET 50\nIN 4:30");
    TapUi(kGet50);
    Seconds(0.2f);
    EXPECT_FALSE(VideoShown());
    EXPECT_EQ(Coins(), 50);

    // Nor does a relaunch of the game.
    CloseStore();
    now += 60;
    Relaunch();
    EXPECT_EQ(Coins(), 50);
    OpenStore();
    EXPECT_EQ(Get50Caption(), "GET 50\nIN 3:30") << "the cooldown was saved";
    TapUi(kGet50);
    Seconds(0.2f);
    EXPECT_FALSE(VideoShown());
    EXPECT_EQ(Coins(), 50);

    // The caption counts down while the store is open, and the button comes back at the end.
    now += 3 * 60 + 29;
    Frames(1);
    EXPECT_EQ(Get50Caption(), "GET 50\nIN 0:01");
    now += 1;
    Frames(1);
    EXPECT_EQ(Get50Caption(), "GET\n50");
    ASSERT_TRUE(TapUi(kGet50));
    ASSERT_TRUE(VideoShown());
    ASSERT_TRUE(TapUi(std::string(kVideo) + "/Safe/GetRewardButton"));
    EXPECT_EQ(Coins(), 100);
}

TEST_F(StoreAnswers, a_clock_set_back_leaves_at_most_one_cooldown_to_wait) {
    SetCoins(0);
    OpenStore();
    ASSERT_TRUE(TapUi(kGet50));
    ASSERT_TRUE(TapUi(std::string(kVideo) + "/Safe/GetRewardButton"));
    now -= 24 * 60 * 60;
    Frames(1);
    EXPECT_EQ(Get50Caption(), "GET 50\nIN 5:00") << "not a day and five minutes";
}

TEST_F(StoreAnswers, the_paint_tab_is_centred_its_placeholder_says_more_soon_and_the_deal_shows_its_usual_price) {
    OpenStore();
    ASSERT_TRUE(TapUi(std::string(kStore) + "/Tabs/StoreTab tab_paint"));
    Frames(2);
    engine::UiSystem::Of(world).RefreshLayout();
    const auto& items = Page()->storeGrid->StoreItemsList();
    ASSERT_EQ(items.size(), 6u);
    const engine::Rect2D view =
        world.Find(std::string(kStore) + "/Products")->UseTransform<engine::RectTransform>().GetScreenRect();
    float left = 1e9f, right = -1e9f;
    for (const auto& tile : items) {
        const engine::Rect2D r = tile->object().UseTransform<engine::RectTransform>().GetScreenRect();
        left = std::min(left, r.x);
        right = std::max(right, r.xMax());
    }
    EXPECT_NEAR(left - view.x, view.xMax() - right, 2.0f) << "as much room on either side";

    const UISkinItem* placeholder = items.back().Get();
    ASSERT_TRUE(placeholder->Data()->ProductData->IsDummy());
    ASSERT_TRUE(placeholder->captionLabel);
    EXPECT_TRUE(placeholder->captionLabel->object().activeInHierarchy());
    EXPECT_EQ(placeholder->captionText->text, "MORE SOON");
    EXPECT_FALSE(items.front()->captionLabel->object().activeInHierarchy()) << "a real skin has no plate";

    engine::SceneObject* full = world.Find(std::string(kStore) + "/StarterOffer/PriceButton/FullPrice");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->activeInHierarchy());
    EXPECT_EQ(world.Find(std::string(kStore) + "/StarterOffer/PriceButton/FullPrice/Amount")
                  ->GetComponent<engine::Text>()->text,
              "800");

    // Back on a tab that scrolls, its first column starts at the view's left edge again.
    ASSERT_TRUE(TapUi(std::string(kStore) + "/Tabs/StoreTab tab_wallpaper"));
    Frames(2);
    engine::UiSystem::Of(world).RefreshLayout();
    const engine::Rect2D first =
        Page()->storeGrid->StoreItemsList().front()->object().UseTransform<engine::RectTransform>().GetScreenRect();
    EXPECT_LT(first.x - view.x, 40.0f);
}

}  // namespace
