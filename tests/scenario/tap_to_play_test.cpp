// The player taps the tap-to-play prompt where it is drawn: the game screen
// opens and the saved level is the one that loads.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_locator.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_level_number_text.h"
#include "game/ui/ui_main_menu.h"

namespace {

// One screen in pixels. The test runs once per case, and the size also becomes the case's name.
struct ScreenCase {
    int width, height;
};

// Loads the real game scene anew for each screen size, with level 3 saved. A failed ASSERT in
// SetUp skips the test body, but TearDown still runs.
class TapToPlay : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::World world;
    engine::SaveStore store;

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({GetParam().width, GetParam().height});
        engine::SaveStore::SetMain(&store);
        // Saved before LoadScene below, so the scene comes up with level 3 already in its save;
        // the test later expects that number.
        store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(3);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        // Load gives a pointer to const, hence the cast for this call.
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
    }
    void TearDown() override {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        // The store is a member and dies with the fixture, so the global pointer must be cleared
        // or it would dangle into the next test.
        engine::SaveStore::SetMain(nullptr);
    }
    // Steps are fixed at 1/60 s, so 60 frames are one second of game time however fast the test
    // runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    // Down and up come at the same point with a tick after each, so the press and the release fall
    // in separate frames.
    void Tap(glm::vec2 at) {
        auto& input = engine::EventSystem::Of(world);
        input.OnPointerEvent({engine::PointerPhase::Down, at});
        Frames(1);
        input.OnPointerEvent({engine::PointerPhase::Up, at});
        Frames(1);
    }
};

TEST_P(TapToPlay, tapping_the_prompt_opens_the_game_screen_with_the_saved_level) {
    Frames(60);  // the menu pops in
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_EQ(Kestova::LevelController::GetLevel(), nullptr) << "no level before the tap";

    engine::UiScreenLocator locator(world);
    engine::ScreenLocation prompt = locator.Locate("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    ASSERT_TRUE(prompt.found);
    ASSERT_TRUE(prompt.centre.has_value());
    // Screen y grows downwards: on the 1080x1920 screen the centre must lie below y = 960.
    EXPECT_GT(prompt.centre->y, GetParam().height * 0.5f) << "the prompt sits in the lower half";
    Tap(*prompt.centre);
    Frames(60);

    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    // Compares pointers, so the loaded level must be the database's own entry, not an equal copy.
    EXPECT_EQ(Kestova::LevelController::GetLevel(), Kestova::GameController::LevelDatabase()->GetLevel(3));
    ASSERT_NE(Kestova::UILevelNumberText::LevelNumberText(), nullptr);
    EXPECT_EQ(Kestova::UILevelNumberText::LevelNumberText()->text, "LEVEL 3");

    // The menu button goes back.
    engine::ScreenLocation menu = locator.Locate("MainCanvas/UIGame/SafeArea/MenuButton");
    ASSERT_TRUE(menu.centre.has_value());
    Tap(*menu.centre);
    Frames(60);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
}

// One tall 9:16 screen and one wider 3:4 screen; the cases are named 1080x1920 and 1536x2048.
INSTANTIATE_TEST_SUITE_P(Devices, TapToPlay, ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
