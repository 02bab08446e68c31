// The toy room seen through the main camera of the real game scene: the
// authored camera poses frame the start of a level and, at any point of any
// level, look at the room only (never past its floor or walls into the clear
// colour); the walls carry the material the skins swap; every prop kind has
// something to show.
#include "scenario/game_scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/world/camera_aspect_setuper.h"
#include "game/world/camera_controller.h"

namespace {

using Settings = Kestova::Rolvane::CameraAspectSetuper::AspectRatioSettings;

struct Box {
    glm::vec3 min{0.0f}, max{0.0f};
};

// Slab test; true when the ray meets the box in front of its origin.
bool Hits(const engine::Ray& ray, const Box& box) {
    float nearT = 0.0f, farT = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        float d = ray.direction[axis], o = ray.origin[axis];
        if (std::abs(d) < 1e-8f) {
            if (o < box.min[axis] || o > box.max[axis]) return false;
            continue;
        }
        float t0 = (box.min[axis] - o) / d, t1 = (box.max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        nearT = std::max(nearT, t0);
        farT = std::min(farT, t1);
        if (nearT > farT) return false;
    }
    return true;
}

Box WorldBounds(const engine::MeshRenderer& renderer) {
    glm::vec3 lo, hi;
    Box out{glm::vec3(1e9f), glm::vec3(-1e9f)};
    if (!renderer.LocalBounds(lo, hi)) return {};
    const glm::mat4 m = renderer.transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        out.min = glm::min(out.min, p - glm::vec3(1e-3f));
        out.max = glm::max(out.max, p + glm::vec3(1e-3f));
    }
    return out;
}

struct Screen {
    const char* label;
    glm::ivec2 pixels;
};
// The three authored shapes: 9:16 phones, 3:4 tablets, tall phones.
const Screen kScreens[] = {{"phone", {1080, 1920}}, {"tablet", {1536, 2048}}, {"tall phone", {864, 1920}}};

class RoomView : public scenario::GameScene {
protected:
    engine::Camera* camera = nullptr;

    void TearDown() override {
        GameScene::TearDown();
        engine::Camera::SetScreenSize({1080, 1920});
    }

    void Load(glm::ivec2 screen) {
        engine::Camera::SetScreenSize(screen);
        engine::LogCapture log;
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the game scene with the room loads cleanly";
        world.Tick(1.0f / 60.0f);  // first frame: the camera controller takes the screen's settings
        camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera, Kestova::CameraController::MainCamera()) << "the main camera is the controlled one";
    }

    std::vector<Box> RoomBounds() {
        std::vector<Box> boxes;
        engine::SceneObject* room = world.Find("Room");
        if (!room) return boxes;
        for (auto* r : room->GetComponentsInChildren<engine::MeshRenderer>()) boxes.push_back(WorldBounds(*r));
        return boxes;
    }

    void Pose(const glm::vec3& position, const glm::vec3& euler) {
        camera->transform().SetPosition(position);
        camera->transform().SetEulerAngles(euler);
    }

    // Viewport points (x, y in 0..1) on a 5 x 5 grid, corners included, whose ray misses every room part.
    std::vector<glm::vec2> OpenSky(const std::vector<Box>& room) {
        std::vector<glm::vec2> misses;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                glm::vec2 v(i / 4.0f, j / 4.0f);
                engine::Ray ray = camera->ViewportPointToRay(v);
                if (std::none_of(room.begin(), room.end(), [&](const Box& b) { return Hits(ray, b); }))
                    misses.push_back(v);
            }
        return misses;
    }
};

// The build phase shows the vehicle large (its mount points are drop targets)
// with the strip under it; the strip's start may lie off screen to the left.
TEST_F(RoomView, the_start_pose_frames_the_vehicle_large_over_its_strip_on_every_screen_shape) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        Load(screen.pixels);
        Kestova::CameraController::ResetLevel();
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
        const float length = camera->WorldToViewportPoint({0.85f, 0.7f, 0}).x -
                             camera->WorldToViewportPoint({-0.85f, 0.7f, 0}).x;
        EXPECT_GT(length, 0.2f) << "the vehicle's body across the screen";
        struct Spot {
            const char* what;
            glm::vec3 world;
        };
        for (const Spot& spot : {Spot{"vehicle start", {0, 1, 0}}, Spot{"strip behind", {-2.5f, 0, 0}},
                                 Spot{"strip ahead", {2.5f, 0, 0}}, Spot{"strip near edge", {0, 0, -1.2f}}}) {
            glm::vec3 v = camera->WorldToViewportPoint(spot.world);
            EXPECT_GT(v.x, 0.03f) << spot.what;
            EXPECT_LT(v.x, 0.97f) << spot.what;
            EXPECT_GT(v.y, 0.25f) << spot.what << ": clear of the parts tray at the bottom";
            EXPECT_LT(v.y, 0.75f) << spot.what;
            EXPECT_GT(v.z, camera->nearClip + 5.0f) << spot.what << ": well beyond the near plane";
        }
        world.BeginSceneLoad();
    }
}

