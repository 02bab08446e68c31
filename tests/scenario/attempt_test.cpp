// One attempt at level 1 in the real game scene, by pointer events where
// things are drawn: what the buttons do in the half second after the finish,
// what a restart during a coin's pick-up leaves of the next attempt, and
// which coins survive a run that ends at any instant (the save file as the
// last completed write left it).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/world/coin_behavior.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::UIController;

constexpr const char* kTapToPlay = "MainCanvas/UIMainMenu/SafeArea/TapToPlay";
constexpr const char* kPlay = "MainCanvas/UIGame/SafeArea/PlayButton";
constexpr const char* kRetry = "MainCanvas/UIGame/SafeArea/ReplayButton";
constexpr const char* kMenu = "MainCanvas/UIGame/SafeArea/MenuButton";

class Attempt : public scenario::GameScene {
protected:
    glm::vec2 retryAt{0.0f};
    glm::vec2 menuAt{0.0f};
    int coinsBefore = 0;

    // Level 1 from the menu, built by dragging and launched; where RETRY and MENU are drawn while driving.
    void StartDriving() {
        ASSERT_TRUE(TapUi(kTapToPlay));
        Seconds(1.0f);
        coinsBefore = Coins();
        BuildByDragging();
        ASSERT_TRUE(TapUi(kPlay));
        Frames(2);
        ASSERT_TRUE(Kestova::LevelController::Rover()->IsRunning());
        ASSERT_TRUE(Locate(kRetry, retryAt));
        ASSERT_TRUE(Locate(kMenu, menuAt));
    }
    bool WaitForCoin(float seconds) {
        const int before = Coins();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (Coins() > before) return true;
            Frames(1);
        }
        return false;
    }
    // Coins of the level that are out and whole: active, full size, ready to be picked up.
    int CoinsOut() {
        int n = 0;
        for (engine::SceneObject* root : world.Roots()) {
            std::vector<Kestova::CoinBehavior*> coins;
            root->GetComponentsInChildren(coins);
            for (Kestova::CoinBehavior* coin : coins) {
                auto* collider = coin->object().GetComponent<engine::BoxCollider2D>();
                if (coin->transform().localScale().x > 0.99f && collider && collider->enabled()) ++n;
            }
        }
        return n;
    }
    static bool OnlyTheCompleteScreen() {
        return UIController::IsDisplayed<Kestova::UIComplete>() && !UIController::IsDisplayed<Kestova::UIGame>() &&
               !UIController::IsDisplayed<Kestova::UIMainMenu>();
    }
};

// ---- the half second after the finish -------------------------------------

struct AfterFinishCase {
    const char* name;
    bool menu;  // MENU, else RETRY
    friend void PrintTo(const AfterFinishCase& c, std::ostream* os) { *os << c.name; }
};

class AfterTheFinish : public Attempt, public ::testing::WithParamInterface<AfterFinishCase> {};

TEST_P(AfterTheFinish, a_button_pressed_before_the_complete_screen_neither_cancels_it_nor_takes_coins_back) {
    LoadGame(1);
    StartDriving();
    ASSERT_TRUE(DriveUntilFinished(1, 40.0f));
    const int coinsAtFinish = Coins();
    ASSERT_GT(coinsAtFinish, coinsBefore) << "the drive picked up coins";
    Seconds(0.1f);
    // RETRY goes away with the finish (the flow's own refusal is tested with the game controller); MENU stays.
    glm::vec2 shownAt;
    EXPECT_EQ(Locate(GetParam().menu ? kMenu : kRetry, shownAt), GetParam().menu);
    Tap(GetParam().menu ? menuAt : retryAt);
    Seconds(1.0f);
    EXPECT_TRUE(OnlyTheCompleteScreen());
    EXPECT_EQ(Coins(), coinsAtFinish) << "the level's coins stay credited";
    EXPECT_EQ(SavedLevel(), 2);
    Seconds(4.0f);
    EXPECT_TRUE(OnlyTheCompleteScreen());
    EXPECT_EQ(Coins(), coinsAtFinish + 25) << "and the reward is credited";
}

INSTANTIATE_TEST_SUITE_P(Buttons, AfterTheFinish,
                         ::testing::Values(AfterFinishCase{"menu", true}, AfterFinishCase{"retry", false}),
                         [](const ::testing::TestParamInfo<AfterFinishCase>& info) { return info.param.name; });

// ---- a restart while a coin's pick-up runs ----------------------------------

