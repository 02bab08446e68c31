#include "game/flow/game_controller.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/level_controller.h"
#include "game/world/camera_controller.h"

namespace Kestova {

GameController* GameController::instance = nullptr;
LevelController* GameController::levelController = nullptr;
SimpleIntSave* GameController::currentLevelNumberSave = nullptr;
int GameController::coinsPickedInLastLevel = 0;
engine::TweenCase GameController::completeScreenCall;

void GameController::Reflect(engine::Fields& f) {
    f("levelDatabase", levelDatabase)("finishConfetti", finishConfetti);
}

void GameController::OnCreated() {
    instance = this;
    CacheComponent(levelController);
    if (levelController) levelController->Init();
    currentLevelNumberSave = GetSave<SimpleIntSave>(LEVEL_NUMBER_HASH);
    if (currentLevelNumberSave && currentLevelNumberSave->Value() < 1) currentLevelNumberSave->SetValue(1);
}

void GameController::OnDestroyed() {
    if (instance != this) return;
    completeScreenCall.Kill();
    instance = nullptr;
    levelController = nullptr;
    currentLevelNumberSave = nullptr;
    coinsPickedInLastLevel = 0;
}

int GameController::CurrentLevelNumber() { return currentLevelNumberSave ? currentLevelNumberSave->Value() : 1; }

void GameController::SetCurrentLevelNumber(int number) {
    if (!currentLevelNumberSave) return;
    currentLevelNumberSave->SetValue(number);
    // Written soon, so quitting on the complete screen resumes at the next level.
    MarkSaveRequired();
}

int GameController::Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

void GameController::SetCoins(int amount) { CurrenciesController::Set(CurrencyType::Coins, amount); }

void GameController::OnPlayButtonPressed() { LoadLevel(); }

void GameController::LoadLevel() {
    if (!instance || !instance->levelDatabase) {
        engine::LogError("[GameController] No level database is linked.");
        return;
    }
    coinsPickedInLastLevel = 0;
    ResetLevel();
    LevelController::LoadLevel(instance->levelDatabase->GetLevel(CurrentLevelNumber()));
}

void GameController::ResetLevel() {
    if (coinsPickedInLastLevel != 0) SetCoins(Coins() - coinsPickedInLastLevel);
    coinsPickedInLastLevel = 0;
    if (PoolsHandler* pools = LevelController::GetPoolsHandler()) pools->ReturnEverythingToPool();
    if (RoverBehavior* vehicle = LevelController::Rover()) vehicle->ResetRover();
    CameraController::ResetLevel();
}

void GameController::OnLevelCompleted() {
    if (instance)
        if (engine::SceneObject* confetti = instance->finishConfetti.Get())
            if (engine::Transform* finish = LevelController::Finish()) {
                confetti->transform().SetPosition(finish->position());
                confetti->SetActive(true);
            }
    SetCurrentLevelNumber(CurrentLevelNumber() + 1);
    completeScreenCall = engine::Tween::DelayedCall(0.5f, [] {});
}

void GameController::OnLevelCompleteClosed() { LoadLevel(); }

void GameController::SkipLevel() {
    SetCurrentLevelNumber(CurrentLevelNumber() + 1);
    LoadLevel();
}

void GameController::ReplayCurrentLevel() {
    SetCoins(Coins() - coinsPickedInLastLevel);
    coinsPickedInLastLevel = 0;
    LoadLevel();
}

void GameController::ReturnToMainMenu() { ResetLevel(); }

void GameController::OnCoinPicked() {
    ++coinsPickedInLastLevel;
    SetCoins(Coins() + 1);
}

}  // namespace Kestova
