/*
 * Drives the game from start through play, restart, skip, finish and return to the menu, and
 * checks the level number, the coins and the loaded level after each. Calls go to GameController's
 * static methods, while the fixture owns the save store, the world and the levels. The number is
 * read from the save at StartGame, so saved values are prepared before it. It counts from one and
 * cycles through the levels, of which there are three here.
 */
#include <cstdint>
#include <limits>

#include "level_flow_fixture.h"

namespace {

using Kestova::GameController;
using level_flow::LevelFlow;
using level_flow::StraightPoints;

class GameFlow : public LevelFlow {
protected:
    void SetUp() override {
        LevelFlow::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto& level = AddLevel();
            level.finishPosition = {10.0f * (i + 1), 0, 0};
        }
    }
    void PickCoins(int n) {
        for (int i = 0; i < n; ++i) GameController::OnCoinPicked();
    }
    // Finds the current level by its address in the fixture's list. -1 means that it is none of
    // them, for instance when no level is loaded.
    int LevelIndex() const {
        const Kestova::Level* current = Kestova::LevelController::GetLevel();
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i].get() == current) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GameFlow, a_first_run_starts_at_level_one) {
    StartGame();
    EXPECT_EQ(GameController::CurrentLevelNumber(), 1);
    EXPECT_EQ(store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), 1);
    GameController::OnPlayButtonPressed();
    EXPECT_EQ(LevelIndex(), 0);
}

struct SavedNumber {
    const char* label;
    int saved;
    int played;  // the number played and kept in the save
    int levelIndex;
};

// GoogleTest finds this overload through the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const SavedNumber& c, std::ostream* os) { *os << c.label; }

class SavedLevelNumber : public GameFlow, public ::testing::WithParamInterface<SavedNumber> {};

TEST_P(SavedLevelNumber, is_kept_or_repaired_to_one) {
    // Written before StartGame, which reads the number and puts a repaired one back into the
    // record.
    store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(GetParam().saved);
    StartGame();
    EXPECT_EQ(GameController::CurrentLevelNumber(), GetParam().played);
    EXPECT_EQ(store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), GetParam().played);
    GameController::OnPlayButtonPressed();
    EXPECT_EQ(LevelIndex(), GetParam().levelIndex);
}

