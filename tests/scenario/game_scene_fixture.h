#pragma once
// The real game scene, loaded headless at a phone's 1080 × 1920 as the
// program loads it, played by pointer events at screen positions only:
// interface objects by their drawn rectangle, world objects through the main
// camera. Frames run at 60 a second through the game's pause, as the hosts
// run them (the interface's draw list cleared, the world ticked unless paused).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/platform/game_pause.h"
#include "engine/render/camera.h"
#include "engine/render/transform_interpolator.h"
#include "engine/save/save_store.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/world/camera_controller.h"
#include "game_player/game_player.h"

namespace scenario {

// Buttons a player presses on the way into a level.
inline constexpr const char* kTapToPlay = "MainCanvas/UIMainMenu/SafeArea/TapToPlay";
inline constexpr const char* kPlayButton = "MainCanvas/UIGame/SafeArea/PlayButton";

// The game started again on what the save folder holds, as a new process would: a fresh save store
// opened on the folder (kept alive in `store`), the currencies made again, the game scene loaded anew.
inline void RelaunchFrom(engine::World& world, const std::filesystem::path& directory,
                         std::unique_ptr<engine::SaveStore>& store) {
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    auto next = std::make_unique<engine::SaveStore>(directory);
    engine::SaveStore::SetMain(next.get());
    store = std::move(next);
    auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
    ASSERT_NE(module, nullptr);
    const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
    ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
}

class GameScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;
    engine::SaveStore store;
    kestova_tools::GamePlayer player{world, store};
    engine::GamePause& pause = player.Pause();  // frames run through it, as the hosts run them

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        ASSERT_TRUE(player.BringUpCurrencies());
    }
    void TearDown() override {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // Loads the game scene with this level number saved and lets the menu pop in.
    void LoadGame(int levelNumber = 1) {
        store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->SetValue(levelNumber);
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        Seconds(0.5f);
    }

    // The gestures are the game player's, shared with the level checker.
    void Frames(int n) { player.Frames(n); }
    void Seconds(float s) { player.Seconds(s); }
    // One pointer event, then a frame.
    void Send(engine::PointerPhase phase, glm::vec2 at) { player.Send(phase, at); }
    void Tap(glm::vec2 at) { player.Tap(at); }
    // Down, `steps` drag events along the line, up at the end (one frame each).
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) { player.Drag(from, to, steps); }
    // Down at the first point, drag events along each leg (`steps` per leg), up at the last point.
    void DragPath(const std::vector<glm::vec2>& points, int steps = 8) { player.DragPath(points, steps); }
    // Where a world point is drawn, in pointer pixels from the top-left.
    glm::vec2 OnScreen(const glm::vec3& point) const { return player.OnScreen(point); }
    // The centre of an object as it is drawn now (a path from the scene root); false when it is not on screen.
    bool Locate(const std::string& path, glm::vec2& centre) { return player.Locate(path, centre); }
    bool TapUi(const std::string& path) { return player.TapUi(path); }

    // Drags every tray visual onto the first free mount point its part may use, where both are drawn.
    void BuildByDragging() { ASSERT_TRUE(player.MountEveryTrayPart()) << "every tray part has a free allowed point"; }
    // Frames until the saved level number passes `level` (the finish raises it at once) or the time runs out.
    bool DriveUntilFinished(int level, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (SavedLevel() > level) return true;
            Frames(1);
        }
        return SavedLevel() > level;
    }

    // What the 2D physics moves of the vehicle: its body, then the mounted parts' bodies.
    static std::vector<engine::Rigidbody2D*> VehicleBodies() {
        std::vector<engine::Rigidbody2D*> out{Kestova::LevelController::Rover()->Rigidbody()};
        for (const auto& part : Kestova::LevelController::Rover()->Parts())
            if (part && part->Rigidbody()) out.push_back(part->Rigidbody());
        return out;
    }
    // The vehicle's bodies and the camera drawn at their true poses, as before interpolation was authored.
    static void SwitchOffInterpolation() {
        for (engine::Rigidbody2D* rb : VehicleBodies()) rb->SetInterpolation(engine::RigidbodyInterpolation2D::None);
        Kestova::CameraController::Transform()->object().GetComponent<engine::TransformInterpolator>()->SetEnabled(false);
    }

    int SavedLevel() { return store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(); }
    static int Coins() { return Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins); }
};

}  // namespace scenario