struct RestartCase {
    const char* name;
    float afterPickUp;  // seconds after the coin was taken
    bool throughMenu;   // MENU then TAP TO PLAY, else RETRY
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class RestartDuringPickUp : public Attempt, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartDuringPickUp, the_next_attempt_shows_every_coin_of_the_level) {
    LoadGame(1);
    ASSERT_TRUE(TapUi(kTapToPlay));
    Seconds(1.0f);
    const int coinsOfTheLevel = CoinsOut();
    ASSERT_GT(coinsOfTheLevel, 0);
    BuildByDragging();
    ASSERT_TRUE(TapUi(kPlay));
    Frames(2);
    ASSERT_TRUE(Locate(kRetry, retryAt));
    ASSERT_TRUE(Locate(kMenu, menuAt));
    ASSERT_TRUE(WaitForCoin(20.0f));
    Seconds(GetParam().afterPickUp);
    if (GetParam().throughMenu) {
        Tap(menuAt);
        Seconds(1.0f);
        ASSERT_TRUE(TapUi(kTapToPlay));
    } else {
        Tap(retryAt);
    }
    Seconds(1.0f);
    EXPECT_EQ(CoinsOut(), coinsOfTheLevel);
}

INSTANTIATE_TEST_SUITE_P(Moments, RestartDuringPickUp,
                         ::testing::Values(RestartCase{"retry_at_once", 0.0f, false},
                                           RestartCase{"retry_in_the_pop", 0.05f, false},
                                           RestartCase{"retry_in_the_shrink", 0.15f, false},
                                           RestartCase{"menu_in_the_shrink", 0.15f, true}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// ---- what a run that ends at any instant leaves -----------------------------

struct EndCase {
    const char* name;
    std::function<void(Attempt&)> until;  // plays on until the instant the run ends
    bool levelCoinsKept;                  // the coins picked in level 1 count after the restart
    int reward;                           // coins of the complete screen that count after the restart
    bool rewardLanded;                    // ...of which the run had credited its flying coins
    int level;                            // saved level number
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class RunEndsAt : public Attempt, public ::testing::WithParamInterface<EndCase> {
public:
    std::filesystem::path directory;
    std::unique_ptr<engine::SaveStore> relaunched;

    void SetUp() override {
        const char* tmp = std::getenv("KESTOVA_TEST_TMP");
        directory = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                    ("attempt-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        ASSERT_TRUE(store.Open(directory));
        Attempt::SetUp();
    }
    void TearDown() override {
        Attempt::TearDown();
        store.WaitForWrites();  // the folder goes once nothing is being written to it
        relaunched.reset();
        std::filesystem::remove_all(directory);
    }
    // Public steps for the case table.
    void Drive() { StartDriving(); }
    bool Coin() { return WaitForCoin(20.0f); }
    bool Finish() { return DriveUntilFinished(1, 40.0f); }
    void Wait(float s) { Seconds(s); }

    // The game started again on what the save directory holds, as a new process would.
    void Relaunch() {
        scenario::RelaunchFrom(world, directory, relaunched);
    }
};

TEST_P(RunEndsAt, only_finished_levels_keep_their_coins_after_the_restart) {
    LoadGame(1);
    const int coinsAtStart = Coins();
    GetParam().until(*this);
    const int picked = Coins() - coinsAtStart - (GetParam().rewardLanded ? GetParam().reward : 0);
    ASSERT_GT(picked, 0) << "the run picked up coins";
    // The process dies here: what is on disk is what the last completed write left.
    ASSERT_TRUE(store.Save());

    ASSERT_NO_FATAL_FAILURE(Relaunch());
    Seconds(0.5f);

    EXPECT_EQ(Coins(), coinsAtStart + (GetParam().levelCoinsKept ? picked : 0) + GetParam().reward);
    EXPECT_EQ(relaunched->GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), GetParam().level);
    // And the next start has nothing left to take back.
    ASSERT_TRUE(relaunched->Save());
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    Seconds(0.2f);
    EXPECT_EQ(Coins(), coinsAtStart + (GetParam().levelCoinsKept ? picked : 0) + GetParam().reward);
}

const EndCase kEnds[] = {
    {"after_the_first_coin",
     [](Attempt& a) {
         auto& r = static_cast<RunEndsAt&>(a);
         r.Drive();
         ASSERT_TRUE(r.Coin());
     },
     false, 0, false, 1},
    {"mid_drive_after_three_coins",
     [](Attempt& a) {
         auto& r = static_cast<RunEndsAt&>(a);
         r.Drive();
         for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.Coin());
     },
     false, 0, false, 1},
    {"a_tenth_of_a_second_after_the_finish",
     [](Attempt& a) {
         auto& r = static_cast<RunEndsAt&>(a);
         r.Drive();
         ASSERT_TRUE(r.Finish());
         r.Wait(0.1f);
     },
     true, 25, false, 2},  // the reward is owed from the finish on, and paid at the restart
    {"on_the_complete_screen_after_its_reward",
     [](Attempt& a) {
         auto& r = static_cast<RunEndsAt&>(a);
         r.Drive();
         ASSERT_TRUE(r.Finish());
         r.Wait(5.0f);
     },
     true, 25, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Instants, RunEndsAt, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
