// The end of the list, on the real game scene played by pointer events with
// each level's intended build: the complete screen of the last authored level
// says ALL LEVELS DONE, the next level is level 1's content under the next
// number, and the message is saved as shown: the list's last level finished
// again later (one round on) shows the plain complete screen.
#include "scenario/game_scene_fixture.h"

#include "game/core/simple_bool_save.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game_player/level_run.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

class EndOfList : public scenario::GameScene {
protected:
    // Builds the loaded level as its check file intends and drives it to the complete screen.
    void FinishByItsIntendedBuild(int number) {
        SCOPED_TRACE("level " + std::to_string(number));
        Seconds(1.0f);  // the tray models fly in
        const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
        ASSERT_NE(check, nullptr);
        for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
            ASSERT_TRUE(player.Mount({m.part, m.slot})) << m.part->assetName() << " on point " << m.slot;
        ASSERT_TRUE(player.PressPlay());
        ASSERT_TRUE(player.Drive(kestova_tools::PlayerPresses(*check, check->intended), 45.0f).finished);
        EXPECT_EQ(SavedLevel(), number + 1);
        Seconds(1.2f);  // the screen opens after 0.5 s; the message pops in after the caption
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>());
    }
    Kestova::UIComplete* Complete() { return UIController::GetPage<Kestova::UIComplete>(); }
    bool MessageDrawn() {
        engine::RectTransform* label = Complete()->allLevelsDoneLabel.Get();
        return label && label->object().activeInHierarchy() && label->localScale().x > 0.9f;
    }
    bool Saved() { return store.GetSaveObject<Kestova::SimpleBoolSave>(Kestova::UIComplete::ALL_LEVELS_DONE_KEY)->Value(); }
    void GoOn() {
        Seconds(3.0f);  // the reward, then the button
        ASSERT_TRUE(TapUi("MainCanvas/UIComplete/SafeArea/NoThanksButton"));
        Seconds(0.5f);
    }
};

TEST_F(EndOfList, the_last_levels_complete_screen_says_all_levels_done_once_and_the_list_starts_again) {
    LoadGame(1);
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GT(levels, 1);
    store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(levels);
    ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
    Seconds(0.5f);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));

    ASSERT_NO_FATAL_FAILURE(FinishByItsIntendedBuild(levels));
    EXPECT_TRUE(Complete()->ShowsAllLevelsDone());
    EXPECT_TRUE(MessageDrawn()) << "ALL LEVELS DONE on the screen";
    EXPECT_TRUE(Saved()) << "kept in the save as shown";
    ASSERT_NO_FATAL_FAILURE(GoOn());
    EXPECT_EQ(SavedLevel(), levels + 1) << "the number goes on growing";
    EXPECT_EQ(LevelController::GetLevel(), GameController::LevelDatabase()->GetLevel(1)) << "with level 1's content";

    // Level 1's content finished under the next number: a plain complete screen.
    ASSERT_NO_FATAL_FAILURE(FinishByItsIntendedBuild(levels + 1));
    EXPECT_FALSE(Complete()->ShowsAllLevelsDone());
    EXPECT_FALSE(MessageDrawn());

    // One round on, the list's last level again: shown once means once.
    store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(2 * levels);
    ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
    Seconds(0.5f);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    ASSERT_NO_FATAL_FAILURE(FinishByItsIntendedBuild(2 * levels));
    EXPECT_FALSE(Complete()->ShowsAllLevelsDone());
    EXPECT_FALSE(MessageDrawn());
}

}  // namespace
