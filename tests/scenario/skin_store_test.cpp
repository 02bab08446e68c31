// A player with 500 coins saved opens the skin store from the main menu, looks
// at the other tab, scrolls the wallpapers, buys one, sees the walls change and
// the outline move, closes the store, and finds the skin still theirs after a
// restart. Pointer events at on-screen positions only, on the real game scene,
// with the save file on disk between the two runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/back_button.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/skins_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_skin_store.h"

namespace {

using Kestova::SkinStore::UISkinStore;

constexpr const char* kStore = "MainCanvas/UISkinStore/SafeArea/StorePanel";
// Navy Zigzag: the sixth wallpaper (column three, bottom row), 450 coins.
constexpr const char* kBoughtSkin = "wall_navy_chevron";
constexpr int kBoughtIndex = 5;
constexpr int kPrice = 450;

struct ScreenCase {
    int width, height;
};

class SkinStoreScenario : public ::testing::TestWithParam<ScreenCase> {
protected:
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::SaveStore> store;
    std::filesystem::path saveDir;

    void SetUp() override {
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        saveDir = std::filesystem::path(base ? base : ::testing::TempDir()) /
                  ("skin_store_" + std::to_string(GetParam().width));
        std::filesystem::remove_all(saveDir);
        engine::Camera::SetScreenSize({GetParam().width, GetParam().height});
    }
    void TearDown() override { Quit(); }

    // A run of the game: the save file read from disk, the currencies up, the game scene loaded.
    void Launch() {
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        store = std::make_unique<engine::SaveStore>(saveDir);
        engine::SaveStore::SetMain(store.get());
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", *world));
        Frames(60);
    }
    // The player leaves: the game writes its records, as the hosts do on quit.
    void Quit() {
        if (!world) return;
        store->Save();
        world->BeginSceneLoad();
        world.reset();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
        store.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(1.0f / 60.0f);
    }
    glm::vec2 Where(const std::string& path) {
        engine::UiScreenLocator locator(*world);
        engine::ScreenLocation at = locator.Locate(path);
        EXPECT_TRUE(at.found && at.centre.has_value()) << path;
        return at.centre.value_or(glm::vec2(-1.0f));
    }
    void Tap(glm::vec2 at) {
        auto& input = engine::EventSystem::Of(*world);
        input.OnPointerEvent({engine::PointerPhase::Down, at});
        Frames(1);
        input.OnPointerEvent({engine::PointerPhase::Up, at});
        Frames(1);
    }
    void Tap(const std::string& path) { Tap(Where(path)); }
    // A finger sliding from one point to another over steps frames, then lifted.
    void Swipe(glm::vec2 from, glm::vec2 to, int steps) {
        auto& input = engine::EventSystem::Of(*world);
        input.OnPointerEvent({engine::PointerPhase::Down, from});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input.OnPointerEvent({engine::PointerPhase::Drag, from + (to - from) * (float(i) / float(steps))});
            Frames(1);
        }
        input.OnPointerEvent({engine::PointerPhase::Up, to});
        Frames(1);
    }
    UISkinStore* Page() { return Kestova::UIController::GetPage<UISkinStore>(); }
    std::string Tile(int index) {
        return std::string(kStore) + "/Products/Grid/" +
               Page()->storeGrid->StoreItemsList()[static_cast<std::size_t>(index)]->object().name();
    }
    std::string WallMaterial() {
        auto* wall = world->Find("Room/WallBackLeft")->GetComponent<engine::MeshRenderer>();
        return wall->sharedMaterial() ? wall->sharedMaterial()->assetName() : "";
    }
    int Coins() { return Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins); }
};

TEST_P(SkinStoreScenario, buying_a_wallpaper_changes_the_walls_at_once_and_survives_a_restart) {
    Launch();
    Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, 500);
    Quit();

    engine::LogCapture log;
    Launch();
    ASSERT_EQ(Coins(), 500);
    EXPECT_EQ(WallMaterial(), "materials/walls/cream_diamonds");

    Tap("MainCanvas/UIMainMenu/SafeArea/SkinsButton");
    Frames(60);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<UISkinStore>());
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());

    // The other tab, with its live preview, and back.
    Tap(std::string(kStore) + "/Tabs/StoreTab tab_paint");
    Frames(10);
    EXPECT_EQ(Page()->storeGrid->StoreItemsList().size(), 6u) << "five paints and a dummy";
    ASSERT_NE(Page()->StorePreview3D(), nullptr);
    EXPECT_TRUE(Page()->previewRawImage->enabled());
    Tap(std::string(kStore) + "/Tabs/StoreTab tab_wallpaper");
    Frames(10);
    EXPECT_EQ(Page()->StorePreview3D(), nullptr);
    ASSERT_EQ(Page()->storeGrid->StoreItemsList().size(), 9u);

    // A swipe to the left brings the last columns in and taps nothing on the way.
    const glm::vec2 products = Where(std::string(kStore) + "/Products");
    Swipe(products + glm::vec2(GetParam().width * 0.3f, 0), products - glm::vec2(GetParam().width * 0.3f, 0), 12);
    Frames(90);
    EXPECT_GT(Page()->scrollView->normalizedPosition().x, 0.5f);
    EXPECT_EQ(Coins(), 500) << "the swipe bought nothing";

    Tap(Tile(kBoughtIndex));
    EXPECT_EQ(Coins(), 500 - kPrice);
    EXPECT_EQ(WallMaterial(), "materials/walls/navy_chevron") << "the walls change while the store is open";
    EXPECT_TRUE(Page()->storeGrid->StoreItemsList()[kBoughtIndex]->selectionOutlineImage->object().activeSelf());
    EXPECT_FALSE(Page()->storeGrid->StoreItemsList()[0]->selectionOutlineImage->object().activeSelf());
    EXPECT_EQ(Page()->previewNameText->text, "NAVY ZIGZAG");

    Tap("MainCanvas/UISkinStore/SafeArea/CloseButton");
    Frames(60);
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<UISkinStore>());
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
    Quit();

    Launch();
    EXPECT_EQ(Coins(), 500 - kPrice);
    EXPECT_EQ(WallMaterial(), "materials/walls/navy_chevron");
    Kestova::SkinsController* skins = Kestova::SkinsController::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->IsSkinUnlocked(kBoughtSkin));
    EXPECT_TRUE(skins->IsSkinSelected(kBoughtSkin));
}

// A phone's back button (Escape on a desktop) leaves the store for the menu, as CLOSE does; a second press
// while the store slides away reaches the menu, which has nothing to close.
TEST_P(SkinStoreScenario, the_back_button_closes_the_store_and_the_menu_comes_back) {
    Launch();
    Tap("MainCanvas/UIMainMenu/SafeArea/SkinsButton");
    Frames(60);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<UISkinStore>());
    engine::BackButton::Press();
    Frames(1);
    engine::BackButton::Press();
    Frames(60);
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<UISkinStore>());
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    Tap("MainCanvas/UIMainMenu/SafeArea/SkinsButton");
    Frames(60);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<UISkinStore>()) << "and opens again";
}

INSTANTIATE_TEST_SUITE_P(Devices, SkinStoreScenario, ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
