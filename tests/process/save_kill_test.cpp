// The real game, headless, plays level after level from its own save while it
// is killed with SIGKILL at random instants, half of them the moment a save
// write has begun. After every kill the save on disk must be complete and show
// no less progress than before, and the next start must open it without a
// warning. Bounded by kills and by time; the figures are printed at the end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>
#include <thread>

#include "game_process.h"

namespace {

using namespace game_process;
using testing_support::GameProgram;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 300;
constexpr int kEnoughKills = 50;  // below this the run proves little; a busy machine gets more time for them
constexpr auto kHuntLimit = std::chrono::milliseconds(1500);
constexpr int kAuthoredLevels = 4;  // the scripts finish levels 1 to 4, which then repeat

// A copy of the game's assets whose level database lists only the levels the scripts finish, so that they
// repeat after level 4 as the test needs; the levels themselves are the authored ones.
fs::path FourLevelAssets(const fs::path& into) {
    const fs::path assets = into / "assets";
    fs::copy(fs::path(KESTOVA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    std::ifstream in(assets / "levels" / "database.json");
    nlohmann::json database = nlohmann::json::parse(in);
    auto& levels = database["levels"];
    levels.erase(levels.begin() + kAuthoredLevels, levels.end());
    std::ofstream(assets / "levels" / "database.json") << database.dump(1);
    return assets;
}

// Seconds the kill loop may take; KESTOVA_KILL_TEST_SECONDS overrides (the sanitizer pass gives less).
std::chrono::seconds TimeBudget() {
    const char* text = std::getenv("KESTOVA_KILL_TEST_SECONDS");
    int seconds = text && *text ? std::atoi(text) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 120);
}

// The script that finishes the level the save is on (levels repeat after the last).
fs::path ScriptFor(int level) {
    int content = (std::max(level, 1) - 1) % kAuthoredLevels + 1;
    return Script("finish_level_" + std::to_string(content) + ".json");
}

// Waits until a save write has begun (its temporary file exists), the game ends, or the limit has passed.
void WaitForSaveWrite(GameProgram& game, const fs::path& tmp, std::chrono::microseconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end && !game.Ended()) {
        if (::access(tmp.c_str(), F_OK) == 0) return;
        std::this_thread::yield();
    }
}

TEST(GameKill, killed_at_any_instant_the_game_keeps_every_save_that_completed) {
    testing_support::SaveTestDir dir;
    const fs::path saveDir = dir / "save";
    const fs::path tmp = saveDir / "save.json.tmp";
    const std::vector<std::string> assets{"--assets", FourLevelAssets(dir.path()).string()};

    // Each authored level played to its end first, from the save the one before left: the
    // scripts are shown to finish them, and their lengths bound the random kill instants
    // (the sanitized build runs several times slower).
    std::vector<long> levelMicros;
    std::string lastText;
    SavedProgress last;  // the last save seen on disk
    for (int level = 1; level <= kAuthoredLevels; ++level) {
        auto begin = Clock::now();
        GameProgram game(HeadlessArgs(saveDir, ScriptFor(level), assets));
        ASSERT_TRUE(game.WaitFor(std::chrono::minutes(2)) && game.exited() && game.exitCode() == 0) << game.Output();
        levelMicros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count());
        lastText = dir.Read("save/save.json");
        last = ReadProgress(lastText);
        ASSERT_TRUE(last.complete && last.level == level + 1) << "level " << level << " is finished: " << last.problem;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitized game plays a level in about ten seconds, too slow for enough kills in any budget; a killed
    // process reports nothing to the sanitizers anyway. The four full runs above were checked by them.
    GTEST_SKIP() << "the kill loop runs in the plain build; the four levels above played sanitized";
#endif

    std::mt19937 rng(20261230);
    // A little past the level's length, so that some runs finish their level between the kills.
    auto levelLength = [&](int level) {
        return std::chrono::microseconds(levelMicros[static_cast<std::size_t>((level - 1) % kAuthoredLevels)]);
    };
    auto killDelay = [&](int level) {
        long length = levelLength(level).count();
        return std::chrono::microseconds(std::uniform_int_distribution<long>(0, length + length / 4)(rng));
    };
    bool lastKillMidWrite = false;
    int kills = 0, midWrite = 0, cleanRestartsAfterMidWrite = 0, finishedRuns = 0;
    int starts = 0, cleanStarts = 0, progressLost = 0;
    const auto budget = TimeBudget();
    const auto start = Clock::now();

    auto checkStart = [&](const std::string& out) {
        ++starts;
        std::vector<std::string> problems = SaveProblems(out);
        for (const std::string& line : problems) ADD_FAILURE() << "the start warned: " << line;
        bool found = out.find("[Save] No save file") == std::string::npos;
        EXPECT_TRUE(found) << "the start did not find the save";
        if (problems.empty() && found) ++cleanStarts;
        if (lastKillMidWrite && out.find("[Save] Removed") != std::string::npos) ++cleanRestartsAfterMidWrite;
    };

    // The budget is stretched (up to three times) when a loaded machine plays the levels too slowly for
    // enough kills in it.
    auto timeLeft = [&] {
        auto spent = Clock::now() - start;
        return spent < budget || (kills < kEnoughKills && spent < 3 * budget);
    };
    while (kills < kKills && timeLeft() && !::testing::Test::HasFailure()) {
        GameProgram game(HeadlessArgs(saveDir, ScriptFor(last.level), assets));
        if (kills % 2 == 0) {
            auto until = Clock::now() + killDelay(last.level);
            while (Clock::now() < until && !game.Ended()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else {
            WaitForSaveWrite(game, tmp, std::min<std::chrono::microseconds>(kHuntLimit, levelLength(last.level)));
        }
        bool endedByItself = game.Ended();
        game.Kill();
        const std::string& out = game.Output();
        checkStart(out);
        if (endedByItself) {
            ++finishedRuns;
            EXPECT_TRUE(game.exited() && game.exitCode() == 0) << "a run that was not killed ends well:\n" << out;
            lastKillMidWrite = false;
        } else {
            ++kills;
            lastKillMidWrite = fs::exists(tmp);
            if (lastKillMidWrite) ++midWrite;
        }

        if (!dir.Exists("save/save.json")) {
            ++progressLost;
            ADD_FAILURE() << "the save file disappeared after kill " << kills;
            continue;
        }
        std::string nowText = dir.Read("save/save.json");
        SavedProgress now = ReadProgress(nowText);
        ASSERT_TRUE(now.readable && now.complete) << "after kill " << kills << ": " << now.problem;
        if (now.level < last.level || now.coins < last.coins) {
            ++progressLost;
            ADD_FAILURE() << "after kill " << kills << " the save went from level " << last.level << " with "
                          << last.coins << " coins to level " << now.level << " with " << now.coins << "\nbefore:\n"
                          << lastText << "after:\n" << nowText << "the run between:\n" << out;
        }
        last = now;
        lastText = nowText;
    }

    // One more start after the last kill, left to run: it must open the save cleanly and keep it.
    {
        std::vector<std::string> frames = assets;
        frames.insert(frames.end(), {"--frames", "5"});
        GameProgram game(HeadlessArgs(saveDir, {}, frames));
        ASSERT_TRUE(game.WaitFor(std::chrono::minutes(1)) && game.exited() && game.exitCode() == 0) << game.Output();
        checkStart(game.Output());
    }
    SavedProgress end = ReadProgress(dir.Read("save/save.json"));
    EXPECT_TRUE(end.complete) << end.problem;
    EXPECT_GE(end.level, last.level);
    EXPECT_GE(end.coins, last.coins);

    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("kills %d (mid-write %d), starts %d (clean %d, cleaning up an interrupted write %d), progress lost "
                "%d, runs that ended before their kill %d, reached level %d with %d coins, %.1f s (levels 1 to 4 "
                "play in %.2f, %.2f, %.2f, %.2f s)\n",
                kills, midWrite, starts, cleanStarts, cleanRestartsAfterMidWrite, progressLost, finishedRuns,
                last.level, last.coins, seconds, levelMicros[0] / 1e6, levelMicros[1] / 1e6, levelMicros[2] / 1e6,
                levelMicros[3] / 1e6);
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("kills_mid_write", midWrite);
    EXPECT_EQ(progressLost, 0);
    EXPECT_EQ(cleanStarts, starts);
    EXPECT_GE(kills, kEnoughKills) << "enough kills within the time";
    EXPECT_GT(midWrite, 0) << "some kills landed in a save write";
    EXPECT_GT(last.level, kAuthoredLevels + 2) << "the runs finished levels between the kills";
}

constexpr int kFinishKills = 240;
constexpr int kEnoughFinishKills = 200;
constexpr int kReward = 25;  // the complete screen's

// The coins the finish's log line gives ("[GameController] Level N complete; C coins"), or -1.
int CoinsAtFinish(const std::string& out, const std::string& line) {
    std::size_t at = out.find(line);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + line.size());
}

// Every kill lands after "Level N complete" is printed (the game prints it once the finish's save is on
// disk, a few milliseconds after the finish): a third of them within 2 ms of it, the rest anywhere up to the
// run's own end (the reward's coins landing, NO, THANKS, the next level, the quit). Then the game is started again on the folder and left to write:
// the level must be the next one, and the coins those of the finish plus the reward, every time.
TEST(GameKill, killed_at_any_instant_after_a_finish_the_game_keeps_the_level_and_its_reward) {
    testing_support::SaveTestDir dir;
    const fs::path saveDir = dir / "save";
    const std::vector<std::string> assets{"--assets", FourLevelAssets(dir.path()).string()};
    std::vector<std::string> briefly = assets;
    briefly.insert(briefly.end(), {"--frames", "5"});
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the kill loop runs in the plain build";
#endif
    // How long a run goes on after its finish when nobody kills it.
    long tailMicros = 0;
    {
        GameProgram game(HeadlessArgs(saveDir, ScriptFor(1), assets));
        ASSERT_TRUE(game.WaitForOutput("[GameController] Level 1 complete; ", std::chrono::minutes(1)))
            << game.Output();
        auto finished = Clock::now();
        ASSERT_TRUE(game.WaitFor(std::chrono::minutes(1)) && game.exited() && game.exitCode() == 0) << game.Output();
        tailMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - finished).count();
    }
    SavedProgress last = ReadProgress(dir.Read("save/save.json"));
    ASSERT_TRUE(last.complete && last.level == 2) << last.problem;

    std::mt19937 rng(20270104);
    int kills = 0, early = 0, lost = 0, lostEarly = 0, endedFirst = 0;
    long latestLossMicros = -1;
    const auto budget = TimeBudget();
    const auto start = Clock::now();
    auto timeLeft = [&] {
        auto spent = Clock::now() - start;
        return spent < budget || (kills < kEnoughFinishKills && spent < 3 * budget);
    };
    while (kills < kFinishKills && timeLeft() && !::testing::Test::HasFailure()) {
        const int level = last.level;
        const std::string line = "[GameController] Level " + std::to_string(level) + " complete; ";
        GameProgram game(HeadlessArgs(saveDir, ScriptFor(level), assets));
        ASSERT_TRUE(game.WaitForOutput(line, std::chrono::minutes(1))) << "the level was not finished:\n"
                                                                        << game.Output();
        const auto finished = Clock::now();
        const bool soon = kills % 3 == 0;
        const long delay = std::uniform_int_distribution<long>(0, soon ? 2000 : tailMicros)(rng);
        while (Clock::now() - finished < std::chrono::microseconds(delay) && !game.Ended()) std::this_thread::yield();
        if (game.Ended()) ++endedFirst;
        game.Kill();
        ++kills;
        if (soon) ++early;
        const int coins = CoinsAtFinish(game.Output(), line);
        ASSERT_GE(coins, 0) << game.Output();

        GameProgram next(HeadlessArgs(saveDir, {}, briefly));
        ASSERT_TRUE(next.WaitFor(std::chrono::minutes(1)) && next.exited() && next.exitCode() == 0) << next.Output();
        for (const std::string& problem : SaveProblems(next.Output())) ADD_FAILURE() << "the start warned: " << problem;
        SavedProgress now = ReadProgress(dir.Read("save/save.json"));
        ASSERT_TRUE(now.complete) << now.problem;
        if (now.level != level + 1 || now.coins != coins + kReward) {
            ++lost;
            if (soon) ++lostEarly;
            latestLossMicros = std::max(latestLossMicros, delay);
            ADD_FAILURE() << "killed " << delay << " us after \"" << line << coins << " coins\": the next start has level "
                          << now.level << " with " << now.coins << " coins (expected " << level + 1 << " with "
                          << coins + kReward << ")";
        }
        last = now;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("kills after a finish %d (%d within 2 ms of the line, %d of the runs ended before their kill), "
                "level or reward lost %d (%d of the early ones; latest loss %ld us after the line), reached level %d "
                "with %d coins, %.1f s (a run goes on %.1f ms after its finish)\n",
                kills, early, endedFirst, lost, lostEarly, latestLossMicros, last.level, last.coins, seconds,
                tailMicros / 1e3);
    ::testing::Test::RecordProperty("finish_kills", kills);
    EXPECT_EQ(lost, 0);
    EXPECT_GE(kills, kEnoughFinishKills) << "enough kills within the time";
}

}  // namespace
