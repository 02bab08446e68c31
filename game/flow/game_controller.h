#pragma once
// The level lifecycle: keeps the saved level number, starts, resets, replays,
// skips and completes levels, and counts the coins of the current attempt so
// a replay or a return to the menu can take them back.
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/audio/music.h"
#include "engine/core/type_registry.h"
#include "engine/tween/tween_system.h"
#include "game/core/simple_int_save.h"
#include "game/flow/level_database.h"

namespace Kestova {

class LevelController;
class SkinsController;
namespace SkinStore {
class SkinStoreController;
}
class UIController;
class UIGame;

class GameController : public engine::Component {
public:
    // Authored
    const Kestova::LevelDatabase* levelDatabase = nullptr;
    engine::Ref<engine::SceneObject> finishConfetti;  // moved to the finish on completion
    engine::Ref<UIController> uiController;           // the page controller on the main canvas
    engine::Ref<engine::MusicSource> musicSource;     // background music

    static inline const std::string LEVEL_NUMBER_HASH = "level_number";
    // Coins of the attempt under way, saved beside the coins themselves: a run closed or killed mid-level has
    // them taken back at the next start, so only finished (or skipped) levels keep their coins.
    static inline const std::string ATTEMPT_COINS_HASH = "level_attempt_coins";
    // The complete screen's reward from the finish until its coins land, saved with the raised level number:
    // a run that ends in between has it paid at the next start.
    static inline const std::string OWED_REWARD_HASH = "level_reward_owed";

    static GameController* Instance() { return instance; }
    static const Kestova::LevelDatabase* LevelDatabase() { return instance ? instance->levelDatabase : nullptr; }
    static int CurrentLevelNumber();
    static void SetCurrentLevelNumber(int number);
    // A run that starts at this level (1 up) and keeps its level number to
    // itself: the saved one is neither read nor written while it is set. For
    // authors trying a level; 0 goes back to the saved number. Set it before
    // the game scene loads.
    static void PlayFromLevel(int number) { runLevelNumber = number > 0 ? number : 0; }
    // The number a finish or a skip moves on to.
    static int NextLevelNumber();
    static int Coins();
    static void SetCoins(int amount);
    static int CoinsPickedInLastLevel() { return coinsPickedInLastLevel; }
    // From the finish until the next level loads the attempt is over: the game screen's restart and
    // main-menu buttons do nothing, and the complete screen always follows.
    static bool LevelFinished() { return levelFinished; }

    static void OnPlayButtonPressed();
    static void ResetLevel();
    static void OnLevelCompleted();
    static void OnLevelCompleteClosed();
    static void SkipLevel();
    static void ReplayCurrentLevel();
    static void ReturnToMainMenu();
    static void OnCoinPicked();
    // Credits the finished level's reward (the complete screen, as its coins land) and settles what the finish
    // recorded as owed, in one change.
    static void PayLevelReward(int amount);

    // The pending switch to the level complete screen, 0.5 s after the finish.
    static const engine::TweenCase& CompleteScreenCall() { return completeScreenCall; }

    // Finds a sibling component; logs and answers false when there is none.
    template <class T>
    bool CacheComponent(T*& component) {
        component = object().GetComponent<T>();
        if (component) return true;
        engine::LogError("Scripts Holder doesn't have " + engine::TypeRegistry::Get().NameOf<T>() +
                         " script added to it");
        return false;
    }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static void LoadLevel();
    // The level of the current number, or of the first number from it that can be played (the number
    // moves on past broken ones); null, logged, when none can.
    static const Level* PlayableLevel();
    // The level number in its record (or this run's, see PlayFromLevel), without a save.
    static void StoreLevelNumber(int number);
    // The attempt's coins, in memory and in the saved record.
    static void SetAttemptCoins(int coins);
    // Coins an earlier run picked up in a level it never finished go back.
    static void TakeBackAbandonedAttempt();
    // The reward of a level an earlier run finished but never credited.
    static void PayOwedReward();

    static GameController* instance;
    static LevelController* levelController;
    static SkinsController* skinsController;
    static SkinStore::SkinStoreController* skinStoreController;
    static SimpleIntSave* currentLevelNumberSave;
    static int runLevelNumber;  // 0: the saved number is the level
    static int coinsPickedInLastLevel;
    static SimpleIntSave* attemptCoinsSave;
    static SimpleIntSave* owedRewardSave;
    static bool levelFinished;
    static engine::TweenCase completeScreenCall;
    static engine::Ref<UIGame> gameUI;
};

}  // namespace Kestova
