// Polygon outlines: concave static ground as a chain loop, fast bodies and a
// sprung vehicle that must never sink through it, and how outlines are built
// for moving bodies.
#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

using Outlines = Scene2D;

// A U-shaped valley: floor at y = 0 between x = -2 and 2, walls up to y = 4.
std::vector<glm::vec2> Valley() {
    return {{-6, -2}, {6, -2}, {6, 4}, {2, 4}, {2, 0}, {-2, 0}, {-2, 4}, {-6, 4}};
}

TEST_F(Outlines, a_concave_valley_holds_a_box_and_a_circle_dropped_into_it) {
    SceneObject* ground = Object("Valley", {0.0f, 0.0f});
    auto* valley = Polygon(ground, Valley());
    ASSERT_TRUE(valley->isEdgeLoop());

    SceneObject* box = FallingBox("Box", {-1.0f, 3.0f});
    SceneObject* ball = FallingCircle("Ball", {1.2f, 8.0f}, 0.4f);
    box->GetComponent<Rigidbody2D>()->SetVelocity({6.0f, 0.0f});  // hits the right wall
    Step(250);
    for (SceneObject* o : {box, ball}) {
        SCOPED_TRACE(o->name());
        EXPECT_GT(XY(o).x, -2.0f);
        EXPECT_LT(XY(o).x, 2.0f);
        EXPECT_GT(XY(o).y, 0.3f);
        EXPECT_LT(XY(o).y, 2.0f);  // on the floor, or the ball on the box
    }
}

// Rolling hills, the top of a closed outline that reaches 30 m below.
constexpr float kLeft = -20.0f, kRight = 140.0f;
float Surface(float x) { return 3.0f * std::sin(x * 0.12f) + 1.2f * std::sin(x * 0.41f + 1.0f); }

std::vector<glm::vec2> Hills() {
    std::vector<glm::vec2> points{{kLeft, -30.0f}, {kRight, -30.0f}};
    for (float x = kRight; x >= kLeft - 1e-3f; x -= 0.5f) points.push_back({x, Surface(x)});
    return points;
}

// Height of the outline's top edge (straight between its corners) at x.
float OutlineHeight(float x) {
    float x0 = std::floor(x / 0.5f) * 0.5f;
    float t = (x - x0) / 0.5f;
    return Surface(x0) * (1.0f - t) + Surface(x0 + 0.5f) * t;
}

struct Launch {
    const char* name;
    glm::vec2 start;
    glm::vec2 velocity;  // m/s
    bool vehicle;        // a sprung vehicle instead of a lone box
    float size = 1.0f;   // the box's edge, metres
    friend void PrintTo(const Launch& l, std::ostream* os) { *os << l.name; }
};

class PassThrough : public Scene2D, public ::testing::WithParamInterface<Launch> {
protected:
    // Chassis 2 m x 0.5 m with two 0.35 m wheels on 20 Hz, 0.7 damping springs.
    std::vector<SceneObject*> Vehicle(glm::vec2 at) {
        SceneObject* root = Object("Vehicle", at);
        SceneObject* chassis = Object("Chassis", at, 0.0f, &root->transform());
        auto* body = Body(chassis, BodyType2D::Dynamic, 2.0f);
        Box(chassis, {2.0f, 0.5f});
        std::vector<SceneObject*> parts{chassis};
        for (float side : {-0.7f, 0.7f}) {
            glm::vec2 mount{side, -0.45f};
            SceneObject* wheel = Object(side < 0 ? "RearWheel" : "FrontWheel", at + mount, 0.0f, &root->transform());
            Body(wheel, BodyType2D::Dynamic, 0.3f);
            Circle(wheel, 0.35f);
            auto* joint = wheel->AddComponent<WheelJoint2D>();
            joint->SetConnectedAnchor(mount);
            joint->SetSuspension({0.7f, 20.0f, 90.0f});
            joint->SetConnectedBody(body);
            EXPECT_TRUE(joint->isConnected());
            parts.push_back(wheel);
        }
        return parts;
    }
};

