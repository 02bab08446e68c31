// The example scene: a pyramid of cups authored in JSON
// (tests/engine/physics3d/example/) waits kinematic in the air, is smashed
// piece by piece, flies, and settles on the floor and a ground strip; a
// trigger on the tray is picked by a ray.
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "tests/engine/physics3d/physics3d_scene.h"

namespace physics3d_test {
namespace {

using Example3D = Scene3D;

TEST_F(Example3D, a_cup_pyramid_from_a_scene_file_is_smashed_and_settles) {
    engine::LogCapture log;
    engine::Assets assets(KESTOVA_SOURCE_DIR "/tests/engine/physics3d/example");
    const auto* settings = assets.Load<engine::PhysicsSettings3D>("settings");
    ASSERT_NE(settings, nullptr);
    engine::Physics3D::ApplySettings(*settings);
    ASSERT_EQ(assets.AddScene("cup_pyramid", world).size(), 4u);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_TRUE(engine::Physics3D::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(physics().bodyCount(), 6);

    std::vector<SceneObject*> cups;
    std::vector<glm::vec3> start;
    for (Transform* t : world.Find("CupPyramid")->transform().children()) {
        cups.push_back(&t->object());
        start.push_back(t->position());
    }
    Step(50);
    for (std::size_t i = 0; i < cups.size(); ++i) EXPECT_EQ(Position(cups[i]), start[i]);

    // The vehicle comes from the left: each cup gets a push to the right and up,
    // below its centre so it tumbles.
    for (SceneObject* cup : cups) {
        auto* rb = cup->GetComponent<Rigidbody3D>();
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->AddForceAtPosition({0.25f, 0.1f, 0.02f}, Position(cup) + glm::vec3(-0.1f, -0.05f, 0.0f),
                               ForceMode3D::Impulse);
    }
    Step(300);  // six seconds
    for (std::size_t i = 0; i < cups.size(); ++i) {
        SCOPED_TRACE(cups[i]->name());
        glm::vec3 p = Position(cups[i]);
        EXPECT_GT(p.x, start[i].x + 0.2f);
        EXPECT_GT(p.y, 0.05f);  // on the floor or the strip, not in them
        EXPECT_LT(p.y, 0.3f);
        EXPECT_LT(glm::length(cups[i]->GetComponent<Rigidbody3D>()->velocity()), 0.05f);
    }

    engine::RaycastHit hit = engine::Physics3D::Raycast({-2.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Tray");
    EXPECT_TRUE(hit.collider->isTrigger());
}

}  // namespace
}  // namespace physics3d_test
