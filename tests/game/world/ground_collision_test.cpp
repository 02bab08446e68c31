// A ground strip's outline as the solid ground of the 2D physics: bodies
// thrown at it at vehicle speeds must stay on top of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"
#include "game/world/ground_renderer.h"

namespace {

using engine::BodyType2D;

// strip stays null until BuildStrip has run, so a test must call that before it uses SurfaceY or
// the collider.
class StripCollision : public ::testing::Test {
protected:
    engine::World world;
    Kestova::GroundRenderer* strip = nullptr;

    StripCollision() { world.MakeCurrent(); }

    void BuildStrip() {
        auto* object = world.CreateObject("Cardboard");
        // Layer 8 is the bit the speed test asks for with 1u << 8 when it counts contacts, so the
        // two change together.
        object->SetLayer(8);
        object->AddComponent<engine::PolygonCollider2D>();
        strip = object->AddComponent<Kestova::GroundRenderer>();
        strip->height = 0.35f;  // a thin strip, as authored
        strip->steps = 12;
        // A valley, a hill and a ramp: concave and convex turns in one outline.
        auto point = [](float x, float y, float handle) {
            Kestova::GroundPoint g;
            g.position = {x, y, 0};
            g.leftKey = {-handle, 0, 0};
            g.rightKey = {handle, 0, 0};
            return g;
        };
        // Six points at 12 steps sample to 5 × 12 + 1 = 61 polyline points. The handles are
        // horizontal and shorter than half the spacing, so x grows steadily along the top and
        // SurfaceY has one height to find for each x.
        strip->RecalculateGround(
            {point(0, 0, 3), point(10, -3, 3), point(20, 2, 3), point(30, -1, 3), point(45, -1, 4), point(60, 3, 4)});
    }

    // Height of the top surface under x (linear between polyline points).
    float SurfaceY(float x) const {
        // Points() is relative to the strip's object, which this fixture never moves, so a world x
        // can be looked up directly.
        const auto& p = strip->Points();
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (x >= p[i].x && x <= p[i + 1].x) {
                // The floor of 1e-6 keeps two points with the same x from dividing by zero.
                float t = (x - p[i].x) / std::max(p[i + 1].x - p[i].x, 1e-6f);
                return p[i].y + (p[i + 1].y - p[i].y) * t;
            }
        // Means no ground at this x; the speed test recognises it with < -1e8.
        return -1e9f;
    }

    engine::Rigidbody2D* Body(const char* name, glm::vec2 at, float mass) {
        auto* object = world.CreateObject(name);
        object->transform().SetPosition({at.x, at.y, 0});
        auto* body = object->AddComponent<engine::Rigidbody2D>();
        body->SetMass(mass);
        return body;
    }
};

struct Throw {
    const char* name;
    glm::vec2 start;
    glm::vec2 velocity;  // units per second
};

class StripCollisionAtSpeed : public StripCollision, public ::testing::WithParamInterface<Throw> {};

TEST_P(StripCollisionAtSpeed, a_box_and_a_wheeled_pair_never_end_up_under_the_surface) {
    BuildStrip();
    const Throw& t = GetParam();

    auto* box = Body("Box", t.start + glm::vec2(0, 1.5f), 1.0f);
    box->object().AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 0.5f});
    box->SetVelocity(t.velocity);

    auto* chassis = Body("Chassis", t.start + glm::vec2(0, 4), 4.0f);
    chassis->object().AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 0.6f});
    chassis->SetVelocity(t.velocity);
    std::vector<engine::Rigidbody2D*> bodies{box, chassis};
    for (float dx : {-0.8f, 0.8f}) {
        // The wheel starts 0.6 below the chassis centre (3.4 against 4), exactly at the joint's
        // connected anchor, so the suspension is not stretched when the run begins.
        auto* wheel = Body("Wheel", t.start + glm::vec2(dx, 3.4f), 0.5f);
        wheel->object().AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        auto* joint = wheel->object().AddComponent<engine::WheelJoint2D>();
        joint->SetConnectedAnchor({dx, -0.6f});
        joint->SetFrequency(20.0f);
        joint->SetDampingRatio(0.7f);
        joint->SetConnectedBody(chassis);
        wheel->SetVelocity(t.velocity);
        bodies.push_back(wheel);
    }

    // Counts body-steps, at most 4 × 200 = 800. Without a minimum, the height check would also
    // pass for bodies that flew off the ends and never landed.
    int contacts = 0;
    for (int step = 0; step < 200; ++step) {
        world.Tick(0.02f);
        for (auto* body : bodies)
            if (body->object().GetComponent<engine::Collider2D>()->IsTouchingLayers(1u << 8)) ++contacts;
        for (auto* body : bodies) {
            glm::vec2 p = body->position();
            float surface = SurfaceY(p.x);
            if (surface < -1e8f) continue;  // off the ends: free to fall
            // Allow for the underside: a body below the top by more than the
            // strip's thickness has passed through it.
            ASSERT_GT(p.y, surface - 0.3f) << body->object().name() << " at step " << step << " x=" << p.x;
        }
    }
    EXPECT_GT(contacts, 50) << "the bodies did meet the ground";
}

INSTANTIATE_TEST_SUITE_P(Speeds, StripCollisionAtSpeed,
                         ::testing::Values(Throw{"dropped", {5, 2}, {0, -10}}, Throw{"fast_right", {2, 1}, {20, -5}},
                                           Throw{"top_speed", {2, 1}, {30, -8}},
                                           Throw{"slammed_down", {12, 6}, {30, -30}},
                                           Throw{"backwards", {50, 3}, {-30, -10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the number of points, not their coordinates.
TEST_F(StripCollision, the_outline_becomes_the_collider_shape) {
    BuildStrip();
    auto* collider = strip->object().GetComponent<engine::PolygonCollider2D>();
    EXPECT_EQ(collider->points().size(), strip->Outline().size());
    EXPECT_TRUE(collider->hasShape());
}

}  // namespace