// While driving, the vehicle is large and the track ahead is in view, above
// the part buttons at the bottom (13.5 % of a phone's height, 18 % of a
// tablet's) and below the level caption and coins at the top.
TEST_F(RoomView, the_follow_offset_fills_the_view_with_the_vehicle_and_the_track_ahead) {
    struct Framing {
        Screen screen;
        float minLength;  // the body's length, fraction of the width (about 0.13 at speed before)
        float buttons;    // top of the part buttons, fraction of the height from the bottom
    };
    for (const Framing& f : {Framing{kScreens[0], 0.2f, 0.135f}, Framing{kScreens[1], 0.17f, 0.18f},
                             Framing{kScreens[2], 0.2f, 0.135f}}) {
        SCOPED_TRACE(f.screen.label);
        Load(f.screen.pixels);
        const Settings& s = Kestova::CameraController::AspectSettings();
        for (float multiplier : {1.0f, 1.1f}) {  // at rest and at full speed
            Kestova::CameraController::SetOffset(multiplier);
            Pose(s.targetOffset * multiplier, s.targetRotationOffset);  // the vehicle at the origin
            const glm::vec3 rear = camera->WorldToViewportPoint({-0.85f, 0.7f, 0});
            const glm::vec3 front = camera->WorldToViewportPoint({0.85f, 0.7f, 0});
            EXPECT_GT(front.x - rear.x, f.minLength) << "offset x" << multiplier;
            EXPECT_LT(front.x - rear.x, 0.4f) << "room left to see where it goes";
            EXPECT_LT(rear.x, 0.3f) << "the vehicle on the left, the track ahead on the right";
            EXPECT_GT(rear.x, 0.05f);
            const glm::vec3 ahead = camera->WorldToViewportPoint({4.0f, 0, 0});
            EXPECT_LT(ahead.x, 0.95f) << "four units of track ahead in view";
            const glm::vec3 down = camera->WorldToViewportPoint({5.0f, -2.0f, 0});
            EXPECT_GT(down.y, f.buttons + 0.02f) << "a slope down ahead stays clear of the part buttons";
            const glm::vec3 air = camera->WorldToViewportPoint({0, 3.0f, 0});
            EXPECT_LT(air.y, 0.85f) << "the vehicle in the air stays under the caption";
        }
        Kestova::CameraController::SetOffset(1.0f);
        world.BeginSceneLoad();
    }
}

TEST_F(RoomView, along_every_level_the_camera_sees_only_the_room) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        Load(screen.pixels);
        const std::vector<Box> room = RoomBounds();
        ASSERT_FALSE(room.empty());
        const Settings& s = Kestova::CameraController::AspectSettings();

        Pose(s.startPosition, s.startRotation);
        EXPECT_TRUE(OpenSky(room).empty()) << "start pose";

        const Kestova::LevelDatabase* database = Kestova::GameController::LevelDatabase();
        ASSERT_NE(database, nullptr);
        for (int number = 1; number <= database->LevelsAmount(); ++number) {
            const Kestova::Level* level = database->GetLevel(number);
            float x0 = 1e9f, x1 = level->finishPosition.x + 4.0f, y0 = 1e9f, y1 = -1e9f;
            for (const auto& c : level->Cardboards())
                for (const auto& p : c.points) {
                    glm::vec3 w = c.position + p.position;
                    x0 = std::min(x0, w.x);
                    y0 = std::min(y0, w.y);
                    y1 = std::max(y1, w.y + 3.0f);  // the vehicle over a crest, or in the air after a ramp
                }
            // Speed pushes the camera back and widens the view; 1.5 is past anything the boosters reach.
            for (float multiplier : {1.0f, 1.5f}) {
                Kestova::CameraController::SetOffset(multiplier);
                for (float x = x0; x <= x1; x += 2.0f)
                    for (float y : {y0, y1}) {
                        Pose(glm::vec3(x, y, 0) + s.targetOffset * multiplier, s.targetRotationOffset);
                        std::vector<glm::vec2> misses = OpenSky(room);
                        EXPECT_TRUE(misses.empty()) << "level " << number << ", vehicle at " << x << ", " << y
                                                    << ", offset x" << multiplier << ": nothing at viewport "
                                                    << (misses.empty() ? 0 : misses[0].x) << ", "
                                                    << (misses.empty() ? 0 : misses[0].y);
                    }
            }
            Kestova::CameraController::SetOffset(1.0f);
        }
        world.BeginSceneLoad();
    }
}

TEST_F(RoomView, walls_carry_the_wall_material_and_every_prop_kind_has_a_look) {
    Load({1080, 1920});
    engine::SceneObject* room = world.Find("Room");
    ASSERT_NE(room, nullptr);
    int walls = 0;
    for (auto* r : room->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (r->object().name().rfind("Wall", 0) != 0) continue;
        ++walls;
        ASSERT_NE(r->sharedMaterial(), nullptr) << r->object().name();
        // A first run: the walls wear the default wall skin.
        EXPECT_EQ(r->sharedMaterial()->assetName(), "materials/walls/cream_diamonds") << r->object().name();
    }
    EXPECT_GE(walls, 3) << "a back wall and two side walls";

    const Kestova::LevelDatabase* database = Kestova::GameController::LevelDatabase();
    ASSERT_NE(database, nullptr);
    for (int i = 0; i < database->PropAmount(); ++i) {
        const Kestova::Prop* prop = database->GetProp(i);
        ASSERT_NE(prop->TemplateObject(), nullptr);
        EXPECT_FALSE(prop->TemplateObject()->GetComponentsInChildren<engine::MeshRenderer>(true).empty())
            << Kestova::ItemName(prop->Type()) << " shows nothing";
    }
}

}  // namespace
