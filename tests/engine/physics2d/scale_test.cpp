/*
 * Checks that 2D colliders keep up with transforms changed by code. The tests rescale a wheel on a
 * body, move a collider under a body and out again, and write to a static wall or its ancestors.
 * Results are read from resting heights, the attached body or overlap queries, mostly after
 * ticking the world so that the change can reach physics.
 */
#include "physics2d_scene.h"

#include "engine/core/log.h"

namespace {

using namespace physics2d_test;

class Scaling : public Scene2D {};

TEST_F(Scaling, a_collider_grown_from_scale_zero_gets_its_shape_and_lands) {
    SceneObject* floor = Object("Floor", {0, -0.5f});
    Box(floor, {20, 1});
    SceneObject* wheel = Object("Wheel", {0, 2});
    Body(wheel);
    // The scale is zero before the collider is added, so the first build already has no extent to
    // work with.
    wheel->transform().SetLocalScale(glm::vec3(0.0f));
    engine::LogCapture log;
    auto* circle = Circle(wheel, 0.4f);
    world.Tick(0.02f);
    EXPECT_FALSE(circle->hasShape()) << "nothing to build at scale 0";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "a part popping in is not an authoring error";

    wheel->transform().SetLocalScale(glm::vec3(1.0f));
    // The floor is 1 high and centred at y = -0.5, so its top is y = 0 and the wheel's centre
    // rests at its radius, 0.4.
    for (int i = 0; i < 150; ++i) world.Tick(0.02f);
    EXPECT_TRUE(circle->hasShape());
    EXPECT_NEAR(XY(wheel).y, 0.4f, 0.05f) << "rests on the floor with its full radius";

    // Doubling the scale makes the radius 0.8; a shape left at the old size would still rest at
    // 0.4.
    wheel->transform().SetLocalScale(glm::vec3(2.0f));
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    EXPECT_NEAR(XY(wheel).y, 0.8f, 0.05f) << "a later scale change rebuilds the shape";
}

}  // namespace

namespace {

using namespace physics2d_test;

class Reparenting : public Scene2D {};

TEST_F(Reparenting, a_collider_moved_under_a_body_joins_it_and_leaves_it_again) {
    SceneObject* car = Object("Car", {0, 5});
    Rigidbody2D* body = Body(car);
    body->SetGravityScale(0.0f);
    SceneObject* hull = Object("Hull", {10, 0});
    BoxCollider2D* box = Box(hull, {2, 1});
    world.Tick(0.02f);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static ground at first";

    hull->transform().SetParent(&car->transform(), false);
    hull->transform().SetLocalPosition({0, 0, 0});
    // Checked before the next tick: the new attachment must be visible as soon as the parent
    // changes.
    EXPECT_EQ(box->attachedRigidbody(), body) << "a pooled part put on the vehicle is part of its body";
    body->SetVelocity({3, 0});
    world.Tick(0.02f);
    // One tick at 3 units per second moves the car 0.06, far beyond the tolerance, so a hull left
    // behind would fail here.
    EXPECT_NEAR(XY(hull).x, XY(car).x, 1e-4f) << "it moves with the body instead of staying a wall";

    hull->transform().SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace

namespace {

using namespace physics2d_test;

// Steps skip static colliders whose transforms nobody wrote; a write to the
// collider's object or to any ancestor, of any kind, must still reach the shape.
struct AncestorWrite {
    const char* name;
    void (*write)(engine::Transform& grand, engine::Transform& parent, engine::Transform& wall,
                  engine::Transform& other);
    glm::vec2 probe;  // inside the 1 x 1 wall (2 x 2 when scaled) only after the write
};

class StaticFollows : public Scene2D, public ::testing::WithParamInterface<AncestorWrite> {};

TEST_P(StaticFollows, a_static_collider_follows_every_write_to_its_object_or_its_ancestors) {
    SceneObject* grand = Object("Grand", {0, 0});
    SceneObject* parent = Object("Parent", {0, 0}, 0.0f, &grand->transform());
    SceneObject* wall = Object("Wall", {5, 0}, 0.0f, &parent->transform());
    SceneObject* other = Object("Other", {0, -4});
    BoxCollider2D* box = Box(wall, {1, 1});
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);  // several steps that found nothing to read
    // The probe must start out empty, otherwise a hit after the write would prove nothing.
    ASSERT_EQ(engine::Physics2D::OverlapCircle(GetParam().probe, 0.05f), nullptr);
    GetParam().write(grand->transform(), parent->transform(), wall->transform(), other->transform());
    world.Tick(0.02f);
    EXPECT_EQ(engine::Physics2D::OverlapCircle(GetParam().probe, 0.05f), box);
}

// The wall starts at (5, 0), so turning the parent by 90 degrees takes it to (0, 5). Doubling the
// parent's scale puts its centre at x = 10 and its side at 11; the probe at 10.8 also catches a
// size left unscaled, which would end at 10.5. Under the other parent at (0, -4) it keeps its
// local position and lands at (5, -4).
INSTANTIATE_TEST_SUITE_P(
    Writes, StaticFollows,
    ::testing::Values(
        AncestorWrite{"own_local_position", [](auto&, auto&, auto& w, auto&) { w.SetLocalPosition({5, 3, 0}); },
                      {5, 3}},
        AncestorWrite{"parent_world_position", [](auto&, auto& p, auto&, auto&) { p.SetPosition({0, 3, 0}); },
                      {5, 3}},
        AncestorWrite{"grandparent_local_position",
                      [](auto& g, auto&, auto&, auto&) { g.SetLocalPosition({-2, 0, 0}); }, {3, 0}},
        AncestorWrite{"parent_turned", [](auto&, auto& p, auto&, auto&) { p.SetLocalEulerAngles({0, 0, 90}); },
                      {0, 5}},
        AncestorWrite{"parent_scaled", [](auto&, auto& p, auto&, auto&) { p.SetLocalScale({2, 2, 1}); },
                      {10.8f, 0}},
        AncestorWrite{"parent_pose_restored",
                      [](auto&, auto& p, auto&, auto&) { p.RestoreLocalPose({1, 1, 0}, {1, 0, 0, 0}); }, {6, 1}},
        AncestorWrite{"moved_under_another_parent",
                      [](auto&, auto&, auto& w, auto& o) { w.SetParent(&o, false); }, {5, -4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
