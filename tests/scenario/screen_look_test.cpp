// The look of the game screens in the real game scene, where layout carries
// behaviour: the tray's slots and the part buttons sit centred as a group
// (and the tray's visuals float over the slots where they now are), the
// tray's backing goes with the tray, the complete screen names the level just
// finished, and a jolt shakes the camera and flashes without moving where the
// camera ends up.
#include "scenario/game_scene_fixture.h"

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/screen_jolt.h"

namespace {

using Kestova::LevelController;
using Kestova::ScreenJolt;

class ScreenLook : public scenario::GameScene {
protected:
    void Start(int level) {
        LoadGame(level);
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Seconds(1.2f);  // the menu leaves, the tray's visuals appear
    }
    glm::vec2 At(const std::string& path) {
        glm::vec2 c{-1.0f};
        EXPECT_TRUE(Locate(path, c)) << path << " is on screen";
        return c;
    }
    bool Active(const std::string& path) {
        engine::SceneObject* o = world.Find(path);
        return o && o->activeInHierarchy();
    }
};

constexpr const char* kPanel = "MainCanvas/UIGame/PartsTray/Panel/";

TEST_F(ScreenLook, two_tray_slots_sit_in_the_middle_with_their_visuals_over_them_and_the_backing_goes_at_launch) {
    Start(1);  // two wheels
    const glm::vec2 a = At(std::string(kPanel) + "Slot0"), b = At(std::string(kPanel) + "Slot1");
    EXPECT_FALSE(Active(std::string(kPanel) + "Slot2"));
    EXPECT_NEAR((a.x + b.x) * 0.5f, 540.0f, 1.0f) << "centred on the 1080-pixel screen";
    EXPECT_LT(a.x, b.x) << "slot order kept";
    // Each visual floats over its own slot, where the slot is now.
    const glm::vec2 visual = OnScreen(world.Find("Rover Part 1 visuals e0")->transform().position());
    EXPECT_NEAR(visual.x, a.x, 25.0f);
    EXPECT_TRUE(Active(std::string(kPanel) + "Backing"));
    const glm::vec2 back = At(std::string(kPanel) + "Backing");
    EXPECT_NEAR(back.x, 540.0f, 1.0f) << "the backing spans the row";

    BuildByDragging();
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    Frames(2);
    EXPECT_FALSE(Active(std::string(kPanel) + "Backing")) << "no backing without a tray";
}

TEST_F(ScreenLook, the_part_buttons_of_a_drive_are_centred_as_a_group) {
    Start(3);  // spiked wheels and a fan: two buttons
    BuildByDragging();
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    Seconds(0.8f);  // the panel slides up
    const std::string row = "MainCanvas/UIGame/SafeArea/PartButtons/";
    ASSERT_TRUE(Active(row + "PartButton1"));
    EXPECT_FALSE(Active(row + "PartButton2"));
    const glm::vec2 a = At(row + "PartButton0"), b = At(row + "PartButton1");
    EXPECT_NEAR((a.x + b.x) * 0.5f, 540.0f, 1.0f);
    EXPECT_GT(b.x - a.x, 200.0f) << "side by side, not on top of each other";
}

TEST_F(ScreenLook, the_complete_screen_names_the_level_just_finished) {
    Start(4);
    LevelController::LaunchVehicle();
    Seconds(0.2f);
    Kestova::RoverBehavior* rover = LevelController::Rover();
    rover->transform().SetPosition(LevelController::Finish()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Seconds(1.0f);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIComplete>());
    engine::SceneObject* label = world.Find("MainCanvas/UIComplete/SafeArea/LevelCompleteLabel/LevelNumber");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "LEVEL 4") << "not the saved number, already 5";
}

struct JoltCase {
    const char* name;
    bool resetMidway;  // the level is reset (MENU, RETRY) while the camera shakes
};

class Jolt : public ScreenLook, public ::testing::WithParamInterface<JoltCase> {};

TEST_P(Jolt, shakes_and_flashes_then_leaves_the_camera_where_it_belongs) {
    Start(1);
    engine::Transform* camera = Kestova::CameraController::Transform();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(ScreenJolt::Instance(), nullptr) << "the scene has a jolt";
    const glm::vec3 rest = camera->position();
    engine::Image* flash = ScreenJolt::Instance()->flash.Get();
    ASSERT_NE(flash, nullptr);

    ScreenJolt::Play(ScreenJolt::kExplosion);
    float travel = 0.0f, brightest = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        travel = std::max(travel, glm::length(camera->position() - rest));
        brightest = std::max(brightest, flash->color.a);
    }
    EXPECT_GT(travel, 0.1f) << "a shake a player sees";
    EXPECT_LT(travel, 0.5f) << "and not one that loses the vehicle";
    EXPECT_GT(brightest, 0.3f);
    if (GetParam().resetMidway) Kestova::GameController::ResetLevel();
    Seconds(0.6f);
    EXPECT_LT(glm::length(camera->position() - rest), 1e-4f) << "back on the start pose";
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Camera, Jolt,
                         ::testing::Values(JoltCase{"standing_camera", false}, JoltCase{"reset_while_shaking", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
