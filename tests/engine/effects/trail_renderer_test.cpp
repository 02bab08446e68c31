#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/effects/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

constexpr float kFrame = 0.05f;

// A trail on an object that the test moves along +x, one step per frame.
class Trail : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        trail = world.CreateObject("Booster")->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    void Move(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            trail->transform().Translate({step, 0, 0});
            world.Tick(kFrame);
        }
    }

    World world;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trail, AddsAPointOnceTheObjectIsMinVertexDistanceFromTheLast) {
    struct Case {
        float step;
        int frames;
        int points;
    };
    // The first frame records where the object is; the rest by distance.
    for (const Case& c : {Case{0.04f, 7, 3}, Case{0.15f, 4, 4}, Case{0.0f, 5, 1}}) {
        trail->Clear();
        Move(c.frames, c.step);
        EXPECT_EQ(trail->pointCount(), c.points) << "step " << c.step;
    }
    const auto& points = trail->points();
    EXPECT_EQ(points.back().position, trail->transform().position());
}

TEST_F(Trail, WhenNotEmittingItAddsNothingAndOldPointsAgeOut) {
    Move(4, 0.2f);
    ASSERT_EQ(trail->pointCount(), 4);
    trail->emitting = false;
    Move(4, 0.2f);  // 0.2 s later: the first point is 0.35 s old, still within the 0.5 s
    EXPECT_EQ(trail->pointCount(), 4);
    Move(3, 0.2f);  // the oldest point is now 0.5 s old
    EXPECT_EQ(trail->pointCount(), 3);
    Move(4, 0.2f);
    EXPECT_EQ(trail->pointCount(), 0);

    trail->emitting = true;
    Move(2, 0.2f);
    EXPECT_EQ(trail->pointCount(), 2);
    trail->object().SetActive(false);  // a pooled booster comes back without its old trail
    trail->object().SetActive(true);
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(Trail, DrawsOneCameraFacingRibbonThatNarrowsWithAge) {
    SceneObject* c = world.CreateObject("Camera");
    c->transform().SetPosition({0, 0, -10});
    c->AddComponent<Camera>();
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    Move(5, 0.2f);  // points at x = 0.2 .. 1.0; the object at the last one
    RenderFrame frame;
    world.GetOrAddSystem<RenderSystem>().BuildFrame(frame);
    ASSERT_EQ(frame.items.size(), 1u);
    const DrawItem& item = frame.items[0];
    EXPECT_EQ(item.owner, trail);
    EXPECT_TRUE(item.transparent);
    const Mesh& mesh = *item.mesh;
    ASSERT_EQ(mesh.vertices.size(), 10u);  // two per point
    EXPECT_EQ(mesh.triangles.size(), 4u * 6u);
    // Across the ribbon is up/down the screen for a trail along x seen from -z.
    glm::vec3 headAcross = mesh.vertices[9] - mesh.vertices[8];
    glm::vec3 tailAcross = mesh.vertices[1] - mesh.vertices[0];
    EXPECT_NEAR(std::abs(headAcross.y), 0.4f, 1e-4f);
    EXPECT_NEAR(headAcross.x, 0.0f, 1e-5f);
    EXPECT_NEAR(headAcross.z, 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(tailAcross.y), 0.4f * (1.0f - 0.2f / 0.5f), 1e-3f);  // 0.2 s old of 0.5
}

}  // namespace
