// Taps on the authored pages' buttons reach the game: the main canvas beside
// a small game with its controllers, pressed through the event system as a
// player would.
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/vehicle/rover_behavior.h"
#include "tests/game/flow/level_flow_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::UIController;

// Adds the authored canvas, a camera and a draw list to the small game. Tests show a page, tap a
// button by its path, and read the result from the controllers.
class ButtonWiring : public level_flow::LevelFlow {
protected:
    void SetUp() override {
        LevelFlow::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::UiSystem::Of(world).SetDrawList(&list);
        // With two levels, a replay that moved on by mistake would load the second one and fail
        // the comparison with levels[0].
        AddLevel().finishPosition = {10, 0, 0};
        AddLevel().finishPosition = {20, 0, 0};
        engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        canvas = engine::Instantiate(*engine::Assets::Main().Template("ui/main_canvas"), nullptr, &world);
        // The set-up has two halves: Init runs before StartGame wakes the controllers, and
        // InitPages after it, when the pages can find them running. GetPage is called last, once
        // the pages are set up.
        canvas->GetComponent<UIController>()->Init();
        StartGame();
        canvas->GetComponent<UIController>()->InitPages();
        game = UIController::GetPage<Kestova::UIGame>();
    }
    void TearDown() override {
        // The canvas goes while the controllers still exist. The page events are static, so
        // handlers left in them would carry over into the next test.
        world.Destroy(canvas);
        UIController::PageOpened.Clear();
        UIController::PageClosed.Clear();
        LevelFlow::TearDown();
    }

    // Shows the page and lets its input come on, as a player's finger finds it some moments later.
    template <class Page>
    void Show() {
        UIController::ShowPage<Page>();
        // Ticks at 60 frames a second until the page's input delay has passed, with 0.05 s to
        // spare.
        for (float t = 0.0f; t < Kestova::kPageInputDelay + 0.05f; t += 1.0f / 60.0f) world.Tick(1.0f / 60.0f);
    }
    // The path starts below the canvas. Layout is refreshed first so that the rect matches what is
    // shown now. Down and up then go to the rect's centre as screen positions, so the event system
    // decides what was hit: an element lying on top would take the tap instead.
    void Tap(const std::string& path) {
        engine::UiSystem::Of(world).RefreshLayout();
        engine::Rect2D r = canvas->transform().Find(path)->object().UseTransform<engine::RectTransform>().GetScreenRect();
        glm::vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Down, p});
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Up, p});
    }
    const Kestova::Level* Loaded() const { return Kestova::LevelController::GetLevel(); }

    engine::DrawList2D list;
    engine::SceneObject* canvas = nullptr;
    Kestova::UIGame* game = nullptr;
};

TEST_F(ButtonWiring, a_tap_on_the_main_menu_starts_the_saved_level) {
    Show<Kestova::UIMainMenu>();
    ASSERT_EQ(Loaded(), nullptr);
    Tap("UIMainMenu/TapArea");
    EXPECT_EQ(Loaded(), levels[0].get());
}

TEST_F(ButtonWiring, the_game_screen_buttons_launch_restart_and_leave_the_level) {
    // Loads the level by a direct call, as this test is about the game screen's buttons and not
    // the menu's tap area.
    GameController::OnPlayButtonPressed();
    Show<Kestova::UIGame>();

    game->ShowPlayButton();
    Tap("UIGame/SafeArea/PlayButton");
    EXPECT_TRUE(Kestova::LevelController::Rover()->IsRunning());

    game->InitPartButtons({});  // the drive phase shows the replay button
    // Three picks raise the balance from 10 to 13, so a replay that failed to take them back would
    // show 13.
    for (int i = 0; i < 3; ++i) GameController::OnCoinPicked();
    Tap("UIGame/SafeArea/ReplayButton");
    EXPECT_EQ(GameController::Coins(), 10) << "the replay took the attempt's coins back";
    EXPECT_EQ(GameController::CoinsPickedInLastLevel(), 0);
    EXPECT_EQ(Loaded(), levels[0].get());

    // The attempt begun by the replay earns a coin of its own, taking 10 to 11, so the menu button
    // has something to take back.
    GameController::OnCoinPicked();
    Tap("UIGame/SafeArea/MenuButton");
    EXPECT_EQ(GameController::Coins(), 10) << "leaving for the menu took them back too";
}

TEST_F(ButtonWiring, a_hidden_page_takes_no_taps) {
    UIController::ShowPage<Kestova::UIMainMenu>();
    UIController::HidePage<Kestova::UIMainMenu>();  // input stops at once, the page still shows
    Tap("UIMainMenu/TapArea");
    EXPECT_EQ(Loaded(), nullptr);
}

}  // namespace
