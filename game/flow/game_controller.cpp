#include "game/flow/game_controller.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/audio/audio_controller.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/effects/particle_system.h"
#include "engine/data/fields.h"
#include "engine/platform/scene_loader.h"
#include "engine/tween/tween.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/environment_skins.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"
#include "game/flow/level_bounds.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/world/camera_controller.h"

namespace Kestova {

GameController* GameController::instance = nullptr;
LevelController* GameController::levelController = nullptr;
SkinsController* GameController::skinsController = nullptr;
SkinStore::SkinStoreController* GameController::skinStoreController = nullptr;
SimpleIntSave* GameController::currentLevelNumberSave = nullptr;
int GameController::runLevelNumber = 0;
int GameController::coinsPickedInLastLevel = 0;
SimpleIntSave* GameController::attemptCoinsSave = nullptr;
SimpleIntSave* GameController::owedRewardSave = nullptr;
bool GameController::levelFinished = false;
engine::TweenCase GameController::completeScreenCall;
engine::Ref<UIGame> GameController::gameUI;

void GameController::Reflect(engine::Fields& f) {
    f("levelDatabase", levelDatabase)("finishConfetti", finishConfetti)("uiController", uiController)(
        "musicSource", musicSource);
}

void GameController::OnCreated() {
    instance = this;
    CacheComponent(skinsController);
    CacheComponent(skinStoreController);
    CacheComponent(levelController);
    if (UIController* ui = uiController.Get()) ui->Init();
    if (engine::MusicSource* music = musicSource.Get()) {
        music->Init();
        music->Activate();
    }
    if (levelController) levelController->Init();
    if (skinsController) skinsController->Init();
    if (skinStoreController) skinStoreController->Init(skinsController);
    currentLevelNumberSave = GetSave<SimpleIntSave>(LEVEL_NUMBER_HASH);
    if (currentLevelNumberSave && currentLevelNumberSave->Value() < 1) currentLevelNumberSave->SetValue(1);
    TakeBackAbandonedAttempt();
    PayOwedReward();
    if (UIController* ui = uiController.Get()) ui->InitPages();
    Rolvane::WallsBehaviour::Init();
}

void GameController::OnStart() {
    // The loading screen fades from this frame on, over the menu shown below.
    engine::SceneLoader::MarkAsReadyToHide();
    if (!uiController) return;
    UIController::ShowPage<UIMainMenu>();
    gameUI = UIController::GetPage<UIGame>();
    // The shared level label shows on the menu too; give it the saved number now.
    if (UIGame* game = gameUI.Get()) game->UpdateLevelText(CurrentLevelNumber());
}

void GameController::OnDestroyed() {
    if (instance != this) return;
    completeScreenCall.Kill();
    gameUI.Reset();
    instance = nullptr;
    levelController = nullptr;
    skinsController = nullptr;
    skinStoreController = nullptr;
    currentLevelNumberSave = nullptr;
    attemptCoinsSave = nullptr;
    owedRewardSave = nullptr;
    coinsPickedInLastLevel = 0;
    levelFinished = false;
}

void GameController::SetAttemptCoins(int coins) {
    coinsPickedInLastLevel = coins;
    if (attemptCoinsSave && attemptCoinsSave->Value() != coins) attemptCoinsSave->SetValue(coins);
}

void GameController::TakeBackAbandonedAttempt() {
    attemptCoinsSave = GetSave<SimpleIntSave>(ATTEMPT_COINS_HASH);
    if (!attemptCoinsSave) return;
    const int abandoned = attemptCoinsSave->Value();
    if (abandoned == 0) return;
    if (abandoned > 0) SetCoins(std::max(0, CurrenciesHelper::Sum(Coins(), -std::int64_t{abandoned})));
    attemptCoinsSave->SetValue(0);
    MarkSaveRequired();
}

void GameController::PayOwedReward() {
    owedRewardSave = GetSave<SimpleIntSave>(OWED_REWARD_HASH);
    if (!owedRewardSave || owedRewardSave->Value() == 0) return;
    const int owed = owedRewardSave->Value();
    owedRewardSave->SetValue(0);
    if (owed > 0) {
        CurrenciesController::Add(CurrencyType::Coins, owed);
        engine::LogInfo(engine::Format("[GameController] The reward of the last finished level, {0} coins, is paid",
                                       owed));
    }
    MarkSaveRequired();
}

void GameController::PayLevelReward(int amount) {
    if (owedRewardSave) owedRewardSave->SetValue(0);
    CurrenciesController::Add(CurrencyType::Coins, amount);
}

int GameController::CurrentLevelNumber() {
    if (runLevelNumber > 0) return runLevelNumber;
    return currentLevelNumberSave ? currentLevelNumberSave->Value() : 1;
}

void GameController::SetCurrentLevelNumber(int number) {
    StoreLevelNumber(number);
    SaveNow();  // a milestone: written at once
}

void GameController::StoreLevelNumber(int number) {
    if (runLevelNumber > 0)
        runLevelNumber = number;
    else if (currentLevelNumberSave)
        currentLevelNumberSave->SetValue(number);
}

int GameController::NextLevelNumber() {
    // The number only grows; at the top of its range it stays there rather than wrapping to a negative one.
    const int current = CurrentLevelNumber();
    return current < std::numeric_limits<int>::max() ? current + 1 : current;
}

int GameController::Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

void GameController::SetCoins(int amount) { CurrenciesController::Set(CurrencyType::Coins, amount); }

void GameController::OnPlayButtonPressed() {
    if (instance && instance->uiController)
        UIController::HidePage<UIMainMenu>([] { UIController::ShowPage<UIGame>(); });
    LoadLevel();
}

void GameController::LoadLevel() {
    if (!instance || !instance->levelDatabase) {
        engine::LogError("[GameController] No level database is linked.");
        return;
    }
    SetAttemptCoins(0);
    levelFinished = false;
    ResetLevel();
    const Level* level = PlayableLevel();
    if (!level) return;
    LevelController::LoadLevel(level);
    // On the stack: a level load from warm pools takes no heap block.
    char line[64];
    std::snprintf(line, sizeof line, "[GameController] Level %d loaded", CurrentLevelNumber());
    engine::LogInfo(line);
    if (UIGame* game = gameUI.Get()) {
        game->UpdateLevelText(CurrentLevelNumber());
        game->HidePartButtonsImmediately();
    }
}

const Level* GameController::PlayableLevel() {
    // A level file that did not load, or one out of the room's bounds, is passed over as a skip would:
    // the player goes on to the next one that plays instead of waiting in an empty room.
    const int levels = instance->levelDatabase->LevelsAmount();
    for (int tried = 0; tried < levels; ++tried) {
        const Level* level = instance->levelDatabase->GetLevel(CurrentLevelNumber());
        std::string problem = level ? CheckLevelBounds(*level) : "its file did not load (see the error above)";
        if (problem.empty()) {
            if (tried > 0) SaveNow();  // the number moved on: one write for the whole run of skips
            return level;
        }
        engine::LogError(engine::Format("[GameController] Level {0} cannot be played: {1}; going on to level {2}",
                                        CurrentLevelNumber(), problem, NextLevelNumber()));
        StoreLevelNumber(NextLevelNumber());
    }
    SaveNow();
    engine::LogError("[GameController] No level of the database can be played.");
    return nullptr;
}

void GameController::ResetLevel() {
    // The coins first, then the record: a save in between still pairs them.
    if (coinsPickedInLastLevel != 0) SetCoins(CurrenciesHelper::Sum(Coins(), -std::int64_t{coinsPickedInLastLevel}));
    SetAttemptCoins(0);
    if (PoolsHandler* pools = LevelController::GetPoolsHandler()) pools->ReturnEverythingToPool();
    if (RoverBehavior* vehicle = LevelController::Rover()) vehicle->ResetRover();
    CameraController::ResetLevel();
    if (UIGame* game = gameUI.Get()) {
        game->HidePartButtons();
        game->HidePlayButton();
        game->SetLeaveButtonsInteractable(true);
    }
}

void GameController::OnLevelCompleted() {
    // A second finish contact of the same attempt must not raise the level twice.
    if (levelFinished) return;
    levelFinished = true;
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().winSound);
    if (instance)
        if (engine::SceneObject* confetti = instance->finishConfetti.Get())
            if (engine::Transform* finish = LevelController::Finish()) {
                confetti->transform().SetPosition(finish->position());
                confetti->SetActive(true);
                if (auto* particles = confetti->GetComponent<engine::ParticleSystem>()) particles->Play();
            }
    // The attempt's coins are kept from here on, and the reward is owed: both saved with the raised level number.
    SetAttemptCoins(0);
    if (owedRewardSave) owedRewardSave->SetValue(UIComplete::kReward);
    const int finished = CurrentLevelNumber();
    StoreLevelNumber(NextLevelNumber());
    // Written at once, off this thread; the line is told once the level and its reward are on disk (or the
    // write has failed, which the store reports), so a kill after it never loses them.
    SaveNow([finished, coins = Coins()](bool) {
        engine::LogInfo(engine::Format("[GameController] Level {0} complete; {1} coins", finished, coins));
    });
    if (UIGame* game = gameUI.Get()) {
        game->HidePartButtons();
        game->SetLeaveButtonsInteractable(false);
    }
    completeScreenCall = engine::Tween::DelayedCall(0.5f, [] {
        if (!instance || !instance->uiController) return;
        UIController::HidePage<UIGame>();
        UIController::ShowPage<UIComplete>();
    });
}

