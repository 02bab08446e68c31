#include "game/flow/game_controller.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/scene_object.h"
#include "engine/effects/particle_system.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/environment_skins.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"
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
int GameController::coinsPickedInLastLevel = 0;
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
    if (UIController* ui = uiController.Get()) ui->InitPages();
    Rolvane::WallsBehaviour::Init();
}

void GameController::OnStart() {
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
    coinsPickedInLastLevel = 0;
    ResetLevel();
    LevelController::LoadLevel(instance->levelDatabase->GetLevel(CurrentLevelNumber()));
    if (UIGame* game = gameUI.Get()) {
        game->UpdateLevelText(CurrentLevelNumber());
        game->HidePartButtonsImmediately();
    }
}

void GameController::ResetLevel() {
    if (coinsPickedInLastLevel != 0) SetCoins(Coins() - coinsPickedInLastLevel);
    coinsPickedInLastLevel = 0;
    if (PoolsHandler* pools = LevelController::GetPoolsHandler()) pools->ReturnEverythingToPool();
    if (RoverBehavior* vehicle = LevelController::Rover()) vehicle->ResetRover();
    CameraController::ResetLevel();
    if (UIGame* game = gameUI.Get()) {
        game->HidePartButtons();
        game->HidePlayButton();
    }
}

void GameController::OnLevelCompleted() {
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().winSound);
    if (instance)
        if (engine::SceneObject* confetti = instance->finishConfetti.Get())
            if (engine::Transform* finish = LevelController::Finish()) {
                confetti->transform().SetPosition(finish->position());
                confetti->SetActive(true);
                if (auto* particles = confetti->GetComponent<engine::ParticleSystem>()) particles->Play();
            }
    SetCurrentLevelNumber(CurrentLevelNumber() + 1);
    if (UIGame* game = gameUI.Get()) game->HidePartButtons();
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
    SetCurrentLevelNumber(CurrentLevelNumber() + 1);
    LoadLevel();
}

void GameController::ReplayCurrentLevel() {
    SetCoins(Coins() - coinsPickedInLastLevel);
    coinsPickedInLastLevel = 0;
    LoadLevel();
}

void GameController::ReturnToMainMenu() {
    ResetLevel();
    if (!instance || !instance->uiController) return;
    UIController::HidePage<UIGame>();
    UIController::ShowPage<UIMainMenu>();
}

void GameController::OnCoinPicked() {
    ++coinsPickedInLastLevel;
    SetCoins(Coins() + 1);
}

}  // namespace Kestova