TEST_P(PassThrough, bodies_launched_at_up_to_30_metres_per_second_never_end_up_below_the_surface) {
    const Launch& launch = GetParam();
    Polygon(Object("Hills", {0.0f, 0.0f}), Hills());
    std::vector<SceneObject*> parts;
    if (launch.vehicle) parts = Vehicle(launch.start);
    else parts = {FallingBox("Box", launch.start, {launch.size, launch.size})};
    for (SceneObject* part : parts) part->GetComponent<Rigidbody2D>()->SetVelocity(launch.velocity);

    for (int step = 0; step < 200; ++step) {  // four seconds
        Step(1);
        for (SceneObject* part : parts) {
            glm::vec2 p = XY(part);
            ASSERT_GT(p.y, OutlineHeight(p.x)) << part->name() << " below the surface at step " << step << ", x "
                                               << p.x;
        }
    }
    // Still on the hills, not fallen off an end.
    for (SceneObject* part : parts) EXPECT_LT(XY(part).x, kRight);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, PassThrough,
    ::testing::Values(Launch{"box_straight_down", {10.0f, 12.0f}, {0.0f, -30.0f}, false},
                      Launch{"box_steep_dive", {0.0f, 10.0f}, {12.0f, -27.0f}, false},
                      Launch{"box_skimming_along", {0.0f, 6.0f}, {30.0f, -2.0f}, false},
                      // Smaller than a step's travel: only continuous collision stops these.
                      Launch{"pebble_straight_down", {10.0f, 12.0f}, {0.0f, -30.0f}, false, 0.2f},
                      Launch{"pebble_skimming_along", {0.0f, 6.0f}, {30.0f, -3.0f}, false, 0.2f},
                      Launch{"vehicle_dropped_hard", {20.0f, 14.0f}, {5.0f, -30.0f}, true},
                      Launch{"vehicle_diving_forward", {0.0f, 10.0f}, {25.0f, -16.0f}, true},
                      Launch{"vehicle_racing_along", {0.0f, 6.0f}, {30.0f, 0.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct Build {
    const char* name;
    std::vector<glm::vec2> points;
    BodyType2D body;
    int shapes;  // 0: refused
    bool edgeLoop;
    friend void PrintTo(const Build& b, std::ostream* os) { *os << b.name; }
};

class PolygonBuilds : public Scene2D, public ::testing::WithParamInterface<Build> {};

TEST_P(PolygonBuilds, choose_polygon_chain_or_convex_pieces) {
    const Build& c = GetParam();
    SceneObject* o = Object("Shape", {0.0f, 0.0f});
    Body(o, c.body);
    engine::LogCapture log;
    auto* polygon = Polygon(o, c.points);
    EXPECT_EQ(polygon->shapeCount(), c.shapes);
    EXPECT_EQ(polygon->isEdgeLoop(), c.edgeLoop);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.shapes == 0 ? 1u : 0u);
    if (c.shapes == 0) {
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[Physics2D] PolygonCollider2D on 'Shape'"));
    }
}

const std::vector<glm::vec2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

INSTANTIATE_TEST_SUITE_P(
    Table, PolygonBuilds,
    ::testing::Values(Build{"convex_dynamic", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, BodyType2D::Dynamic, 1, false},
                      Build{"clockwise_convex", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, BodyType2D::Dynamic, 1, false},
                      Build{"concave_dynamic_is_split", kL, BodyType2D::Dynamic, 2, false},
                      Build{"concave_kinematic_is_split", kL, BodyType2D::Kinematic, 2, false},
                      Build{"concave_static_is_a_loop", kL, BodyType2D::Static, 1, true},
                      Build{"two_points", {{0, 0}, {1, 0}}, BodyType2D::Dynamic, 0, false},
                      Build{"all_on_a_line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, BodyType2D::Static, 0, false},
                      Build{"crossing_itself", {{0, 0}, {2, 2}, {2, 0}, {1, 3}, {0, 2}}, BodyType2D::Dynamic, 0,
                            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Outlines, a_concave_dynamic_polygon_lands_like_its_outline_and_changing_body_type_rebuilds_it) {
    Ground();
    // An upside-down U: it stands on its two legs, 2 m apart.
    SceneObject* arch = Object("Arch", {0.0f, 3.0f});
    auto* rb = Body(arch);
    auto* polygon = Polygon(arch, {{-1.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {1.5f, 0}, {1.5f, 2},
                                   {-1.5f, 2}});
    EXPECT_GT(polygon->shapeCount(), 1);
    SceneObject* pebble = FallingCircle("Pebble", {0.0f, 0.2f}, 0.15f);  // sits under the arch
    Step(150);
    EXPECT_NEAR(XY(arch).y, 0.0f, 0.03f);
    EXPECT_NEAR(XY(pebble).y, 0.15f, 0.02f);
    EXPECT_NEAR(XY(pebble).x, 0.0f, 0.02f);

    rb->SetBodyType(BodyType2D::Static);
    EXPECT_TRUE(polygon->isEdgeLoop());
}

TEST_F(Outlines, the_wheel_joint_follows_its_bodies_and_its_connected_body_setting) {
    physics().SetGravity({0.0f, 0.0f});
    SceneObject* chassis = Object("Chassis", {0.0f, 1.5f});
    auto* body = Body(chassis, BodyType2D::Dynamic, 2.0f);
    Box(chassis, {2.0f, 0.5f});
    // Axle at the chassis' centre, so pulling the wheel along adds no spin.
    SceneObject* wheel = Object("Wheel", {0.0f, 1.5f});
    auto* wheelBody = Body(wheel, BodyType2D::Dynamic, 1.0f);
    Circle(wheel, 0.35f);
    auto* joint = wheel->AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(body);
    ASSERT_TRUE(joint->isConnected());

    chassis->SetActive(false);
    EXPECT_FALSE(joint->isConnected());
    chassis->SetActive(true);
    EXPECT_TRUE(joint->isConnected());
    body->SetVelocity({2.0f, 0.0f});
    Step(25);
    EXPECT_NEAR(XY(wheel).x, XY(chassis).x, 1e-3f);  // pulled along
    EXPECT_GT(XY(wheel).x, 0.5f);

    joint->SetConnectedBody(nullptr);
    EXPECT_FALSE(joint->isConnected());
    wheelBody->SetVelocity({0.0f, 0.0f});
    Step(25);
    EXPECT_GT(XY(chassis).x, XY(wheel).x + 0.5f);  // left behind

    joint->SetConnectedBody(body);
    EXPECT_TRUE(joint->isConnected());
}

TEST_F(Outlines, softening_the_suspension_at_run_time_lets_the_chassis_sag_further) {
    Ground(60.0f);
    SceneObject* chassis = Object("Chassis", {0.0f, 1.5f});
    auto* body = Body(chassis, BodyType2D::Dynamic, 2.0f);
    Box(chassis, {2.0f, 0.5f});
    std::vector<WheelJoint2D*> joints;
    for (float side : {-0.7f, 0.7f}) {
        SceneObject* wheel = Object("Wheel", {side, 0.35f});
        Body(wheel, BodyType2D::Dynamic, 1.0f);
        Circle(wheel, 0.35f);
        auto* joint = wheel->AddComponent<WheelJoint2D>();
        joint->SetConnectedAnchor({side, -1.15f});
        joint->SetConnectedBody(body);
        joint->SetFrequency(20.0f);
        joints.push_back(joint);
    }
    Step(100);
    float stiff = XY(chassis).y;
    for (WheelJoint2D* joint : joints) joint->SetFrequency(3.0f);
    Step(150);
    float soft = XY(chassis).y;
    // Static sag is load / (m ω²), m being the pair's reduced mass (2/3 kg)
    // and the load half the chassis' weight: about 1 mm at 20 Hz, 4 cm at 3 Hz.
    EXPECT_NEAR(stiff, 1.5f, 0.01f);
    EXPECT_NEAR(stiff - soft, 0.040f, 0.01f);
}

}  // namespace
}  // namespace physics2d_test
