// The example scene: a crate, a ball and a sprung cart, authored in JSON
// (tests/engine/physics2d/example/), fall into a concave valley whose outline
// is a static chain loop, and settle on its floor.
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

using Example = Scene2D;

TEST_F(Example, bodies_and_a_sprung_cart_from_a_scene_file_settle_in_a_chain_outline_valley) {
    engine::LogCapture log;
    engine::Assets assets(KESTOVA_SOURCE_DIR "/tests/engine/physics2d/example");
    const auto* settings = assets.Load<engine::PhysicsSettings2D>("settings");
    ASSERT_NE(settings, nullptr);
    engine::Physics2D::ApplySettings(*settings);
    ASSERT_EQ(assets.AddScene("falling_onto_outline", world).size(), 4u);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(8, 9));

    auto* valley = world.Find("Valley")->GetComponent<PolygonCollider2D>();
    EXPECT_TRUE(valley->isEdgeLoop());
    auto* rearJoint = world.Find("Cart/RearWheel")->GetComponent<WheelJoint2D>();
    EXPECT_TRUE(rearJoint->isConnected());
    EXPECT_FLOAT_EQ(rearJoint->suspension().frequency, 20.0f);
    EXPECT_EQ(world.Find("Ball")->GetComponent<Rigidbody2D>()->collisionDetection(),
              engine::CollisionDetectionMode2D::Continuous);

    Step(300);  // six seconds
    for (const char* path : {"Crate", "Ball", "Cart/Chassis", "Cart/RearWheel", "Cart/FrontWheel"}) {
        SCOPED_TRACE(path);
        SceneObject* o = world.Find(path);
        glm::vec2 p = XY(o);
        EXPECT_GT(p.x, -6.0f);
        EXPECT_LT(p.x, 6.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 4.0f);
        EXPECT_LT(glm::length(o->GetComponent<Rigidbody2D>()->velocity()), 0.05f);
    }
}

}  // namespace
}  // namespace physics2d_test
