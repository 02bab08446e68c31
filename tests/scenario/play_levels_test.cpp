// Every authored level played as a player would: tap to play, drag each tray
// part onto a mount point it may use, press PLAY, fire the boosters now and
// then, reach the finish and go on through the level complete screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_part_button.h"
#include "game/vehicle/slots_controller.h"
#include "engine/physics2d/rigidbody2d.h"
#include "game/vehicle/snap_point.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;

class PlayLevels : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        Frames(30);
    }
    void TearDown() override {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    void Send(engine::PointerPhase phase, glm::vec2 at) {
        engine::EventSystem::Of(world).OnPointerEvent({phase, at});
        Frames(1);
    }
    void Tap(glm::vec2 at) {
        Send(engine::PointerPhase::Down, at);
        Send(engine::PointerPhase::Up, at);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Send(engine::PointerPhase::Down, from);
        for (int i = 1; i <= 12; ++i) Send(engine::PointerPhase::Drag, from + (to - from) * (i / 12.0f));
        Send(engine::PointerPhase::Up, to);
        Frames(40);
    }
    glm::vec2 OnScreen(const glm::vec3& world) const {
        return engine::Camera::Main()->WorldToPointerPosition(world);
    }
    bool TapUi(const char* path) {
        engine::UiScreenLocator locator(world);
        engine::ScreenLocation at = locator.Locate(path);
        if (!at.centre) return false;
        Tap(*at.centre);
        return true;
    }

    // Drags every tray visual onto a free mount point that its part may use.
    void BuildTheVehicle() {
        Kestova::SlotsController* tray = LevelController::SlotsController();
        ASSERT_NE(tray, nullptr);
        Kestova::RoverBehavior* rover = LevelController::Rover();
        std::vector<int> used;
        for (std::size_t i = 0; i < tray->PartVisuals().size(); ++i) {
            engine::SceneObject* visual = tray->PartVisuals()[i].Get();
            if (!visual || !visual->activeInHierarchy()) continue;
            const Kestova::RoverPartData& data = tray->Parts()[i];
            Kestova::SnapPoint* target = nullptr;
            for (const auto& ref : rover->AvailableSnapPoints()) {
                Kestova::SnapPoint* p = ref.Get();
                bool allowed = std::count(data.AlowedSlots().begin(), data.AlowedSlots().end(), p->Id()) > 0;
                if (allowed && std::count(used.begin(), used.end(), p->Id()) == 0) {
                    target = p;
                    break;
                }
            }
            ASSERT_NE(target, nullptr) << "part " << i << " has a free allowed point";
            used.push_back(target->Id());
            Drag(OnScreen(visual->transform().position()), OnScreen(target->transform().position()));
        }
    }

    // Drives until the finish or the time runs out; taps the part buttons now and then.
    bool DriveToTheFinish(int startLevel, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (GameController::CurrentLevelNumber() > startLevel) return true;
            if (frame % 90 == 45)
                for (const auto& ref : Kestova::UIController::GetPage<Kestova::UIGame>()->partButtons)
                    if (Kestova::RoverPartButton* button = ref.Get(); button && button->object().activeInHierarchy())
                        if (auto* rect = dynamic_cast<engine::RectTransform*>(&button->transform())) {
                            engine::Rect2D r = rect->GetScreenRect();
                            Tap({r.x + r.width / 2, r.y + r.height / 2});
                        }
            Frames(1);
        }
        return GameController::CurrentLevelNumber() > startLevel;
    }
};

TEST_F(PlayLevels, every_level_is_finished_by_dragging_its_parts_on_and_pressing_play) {
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        Frames(60);  // the tray visuals fly in after 0.55 s
        ASSERT_EQ(LevelController::GetLevel(), GameController::LevelDatabase()->GetLevel(number));
        int coinsBefore = GameController::Coins();
        BuildTheVehicle();
        ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton")) << "every point is occupied: PLAY shows";
        Frames(2);
        ASSERT_TRUE(LevelController::Rover()->IsRunning());
        EXPECT_TRUE(DriveToTheFinish(number, 45.0f)) << "the finish is reached";
        EXPECT_EQ(store.GetSaveObject<Kestova::SimpleIntSave>("level_number")->Value(), number + 1);
        EXPECT_GE(GameController::Coins(), coinsBefore) << "coins are kept";
        // The complete screen opens, counts its reward up and offers to go on.
        Frames(360);
        ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIComplete>());
        ASSERT_TRUE(TapUi("MainCanvas/UIComplete/SafeArea/NoThanksButton"));
        Frames(90);
        if (number < levels) {
            ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
        }
    }
}

TEST_F(PlayLevels, retry_during_a_drive_takes_the_attempts_coins_back) {
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Frames(60);
    int coinsBefore = GameController::Coins();
    BuildTheVehicle();
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    for (int i = 0; i < 600 && GameController::Coins() <= coinsBefore; ++i) Frames(1);
    ASSERT_GT(GameController::Coins(), coinsBefore) << "the drive picked up coins";
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/ReplayButton"));
    Frames(30);
    EXPECT_EQ(GameController::Coins(), coinsBefore);
    EXPECT_EQ(GameController::CurrentLevelNumber(), 1);
    EXPECT_FALSE(LevelController::Rover()->Rigidbody()->simulated()) << "back in the build phase";
    EXPECT_TRUE(LevelController::Rover()->Parts().empty()) << "the parts went back to the tray";
}

}  // namespace
