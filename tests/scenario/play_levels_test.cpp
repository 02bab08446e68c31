// Every authored level played as a player would: tap to play, drag the tray
// parts of the level's intended build (its check file) onto their points,
// press PLAY, press the part buttons as the check file says, reach the finish
// and go on through the level complete screen.
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "engine/physics2d/rigidbody2d.h"
#include "game_player/level_run.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;

class PlayLevels : public scenario::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        Frames(30);
    }
};

TEST_F(PlayLevels, every_level_is_finished_by_dragging_its_parts_on_and_pressing_play) {
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        Frames(60);  // the tray visuals fly in after 0.55 s
        ASSERT_EQ(LevelController::GetLevel(), GameController::LevelDatabase()->GetLevel(number));
        int coinsBefore = GameController::Coins();
        const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
        ASSERT_NE(check, nullptr) << "every level has a check file";
        for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
            ASSERT_TRUE(player.Mount({m.part, m.slot})) << m.part->assetName() << " on point " << m.slot;
        ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton")) << "every point is occupied: PLAY shows";
        Frames(2);
        ASSERT_TRUE(LevelController::Rover()->IsRunning());
        const kestova_tools::DriveOutcome drive = player.Drive(kestova_tools::PlayerPresses(*check, check->intended), 45.0f);
        EXPECT_TRUE(drive.finished) << "the finish is reached with the level's intended presses";
        EXPECT_EQ(store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), number + 1);
        EXPECT_EQ(GameController::Coins(), coinsBefore + drive.coinsTaken) << "the coins picked on the way are kept";
        // The complete screen opens, counts its reward up and offers to go on.
        Frames(360);
        ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIComplete>());
        ASSERT_TRUE(TapUi("MainCanvas/UIComplete/SafeArea/NoThanksButton"));
        Frames(90);
        EXPECT_EQ(GameController::Coins(), coinsBefore + drive.coinsTaken + Kestova::UIComplete::kReward)
            << "and the reward on top";
        if (number < levels) {
            ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
        }
    }
}

TEST_F(PlayLevels, retry_during_a_drive_takes_the_attempts_coins_back) {
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Frames(60);
    int coinsBefore = GameController::Coins();
    BuildByDragging();
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    for (int i = 0; i < 600 && GameController::Coins() <= coinsBefore; ++i) Frames(1);
    ASSERT_GT(GameController::Coins(), coinsBefore) << "the drive picked up coins";
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/ReplayButton"));
    Frames(30);
    EXPECT_EQ(GameController::Coins(), coinsBefore);
    EXPECT_EQ(GameController::CurrentLevelNumber(), 1);
    EXPECT_FALSE(LevelController::Rover()->Rigidbody()->simulated()) << "back in the build phase";
    EXPECT_TRUE(LevelController::Rover()->Parts().empty()) << "the parts went back to the tray";
}

}  // namespace
