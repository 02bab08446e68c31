// The desktop player's pause and back button on the real game scene, level 1,
// the vehicle built by dragging its parts as drawn: the frames run through the
// hosts' GamePause, and the back button is the one the window host presses
// for Escape.
#include "game_scene_fixture.h"

#include "engine/audio/audio_device.h"
#include "engine/platform/back_button.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_settings.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

// Every test begins in mid-drive: SetUp goes from the menu through the build to PLAY, and a failed
// step there keeps the test body from running. The tests then act through the fixture's pause or
// the back button and compare position, coins, saved level and shown pages with values read
// beforehand.
class PauseAndBack : public scenario::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        // MusicPaused needs an open device: without one it answers false, and the check for paused
        // music would fail.
        engine::audio::OpenDevice(true);
        LoadGame(1);
        Seconds(0.5f);
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Seconds(1.0f);
        BuildByDragging();
        ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
        Frames(2);
        ASSERT_NE(LevelController::Rover(), nullptr);
        ASSERT_TRUE(LevelController::Rover()->IsRunning()) << "PLAY launched the vehicle";
    }
    void TearDown() override {
        // The scene goes first, while the audio device is still open, the reverse of the order in
        // SetUp.
        GameScene::TearDown();
        engine::audio::CloseDevice();
    }
    // False means either that the music plays or that there is no device, so a false result says
    // something only after a true one in the same test.
    static bool MusicPaused() {
        engine::AudioDevice* device = engine::audio::Device();
        return device && device->mixer().musicPaused();
    }
};

TEST_F(PauseAndBack, losing_focus_mid_drive_stops_the_vehicle_until_the_window_is_back_and_it_still_finishes) {
    Seconds(1.0f);
    Kestova::RoverBehavior* rover = LevelController::Rover();
    const glm::vec3 before = rover->transform().position();
    const double fixedTime = world.time().fixedTime;
    // The draw count of an unpaused frame, read before focus is lost; the overlay must push the
    // paused frame's count above it.
    const auto commandsOfAFrame = engine::DrawList2D::Main().commands().size();

    pause.SetFocused(false);
    EXPECT_TRUE(MusicPaused()) << "the music fades out";
    Seconds(3.0f);
    EXPECT_EQ(rover->transform().position(), before) << "the vehicle has not moved while paused";
    // Exact equality holds because a single fixed step would already move this clock, even if the
    // vehicle happened to stand still.
    EXPECT_EQ(world.time().fixedTime, fixedTime) << "no fixed step ran";
    EXPECT_GT(engine::DrawList2D::Main().commands().size(), commandsOfAFrame) << "the paused overlay is drawn over it";
    EXPECT_EQ(SavedLevel(), 1);

    pause.SetFocused(true);
    EXPECT_FALSE(MusicPaused());
    EXPECT_TRUE(DriveUntilFinished(1, 20.0f)) << "the drive reached the finish after the pause";
    Seconds(1.0f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>());
}

TEST_F(PauseAndBack, escape_on_the_game_screen_goes_to_the_menu_and_takes_the_attempts_coins_back) {
    const int start = Coins();
    // Stops at the first coin, so the drive is still short of the finish; the limit of 600 frames
    // ends the loop if no coin is ever picked up.
    for (int frame = 0; frame < 60 * 10 && GameController::CoinsPickedInLastLevel() == 0; ++frame) Frames(1);
    ASSERT_GT(GameController::CoinsPickedInLastLevel(), 0) << "the drive picked up coins";
    ASSERT_EQ(SavedLevel(), 1) << "still driving";

    engine::BackButton::Press();
    Seconds(1.0f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGame>());
    EXPECT_EQ(Coins(), start) << "the attempt's coins were taken back, as MENU does";
    EXPECT_EQ(GameController::CoinsPickedInLastLevel(), 0);

    engine::BackButton::Press();  // on the menu the back button has nothing to close
    Seconds(0.5f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());

    // The settings panel over the menu closes on it, and only the panel.
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    Seconds(0.5f);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UISettings>());
    engine::BackButton::Press();
    Seconds(0.5f);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UISettings>());
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
}

TEST_F(PauseAndBack, escape_in_the_moments_after_the_finish_and_on_the_complete_screen_does_nothing) {
    Kestova::RoverBehavior* rover = LevelController::Rover();
    // Straight into the finish trigger, as if the drive had got there.
    rover->transform().SetPosition(LevelController::Finish()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    // The trigger needs a physics step to notice the moved vehicle, so up to ten frames are
    // allowed for it to stop.
    for (int frame = 0; frame < 10 && rover->IsRunning(); ++frame) Frames(1);
    ASSERT_FALSE(rover->IsRunning());
    // Read after the stop, so that a coin picked up on the way in is already counted.
    const int coins = Coins();

    engine::BackButton::Press();
    // A single frame keeps this check in the gap between the finish and the opening of the
    // complete screen.
    Frames(1);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIMainMenu>()) << "no leaving once the finish is reached";
    EXPECT_EQ(Coins(), coins) << "the attempt's coins stay";
    Seconds(0.6f);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>()) << "the complete screen opens as usual";

    engine::BackButton::Press();
    Seconds(0.5f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>()) << "its own buttons decide";
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_EQ(SavedLevel(), 2);
}

TEST_F(PauseAndBack, the_pause_key_and_focus_each_hold_the_pause_until_both_let_go) {
    Kestova::RoverBehavior* rover = LevelController::Rover();
    pause.TogglePlayerPause();
    // Read once the player's pause is on, so both later comparisons start from the held position.
    const glm::vec3 before = rover->transform().position();
    Seconds(0.5f);
    // Focus takes and drops its own hold while the player's stays. One shared flag would be
    // cleared by the second call and the vehicle would drive on.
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
