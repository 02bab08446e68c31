// Motion in the real game scene as the picture shows it, at the frame rates
// players have with 50 Hz physics: the drawn vehicle, its parts and the camera
// advance evenly from frame to frame, so the vehicle holds still on screen
// instead of juddering. Without interpolation a 60 Hz picture stands still in
// one frame of six and jumps in the next; the plain rows show that the measure
// sees it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::LevelController;

struct RateCase {
    const char* name;
    int hertz;
    bool interpolated;  // as authored; false: switched off at run time
};

// The largest change of a per-frame advance from one frame to the next, as a
// share of the mean advance; angles in degrees are unwrapped first.
float Unevenness(const std::vector<float>& positions, bool angles = false) {
    std::vector<float> advances;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        float a = positions[i] - positions[i - 1];
        if (angles) a = std::remainder(a, 360.0f);
        advances.push_back(a);
    }
    float mean = 0.0f;
    for (float a : advances) mean += a;
    mean /= static_cast<float>(advances.size());
    float worst = 0.0f;
    for (std::size_t i = 1; i < advances.size(); ++i) worst = std::max(worst, std::abs(advances[i] - advances[i - 1]));
    return worst / std::abs(mean);
}

class SmoothMotion : public scenario::GameScene, public ::testing::WithParamInterface<RateCase> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        LoadGame(1);
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Frames(60);
        BuildByDragging();
        ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    }
};

TEST_P(SmoothMotion, the_drawn_vehicle_its_parts_and_the_camera_advance_evenly_every_frame) {
    const RateCase& c = GetParam();
    std::vector<engine::Rigidbody2D*> bodies = VehicleBodies();
    ASSERT_GE(bodies.size(), 3u) << "the body and two wheels";
    for (engine::Rigidbody2D* rb : bodies)
        ASSERT_EQ(rb->interpolation(), engine::RigidbodyInterpolation2D::Interpolate) << rb->object().Path();
    engine::Transform* camera = Kestova::CameraController::Transform();
    auto* cameraSmoothing = camera->object().GetComponent<engine::TransformInterpolator>();
    ASSERT_NE(cameraSmoothing, nullptr) << "the camera draws its pose between steps";
    if (!c.interpolated) SwitchOffInterpolation();
    const float frame = 1.0f / static_cast<float>(c.hertz);
    // Past the launch and the camera's turn towards its follow offset (1 s), on level 1's long flat run.
    for (int i = 0; i < c.hertz * 3 / 2; ++i) pause.Frame(world, frame);
    std::vector<std::vector<float>> drawnX(bodies.size()), drawnAngle(bodies.size());
    std::vector<float> cameraX, screenX;
    for (int i = 0; i < c.hertz / 2; ++i) {
        pause.Frame(world, frame);
        world.BeginDraw();
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            drawnX[b].push_back(bodies[b]->transform().position().x);
            drawnAngle[b].push_back(bodies[b]->transform().eulerAngles().z);
        }
        cameraX.push_back(camera->position().x);
        screenX.push_back(OnScreen(bodies[0]->transform().position()).x);
        world.EndDraw();
    }
    ASSERT_TRUE(LevelController::Rover()->IsRunning()) << "still driving";
    // Level 1's run is nearly level: speed changes little within a frame or two, a missed step stands out.
    // The wheels (children of the vehicle's body) roll: their turn must be as even as their travel.
    std::vector<std::pair<std::string, float>> measures{{"camera travel", Unevenness(cameraX)}};
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        measures.emplace_back(bodies[b]->object().Path() + " travel", Unevenness(drawnX[b]));
        if (b > 0) measures.emplace_back(bodies[b]->object().Path() + " turn", Unevenness(drawnAngle[b], true));
    }
    for (const auto& [what, u] : measures) {
        if (c.interpolated)
            EXPECT_LT(u, 0.3f) << what;
        else
            EXPECT_GT(u, 0.9f) << what << ": a frame without a step stands still, the next jumps";
    }
    // On screen the vehicle keeps its place to within a pixel or two from frame to frame.
    float jitter = 0.0f;
    for (std::size_t i = 1; i < screenX.size(); ++i) jitter = std::max(jitter, std::abs(screenX[i] - screenX[i - 1]));
    if (c.interpolated) {
        EXPECT_LT(jitter, 3.0f) << "pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SmoothMotion,
                         ::testing::Values(RateCase{"At60Hz", 60, true}, RateCase{"At120Hz", 120, true},
                                           RateCase{"At144Hz", 144, true}, RateCase{"Plain60Hz", 60, false},
                                           RateCase{"Plain144Hz", 144, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
