/*
 * Brings level 1 to a running drive and can start it again on demand. The constructor plays one
 * whole drive to the finish before the drive that callers see, and each early return leaves ok_
 * false. Launch serves both the first start and the later restarts.
 */
#include "game_player/driving_level.h"

#include <iostream>

#include "engine/render/camera.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/game_types.h"
#include "game/vehicle/rover_behavior.h"

namespace kestova_tools {

namespace {
constexpr int kLevel = 1;
constexpr int kDriveFrameLimit = 60 * 60;  // a minute: level 1 takes far less
}  // namespace

DrivingLevel::DrivingLevel() {
    Kestova::RegisterGameTypes();
    engine::Camera::SetScreenSize({1080, 1920});
    if (!player_.OpenLevel(kLevel) || !Launch()) {
        std::cerr << "[DrivingLevel] level " << kLevel << " did not start driving\n";
        return;
    }
    int frames = 0;
    while (Driving() && frames++ < kDriveFrameLimit) Frame();
    // The loop also ends on a loss or at the frame limit, so the finish is checked on its own.
    if (!Kestova::GameController::LevelFinished()) {
        std::cerr << "[DrivingLevel] the vehicle did not finish level " << kLevel << "\n";
        return;
    }
    ok_ = Restart();
    // Restart counted its own call just now; zeroing leaves only the restarts that callers ask
    // for.
    restarts_ = 0;
}

DrivingLevel::~DrivingLevel() {
    world_.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    // store_ is destroyed after this body, so the global pointer to it is cleared first.
    engine::SaveStore::SetMain(nullptr);
}

bool DrivingLevel::Driving() const {
    const Kestova::RoverBehavior* rover = Kestova::LevelController::Rover();
    return rover && rover->IsRunning() && !Kestova::GameController::LevelFinished();
}

// Short-circuits in playing order: PLAY is not tapped unless each tray part found a point.
bool DrivingLevel::Launch() { return player_.MountEveryTrayPart() && player_.PressPlay() && Driving(); }

bool DrivingLevel::Restart() {
    ++restarts_;
    if (Kestova::GameController::LevelFinished()) {
        player_.Seconds(1.0f);  // the complete screen comes up
        Kestova::GameController::SetCurrentLevelNumber(kLevel);
        Kestova::GameController::OnLevelCompleteClosed();  // what its button does
        player_.Seconds(1.0f);  // the tray models fly in
    } else if (!player_.OpenLevel(kLevel)) {  // lost or stalled: from the menu
        return false;
    }
    return Launch();
}

}  // namespace kestova_tools
