// Each mount point draws two things, a flat ring in front of the body and a
// disc marker nearer the camera; a player reads them as one target only when
// they sit on the same spot. Projected to the screen from the build phase's
// camera, for every body (level 1 has the car, level 3 the truck) and every
// one of its points, the two centres coincide. And a part held over a point
// that takes it shows that point's tick on top of the part, not under it.
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/level_controller.h"
#include "game/vehicle/body_part_behavior.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/world/camera_controller.h"
#include "scenario/game_scene_fixture.h"

namespace {

// Half a pixel of rounding either way, at 1080x1920.
constexpr float kTolerancePixels = 1.0f;

class MountMarkers : public scenario::GameScene, public testing::WithParamInterface<int> {};

TEST_P(MountMarkers, every_marker_lies_on_its_ring_as_the_player_sees_them) {
    LoadGame(GetParam());
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    Kestova::BodyPartBehavior* body = Kestova::LevelController::Rover()->Body();
    ASSERT_NE(body, nullptr);
    ASSERT_FALSE(body->SnapPoints().empty());
    for (const auto& ref : body->SnapPoints()) {
        Kestova::SnapPoint* point = ref.Get();
        ASSERT_NE(point, nullptr);
        SCOPED_TRACE(point->object().name());
        engine::SpriteRenderer* ring = point->sprite.Get();
        engine::MeshRenderer* marker = point->rendererRef.Get();
        ASSERT_TRUE(ring && marker);
        const glm::vec2 ringAt = OnScreen(ring->transform().position());
        const glm::vec2 markerAt = OnScreen(marker->transform().position());
        EXPECT_LE(glm::distance(ringAt, markerAt), kTolerancePixels)
            << "ring (" << ringAt.x << ", " << ringAt.y << "), marker (" << markerAt.x << ", " << markerAt.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, MountMarkers, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "car_on_level_1" : "truck_on_level_3");
                         });

class HeldPart : public scenario::GameScene {};

TEST_F(HeldPart, a_point_that_takes_the_held_part_shows_its_tick_over_the_part_until_the_part_moves_off) {
    LoadGame(1);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    Kestova::RoverBehavior* rover = Kestova::LevelController::Rover();
    Kestova::SnapPoint* point = rover->AvailableSnapPoints()[0].Get();
    engine::SceneObject* visual = Kestova::LevelController::SlotsController()->PartVisuals()[0].Get();
    ASSERT_TRUE(point && visual);
    engine::SceneObject* tick = point->tick.Get();
    ASSERT_NE(tick, nullptr) << "every mount point of the bodies has a tick";
    EXPECT_FALSE(tick->activeInHierarchy()) << "no tick while nothing is held";

    const glm::vec2 from = OnScreen(visual->transform().position());
    const glm::vec2 to = OnScreen(point->transform().position());
    Send(engine::PointerPhase::Down, from);
    for (int i = 1; i <= 12; ++i) {
        Send(engine::PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / 12.0f));
        Frames(1);
    }
    for (int i = 0; i < 10; ++i) {  // the held part closes in on the finger
        Send(engine::PointerPhase::Drag, to);
        Frames(1);
    }
    ASSERT_FALSE(point->isRed()) << "the point is highlighted";
    EXPECT_TRUE(tick->activeInHierarchy());
    const glm::vec3 eye = Kestova::CameraController::MainCamera()->transform().position();
    EXPECT_LT(glm::distance(tick->transform().position(), eye), glm::distance(visual->transform().position(), eye) - 0.3f)
        << "nearer the camera than the held part, by more than the part is thick";
    EXPECT_LE(glm::distance(OnScreen(tick->transform().position()), OnScreen(point->sprite.Get()->transform().position())),
              kTolerancePixels);

    Send(engine::PointerPhase::Drag, to + glm::vec2(0.0f, -500.0f));
    Frames(2);
    EXPECT_FALSE(tick->activeInHierarchy()) << "moved off: the point is only free again";
    Send(engine::PointerPhase::Up, to + glm::vec2(0.0f, -500.0f));
    Seconds(0.6f);
    EXPECT_FALSE(tick->activeInHierarchy());
}

}  // namespace
