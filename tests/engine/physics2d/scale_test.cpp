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
    wheel->transform().SetLocalScale(glm::vec3(0.0f));
    engine::LogCapture log;
    auto* circle = Circle(wheel, 0.4f);
    world.Tick(0.02f);
    EXPECT_FALSE(circle->hasShape()) << "nothing to build at scale 0";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "a part popping in is not an authoring error";

    wheel->transform().SetLocalScale(glm::vec3(1.0f));
    for (int i = 0; i < 150; ++i) world.Tick(0.02f);
    EXPECT_TRUE(circle->hasShape());
    EXPECT_NEAR(XY(wheel).y, 0.4f, 0.05f) << "rests on the floor with its full radius";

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
    EXPECT_EQ(box->attachedRigidbody(), body) << "a pooled part put on the vehicle is part of its body";
    body->SetVelocity({3, 0});
    world.Tick(0.02f);
    EXPECT_NEAR(XY(hull).x, XY(car).x, 1e-4f) << "it moves with the body instead of staying a wall";

    hull->transform().SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace
