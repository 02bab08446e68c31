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

    static GameController* Instance() { return instance; }
    static const Kestova::LevelDatabase* LevelDatabase() { return instance ? instance->levelDatabase : nullptr; }
    static int CurrentLevelNumber();
    static void SetCurrentLevelNumber(int number);
    static int Coins();
    static void SetCoins(int amount);
    static int CoinsPickedInLastLevel() { return coinsPickedInLastLevel; }

    static void OnPlayButtonPressed();
    static void ResetLevel();
    static void OnLevelCompleted();
    static void OnLevelCompleteClosed();
    static void SkipLevel();
    static void ReplayCurrentLevel();
    static void ReturnToMainMenu();
    static void OnCoinPicked();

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

    static GameController* instance;
    static LevelController* levelController;
    static SkinsController* skinsController;
    static SkinStore::SkinStoreController* skinStoreController;
    static SimpleIntSave* currentLevelNumberSave;
    static int coinsPickedInLastLevel;
    static engine::TweenCase completeScreenCall;
    static engine::Ref<UIGame> gameUI;
};

}  // namespace Kestova