// Number 5 is played on index (5 - 1) % 3 = 1. Everything below one becomes 1, which is index 0.
INSTANTIATE_TEST_SUITE_P(Numbers, SavedLevelNumber,
                         ::testing::Values(SavedNumber{"kept_and_cycled", 5, 5, 1},  // the second of three levels
                                           SavedNumber{"one", 1, 1, 0},
                                           SavedNumber{"zero", 0, 1, 0},
                                           SavedNumber{"negative", -5, 1, 0},
                                           SavedNumber{"lowest_integer", std::numeric_limits<std::int32_t>::min(), 1, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameFlow, restart_takes_the_attempts_coins_back) {
    StartGame();
    GameController::OnPlayButtonPressed();
    // The player starts with 10 coins, so three picked ones make 13 and the replay goes back to
    // 10.
    PickCoins(3);
    EXPECT_EQ(GameController::Coins(), 13);
    GameController::ReplayCurrentLevel();
    EXPECT_EQ(GameController::Coins(), 10);
    EXPECT_EQ(GameController::CurrentLevelNumber(), 1);
}

TEST_F(GameFlow, returning_to_the_menu_takes_the_coins_back_too) {
    StartGame();
    GameController::OnPlayButtonPressed();
    PickCoins(2);
    GameController::ReturnToMainMenu();
    EXPECT_EQ(GameController::Coins(), 10);
}

TEST_F(GameFlow, skipping_after_a_loss_keeps_the_coins_and_moves_on) {
    StartGame();
    GameController::OnPlayButtonPressed();
    PickCoins(3);
    GameController::SkipLevel();
    EXPECT_EQ(GameController::Coins(), 13);
    EXPECT_EQ(GameController::CurrentLevelNumber(), 2);
    EXPECT_EQ(LevelIndex(), 1);
    // Skipping made the 13 coins the new starting point, so this replay has nothing to take back.
    // Had the three coins still counted for the attempt, 10 would be left.
    GameController::ReplayCurrentLevel();
    EXPECT_EQ(GameController::Coins(), 13) << "a replay of the new level takes nothing of the old one";
}

TEST_F(GameFlow, completion_raises_the_number_at_once_and_the_complete_screen_follows_half_a_second_later) {
    StartGame();
    GameController::OnPlayButtonPressed();
    PickCoins(3);
    GameController::OnLevelCompleted();
    EXPECT_EQ(GameController::CurrentLevelNumber(), 2);
    EXPECT_FALSE(store.saveRequired()) << "the raised number is written at once";
    EXPECT_EQ(GameController::Coins(), 13);

    // 24 steps of 0.02 s make 0.48 s, just short of the delay. Two more steps follow instead of
    // one, because 25 rounded float steps need not add up to exactly 0.5.
    for (int i = 0; i < 24; ++i) world.Tick(0.02f);
    EXPECT_TRUE(GameController::CompleteScreenCall().IsActive()) << "not before 0.5 s";
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_TRUE(GameController::CompleteScreenCall().IsCompleted());

    // The next level is loaded only when the complete screen closes; the number was raised long
    // before, at the finish.
    GameController::OnLevelCompleteClosed();
    EXPECT_EQ(LevelIndex(), 1);
    EXPECT_EQ(GameController::Coins(), 13) << "finishing keeps the coins";
}

// The half second between the finish and the complete screen: RETRY and MENU (a tap, or the back button
// reaching the game screen) must neither reload the level nor take the finished level's coins back.
struct AfterFinish {
    const char* label;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*press)();
};

void PrintTo(const AfterFinish& c, std::ostream* os) { *os << c.label; }

class PressAfterTheFinish : public GameFlow, public ::testing::WithParamInterface<AfterFinish> {};

TEST_P(PressAfterTheFinish, changes_nothing_and_the_complete_screen_still_follows) {
    StartGame();
    GameController::OnPlayButtonPressed();
    PickCoins(3);
    GameController::OnLevelCompleted();
    // 0.1 s after the finish, well inside the half second in which the call for the screen is
    // still pending.
    world.Tick(0.1f);
    GetParam().press();
    EXPECT_EQ(GameController::Coins(), 13) << "the finished level's coins stay";
    EXPECT_EQ(GameController::CurrentLevelNumber(), 2);
    // The number is already 2 but the level on screen is still the first, so number and index
    // disagree until the screen is closed.
    EXPECT_EQ(LevelIndex(), 0) << "no level was loaded";
    EXPECT_TRUE(GameController::LevelFinished());
    EXPECT_TRUE(GameController::CompleteScreenCall().IsActive()) << "the complete screen is still on its way";
}

INSTANTIATE_TEST_SUITE_P(Presses, PressAfterTheFinish,
                         ::testing::Values(AfterFinish{"retry", [] { GameController::ReplayCurrentLevel(); }},
                                           AfterFinish{"menu", [] { GameController::ReturnToMainMenu(); }}),
                         [](const auto& info) { return std::string(info.param.label); });

// Level numbers grow without bound, but a saved number near the top of the
// integer range (an edited or damaged save) must not wrap to a negative one.
constexpr int kTopLevelNumber = std::numeric_limits<std::int32_t>::max();

struct TopNumber {
    const char* label;
    int saved;
    void (*raise)();  // moves on to the next level
    int expected;
};

// Test names and failure messages show the case by its label.
void PrintTo(const TopNumber& c, std::ostream* os) { *os << c.label; }

class LevelNumberAtTheTop : public GameFlow, public ::testing::WithParamInterface<TopNumber> {};

TEST_P(LevelNumberAtTheTop, is_raised_without_overflowing) {
    // Saved before the start, so the game really plays this number; reaching it by finishing
    // levels is out of the question.
    store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(GetParam().saved);
    StartGame();
    GameController::OnPlayButtonPressed();
    GetParam().raise();
    EXPECT_EQ(GameController::CurrentLevelNumber(), GetParam().expected);
    EXPECT_EQ(store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), GetParam().expected);
    // For 2147483647 this is 2147483646 % 3 = 0, the first level. One below the top the game
    // starts on index 2, so that case does move on.
    EXPECT_EQ(LevelIndex(), (GetParam().expected - 1) % 3) << "the next level is the one loaded";
}

// The first case may still rise by one and lands exactly on the top. The other two are there
// already and must stay, once by finishing and once by skipping.
INSTANTIATE_TEST_SUITE_P(
    Raises, LevelNumberAtTheTop,
    ::testing::Values(TopNumber{"finish_one_below_the_top", kTopLevelNumber - 1, [] {
                                    GameController::OnLevelCompleted();
                                    GameController::OnLevelCompleteClosed();
                                },
                                kTopLevelNumber},
                      TopNumber{"finish_at_the_top", kTopLevelNumber, [] {
                                    GameController::OnLevelCompleted();
                                    GameController::OnLevelCompleteClosed();
                                },
                                kTopLevelNumber},
                      TopNumber{"skip_at_the_top", kTopLevelNumber, [] { GameController::SkipLevel(); },
                                kTopLevelNumber}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameFlow, a_missing_sibling_controller_is_reported) {
    engine::LogCapture log;
    auto* holder = world.CreateObject("Holder");
    // Kept inactive until levelDatabase is set, since the component looks for its siblings when
    // the object is activated. Only GameController is on this object, so the LevelController it
    // wants is missing.
    holder->SetActive(false);
    holder->AddComponent<GameController>()->levelDatabase = &database;
    holder->SetActive(true);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Scripts Holder doesn't have LevelController script added to it"));
    // Removed at once, so that this extra GameController is not left for the fixture's clean-up.
    world.Destroy(holder);
}

}  // namespace
