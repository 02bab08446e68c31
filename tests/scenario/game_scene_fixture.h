#pragma once
// The real game scene, loaded headless at a phone's 1080 × 1920 as the
// program loads it, played by pointer events at screen positions only:
// interface objects by their drawn rectangle, world objects through the main
// camera. Frames run at 60 a second through the game's pause, as the hosts
// run them (the interface's draw list cleared, the world ticked unless paused).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/game_pause.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"

namespace scenario {

class GameScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;
    engine::SaveStore store;
    engine::GamePause pause;

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i) pause.Frame(world, kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // One pointer event, then a frame.
    void Send(engine::PointerPhase phase, glm::vec2 at) {
        engine::EventSystem::Of(world).OnPointerEvent({phase, at});
        Frames(1);
    }
    void Tap(glm::vec2 at) {
        Send(engine::PointerPhase::Down, at);
        Send(engine::PointerPhase::Up, at);
    }
    // Down, `steps` drag events along the line, up at the end (one frame each).
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) {
        Send(engine::PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i)
            Send(engine::PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Send(engine::PointerPhase::Up, to);
    }

    // Down at the first point, drag events along each leg (`steps` per leg), up at the last point.
    void DragPath(const std::vector<glm::vec2>& points, int steps = 8) {
        if (points.empty()) return;
        Send(engine::PointerPhase::Down, points.front());
        for (std::size_t leg = 1; leg < points.size(); ++leg)
            for (int i = 1; i <= steps; ++i)
                Send(engine::PointerPhase::Drag,
                     points[leg - 1] + (points[leg] - points[leg - 1]) * (static_cast<float>(i) / static_cast<float>(steps)));
        Send(engine::PointerPhase::Up, points.back());
    }

    // Where a world point is drawn, in pointer pixels from the top-left.
    glm::vec2 OnScreen(const glm::vec3& point) const { return engine::Camera::Main()->WorldToPointerPosition(point); }
    // The centre of an object as it is drawn now (a path from the scene root); false when it is not on screen.
    bool Locate(const std::string& path, glm::vec2& centre) {
        engine::UiScreenLocator locator(world);
        engine::ScreenLocation at = locator.Locate(path);
        if (!at.found || !at.centre) return false;
        centre = *at.centre;
        return true;
    }
    bool TapUi(const std::string& path) {
        glm::vec2 at;
        if (!Locate(path, at)) return false;
        Tap(at);
        return true;
    }

    // Drags every tray visual onto the first free mount point its part may use, where both are drawn.
    void BuildByDragging() {
        Kestova::SlotsController* tray = Kestova::LevelController::SlotsController();
        ASSERT_NE(tray, nullptr);
        Kestova::RoverBehavior* rover = Kestova::LevelController::Rover();
        std::vector<int> used;
        for (std::size_t i = 0; i < tray->PartVisuals().size(); ++i) {
            engine::SceneObject* visual = tray->PartVisuals()[i].Get();
            if (!visual || !visual->activeInHierarchy()) continue;
            const Kestova::RoverPartData& data = tray->Parts()[i];
            Kestova::SnapPoint* target = nullptr;
            for (const auto& ref : rover->AvailableSnapPoints()) {
                Kestova::SnapPoint* p = ref.Get();
                const auto& allowed = data.AlowedSlots();
                if (std::count(allowed.begin(), allowed.end(), p->Id()) > 0 &&
                    std::count(used.begin(), used.end(), p->Id()) == 0) {
                    target = p;
                    break;
                }
            }
            ASSERT_NE(target, nullptr) << "part " << i << " has a free allowed point";
            used.push_back(target->Id());
            Drag(OnScreen(visual->transform().position()), OnScreen(target->transform().position()));
            Frames(40);
        }
    }
    // Frames until the saved level number passes `level` (the finish raises it at once) or the time runs out.
    bool DriveUntilFinished(int level, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (SavedLevel() > level) return true;
            Frames(1);
        }
        return SavedLevel() > level;
    }

    int SavedLevel() { return store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(); }
    static int Coins() { return Kestova::CurrenciesController::Get(Kestova::CurrencyType::Coins); }
};

}  // namespace scenario
