// Each mount point draws two things, a flat ring in front of the body and a
// disc marker nearer the camera; a player reads them as one target only when
// they sit on the same spot. Projected to the screen from the build phase's
// camera, for every body (level 1 has the car, level 3 the truck) and every
// one of its points, the two centres coincide.
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/level_controller.h"
#include "game/vehicle/body_part_behavior.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"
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

}  // namespace
