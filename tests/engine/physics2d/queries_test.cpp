// Overlap queries with layer masks, touching tests and closest points.
#include <array>

#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

// One collider of each kind, each on its own layer, without bodies:
//   Crate   box 2 x 2 centred at (0, 0)              layer 1
//   Barrel  circle r 1 at (5, 0)                      layer 2
//   Wedge   triangle (9, -1) (11, -1) (9, 1)          layer 3
//   Valley  concave outline (chain), floor at y = -10 layer 4
class Queries : public Scene2D {
protected:
    Queries() {
        crate = Box(Layered("Crate", {0, 0}, 1), {2.0f, 2.0f});
        barrel = Circle(Layered("Barrel", {5, 0}, 2), 1.0f);
        wedge = Polygon(Layered("Wedge", {10, 0}, 3), {{-1, -1}, {1, -1}, {-1, 1}});
        valley = Polygon(Layered("Valley", {0, -10}, 4),
                         {{-20, -10}, {20, -10}, {20, 5}, {3, 5}, {3, 0}, {-3, 0}, {-3, 5}, {-20, 5}});
    }
    SceneObject* Layered(const char* name, glm::vec2 at, int layer) {
        SceneObject* o = Object(name, at);
        o->SetLayer(layer);
        return o;
    }
    const char* NameOf(Collider2D* c) { return c ? c->object().name().c_str() : "none"; }

    BoxCollider2D* crate;
    CircleCollider2D* barrel;
    PolygonCollider2D* wedge;
    PolygonCollider2D* valley;
};

struct OverlapCase {
    glm::vec2 center;
    float radius;
    engine::LayerMask mask;
    const char* expected;
};

TEST_F(Queries, overlap_circle_finds_the_shape_under_the_circle_on_the_masked_layers) {
    using engine::LayerBit;
    const OverlapCase cases[] = {
        {{1.4f, 0.0f}, 0.5f, engine::kAllLayers, "Crate"},  // reaches the crate's side
        {{1.6f, 0.0f}, 0.5f, engine::kAllLayers, "none"},   // a hair short
        {{1.4f, 0.0f}, 0.5f, LayerBit(2), "none"},          // masked out
        {{1.4f, 1.4f}, 0.5f, engine::kAllLayers, "none"},   // near the corner, outside the rounding
        {{5.0f, 1.9f}, 1.0f, LayerBit(2) | LayerBit(3), "Barrel"},
        {{9.5f, 0.8f}, 0.1f, engine::kAllLayers, "none"},   // beyond the wedge's slope
        {{9.2f, -0.5f}, 0.0f, LayerBit(3), "Wedge"},        // a point inside
        {{10.0f, -15.0f}, 0.5f, LayerBit(4), "Valley"},     // deep inside the chain outline
        {{0.0f, -7.0f}, 0.5f, LayerBit(4), "none"},         // in the valley's notch
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.center.x << ", " << c.center.y);
        EXPECT_STREQ(NameOf(engine::Physics2D::OverlapCircle(c.center, c.radius, c.mask)), c.expected);
    }
}

TEST_F(Queries, overlap_circle_fills_the_callers_buffer_up_to_its_size) {
    std::array<Collider2D*, 4> buffer{};
    int n = engine::Physics2D::OverlapCircle({2.5f, 0.0f}, 1.6f, buffer);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE((buffer[0] == crate && buffer[1] == barrel) || (buffer[0] == barrel && buffer[1] == crate));
    EXPECT_EQ(engine::Physics2D::OverlapCircle({2.5f, 0.0f}, 1.6f, std::span(buffer).first(1)), 1);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({2.5f, 0.0f}, 1.6f, buffer, engine::LayerBit(2)), 1);
    EXPECT_EQ(buffer[0], barrel);
}

TEST_F(Queries, overlap_sees_triggers_unless_told_not_to_and_follows_objects_moved_by_code) {
    crate->SetIsTrigger(true);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({0, 0}, 0.1f), crate);
    physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    physics().SetQueriesHitTriggers(true);

    crate->transform().SetPosition({30.0f, 30.0f, 0.0f});
    EXPECT_EQ(engine::Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({30, 30}, 0.1f), crate);
}

TEST_F(Queries, is_touching_layers_needs_a_real_contact_not_just_near_bounding_boxes) {
    SceneObject* resting = FallingBox("Resting", {-10.0f, -4.5f});  // on the valley's top
    // 6 cm above the valley: inside Box2D's fattened boxes, so a contact
    // exists, but it does not touch.
    SceneObject* hovering = FallingBox("Hovering", {8.0f, -4.44f});
    hovering->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    Step(30);
    auto* restingBox = resting->GetComponent<BoxCollider2D>();
    auto* hoveringBox = hovering->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(restingBox->IsTouchingLayers());
    EXPECT_TRUE(restingBox->IsTouchingLayers(engine::LayerBit(4)));
    EXPECT_FALSE(restingBox->IsTouchingLayers(engine::LayerBit(1) | engine::LayerBit(3)));
    EXPECT_TRUE(restingBox->IsTouching(*valley));
    EXPECT_FALSE(hoveringBox->IsTouchingLayers());
}

struct ClosestCase {
    const char* shape;
    glm::vec2 point;
    glm::vec2 expected;
};

TEST_F(Queries, closest_point_lies_on_the_outline_or_is_the_point_itself_inside) {
    const ClosestCase cases[] = {
        {"Crate", {3.0f, 0.5f}, {1.0f, 0.5f}},
        {"Crate", {2.0f, 2.0f}, {1.0f, 1.0f}},
        {"Crate", {0.3f, -0.2f}, {0.3f, -0.2f}},
        {"Barrel", {5.0f, 3.0f}, {5.0f, 1.0f}},
        {"Barrel", {5.2f, 0.3f}, {5.2f, 0.3f}},
        {"Wedge", {11.0f, 1.0f}, {10.0f, 0.0f}},   // onto the slope
        {"Wedge", {9.5f, -2.0f}, {9.5f, -1.0f}},
        {"Wedge", {9.5f, -0.5f}, {9.5f, -0.5f}},
        {"Valley", {0.0f, -8.0f}, {0.0f, -10.0f}},  // above the notch's floor
        {"Valley", {2.0f, -6.0f}, {3.0f, -6.0f}},   // beside the notch's wall
        {"Valley", {0.0f, -15.0f}, {0.0f, -15.0f}},  // inside the ground
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " from " << c.point.x << ", " << c.point.y);
        Collider2D* collider = world.Find(c.shape)->GetComponent<Collider2D>();
        glm::vec2 p = collider->ClosestPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
}

}  // namespace
}  // namespace physics2d_test