void GameController::OnLevelCompleteClosed() {
    LoadLevel();
    if (!instance || !instance->uiController) return;
    UIController::HidePage<UIComplete>([] { UIController::ShowPage<UIGame>(); });
}

void GameController::SkipLevel() {
    // Skipping keeps the lost attempt's coins.
    SetAttemptCoins(0);
    SetCurrentLevelNumber(NextLevelNumber());
    LoadLevel();
}

void GameController::ReplayCurrentLevel() {
    if (levelFinished) return;  // the complete screen is on its way
    SetCoins(CurrenciesHelper::Sum(Coins(), -std::int64_t{coinsPickedInLastLevel}));
    SetAttemptCoins(0);
    LoadLevel();
}

void GameController::ReturnToMainMenu() {
    if (levelFinished) return;  // the complete screen is on its way
    ResetLevel();
    if (!instance || !instance->uiController) return;
    UIController::HidePage<UIGame>();
    UIController::ShowPage<UIMainMenu>();
}

void GameController::OnCoinPicked() {
    // After the finish the attempt is over and kept, by CONTINUE and by a quit alike: so is this coin.
    if (!levelFinished) SetAttemptCoins(CurrenciesHelper::Sum(coinsPickedInLastLevel, 1));
    SetCoins(CurrenciesHelper::Sum(Coins(), 1));
}

}  // namespace Kestova
