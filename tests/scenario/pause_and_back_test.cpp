// The desktop player's pause and back button on the real game scene, level 1:
// the vehicle is built by the authored play script's own drags (pointer events
// at the parts as drawn), then the frames run through the hosts' GamePause and
// Escape is the back button the window host presses.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/back_button.h"
#include "engine/platform/camera_screen_locator.h"
#include "engine/platform/game_pause.h"
#include "engine/platform/input_script.h"
#include "engine/platform/script_player.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/vehicle/rover_behavior.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

class PauseAndBack : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;
    engine::GamePause pause;

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        engine::audio::OpenDevice(true);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
    }
    void TearDown() override {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::audio::CloseDevice();
        engine::SaveStore::SetMain(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) pause.Frame(world, 1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Plays the authored script up to and with its PLAY tap: menu, tap to
    // play, both wheels dragged onto the body, PLAY.
    void BuildAndLaunch() {
        engine::ScriptParseResult parsed = engine::LoadScript(KESTOVA_SOURCE_DIR "/assets/scripts/play_to_complete.json");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        engine::Script script = std::move(parsed.script);
        auto play = std::find_if(script.steps.begin(), script.steps.end(), [](const engine::ScriptStep& s) {
            return s.kind == engine::ScriptStepKind::Tap && s.target.path == "MainCanvas/UIGame/SafeArea/PlayButton";
        });
        ASSERT_NE(play, script.steps.end());
        script.steps.erase(play + 1, script.steps.end());
        engine::CameraScreenLocator cameras(world);
        engine::UiScreenLocator locator(world, &cameras);
        engine::ScriptPlayer player(std::move(script), {&engine::EventSystem::Of(world), &locator, nullptr, {}});
        for (int frame = 0; frame < 60 * 20 && !player.done(); ++frame) {
            player.Advance(frame / 60.0);
            Frames(1);
        }
        ASSERT_EQ(player.state(), engine::ScriptPlayer::State::Finished);
        Frames(2);
        ASSERT_NE(LevelController::Rover(), nullptr);
        ASSERT_TRUE(LevelController::Rover()->IsRunning()) << "PLAY launched the vehicle";
    }
    static int Coins() { return Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins); }
    static bool MusicPaused() {
        engine::AudioDevice* device = engine::audio::Device();
        return device && device->mixer().musicPaused();
    }
};

TEST_F(PauseAndBack, losing_focus_mid_drive_stops_the_vehicle_until_the_window_is_back_and_it_still_finishes) {
    BuildAndLaunch();
    Seconds(1.0f);
    Kestova::RoverBehavior* rover = LevelController::Rover();
    const glm::vec3 before = rover->transform().position();
    const double fixedTime = world.time().fixedTime;
    const auto commandsOfAFrame = engine::DrawList2D::Main().commands().size();

    pause.SetFocused(false);
    EXPECT_TRUE(MusicPaused()) << "the music fades out";
    Seconds(3.0f);
    EXPECT_EQ(rover->transform().position(), before) << "the vehicle has not moved while paused";
    EXPECT_EQ(world.time().fixedTime, fixedTime) << "no fixed step ran";
    EXPECT_GT(engine::DrawList2D::Main().commands().size(), commandsOfAFrame) << "the paused overlay is drawn over it";
    EXPECT_EQ(GameController::CurrentLevelNumber(), 1);

    pause.SetFocused(true);
    EXPECT_FALSE(MusicPaused());
    for (int frame = 0; frame < 60 * 20 && GameController::CurrentLevelNumber() == 1; ++frame) Frames(1);
    EXPECT_EQ(GameController::CurrentLevelNumber(), 2) << "the drive reached the finish after the pause";
    Seconds(1.0f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>());
}

TEST_F(PauseAndBack, escape_on_the_game_screen_goes_to_the_menu_and_takes_the_attempts_coins_back) {
    const int start = Coins();
    BuildAndLaunch();
    for (int frame = 0; frame < 60 * 10 && GameController::CoinsPickedInLastLevel() == 0; ++frame) Frames(1);
    ASSERT_GT(GameController::CoinsPickedInLastLevel(), 0) << "the drive picked up coins";
    ASSERT_EQ(GameController::CurrentLevelNumber(), 1) << "still driving";

    engine::BackButton::Press();
    Seconds(1.0f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGame>());
    EXPECT_EQ(Coins(), start) << "the attempt's coins were taken back, as MENU does";
    EXPECT_EQ(GameController::CoinsPickedInLastLevel(), 0);

    engine::BackButton::Press();  // on the menu the back button has nothing to close
    Seconds(0.5f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
}

TEST_F(PauseAndBack, escape_in_the_moments_after_the_finish_and_on_the_complete_screen_does_nothing) {
    BuildAndLaunch();
    Kestova::RoverBehavior* rover = LevelController::Rover();
    // Straight into the finish trigger, as if the drive had got there.
    rover->transform().SetPosition(LevelController::Finish()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    for (int frame = 0; frame < 10 && rover->IsRunning(); ++frame) Frames(1);
    ASSERT_FALSE(rover->IsRunning());
    const int coins = Coins();

    engine::BackButton::Press();
    Frames(1);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIMainMenu>()) << "no leaving once the finish is reached";
    EXPECT_EQ(Coins(), coins) << "the attempt's coins stay";
    Seconds(0.6f);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>()) << "the complete screen opens as usual";

    engine::BackButton::Press();
    Seconds(0.5f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>()) << "its own buttons decide";
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_EQ(GameController::CurrentLevelNumber(), 2);
}

TEST_F(PauseAndBack, the_pause_key_and_focus_each_hold_the_pause_until_both_let_go) {
    BuildAndLaunch();
    Kestova::RoverBehavior* rover = LevelController::Rover();
    pause.TogglePlayerPause();
    const glm::vec3 before = rover->transform().position();
    Seconds(0.5f);
    pause.SetFocused(false);
    pause.SetFocused(true);
    Seconds(0.5f);
    EXPECT_TRUE(pause.paused()) << "focus coming back does not end the player's pause";
    EXPECT_EQ(rover->transform().position(), before);
    pause.TogglePlayerPause();
    Seconds(0.5f);
    EXPECT_FALSE(pause.paused());
    EXPECT_NE(rover->transform().position(), before) << "the drive goes on";
}

}  // namespace
