// Rigidbody2D: motion by body type, the simulated switch, pose write-back and
// teleporting, forces, and the body's life with its object.
#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

using Bodies = Scene2D;

TEST_F(Bodies, a_dropped_box_comes_to_rest_on_a_static_box) {
    Ground();
    SceneObject* box = FallingBox("Box", {0.3f, 3.0f});
    // 150 steps are 3 s. The fall of 2.5 m takes about 0.7 s, which leaves the rest for the box to
    // settle and its speed to die out.
    Step(150);
    auto* rb = box->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(XY(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(XY(box).x, 0.3f, 1e-3f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_TRUE(box->GetComponent<BoxCollider2D>()->IsTouchingLayers());
}

TEST_F(Bodies, gravity_scale_zero_floats_and_a_kinematic_body_moves_only_by_its_velocity) {
    Ground();
    SceneObject* floating = FallingBox("Floating", {-5.0f, 3.0f});
    floating->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);

    SceneObject* platform = Object("Platform", {5.0f, 2.0f});
    auto* kinematic = Body(platform, BodyType2D::Kinematic);
    Box(platform, {3.0f, 0.5f});
    kinematic->SetVelocity({1.0f, 0.0f});
    // A kinematic body takes no forces, so the velocity compared below must still be exactly the
    // one set above.
    kinematic->AddForce({0.0f, 1000.0f}, engine::ForceMode2D::Impulse);  // ignored
    SceneObject* rider = FallingBox("Rider", {5.0f, 3.0f});             // lands on it

    Step(50);  // one second
    EXPECT_NEAR(XY(floating).y, 3.0f, 1e-4f);
    EXPECT_NEAR(XY(platform).x, 6.0f, 1e-3f);
    EXPECT_NEAR(XY(platform).y, 2.0f, 1e-4f);
    EXPECT_EQ(kinematic->velocity(), glm::vec2(1.0f, 0.0f));
    // The platform's top is at 2 + 0.25 = 2.25, and the rider's centre sits half a metre above it.
    EXPECT_NEAR(XY(rider).y, 2.75f, 0.03f);  // carried, not pushing it down
}

TEST_F(Bodies, simulated_off_freezes_the_body_without_contacts_and_on_resumes_from_the_transform) {
    Ground();
    SceneObject* box = FallingBox("Box", {0.0f, 0.5f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    Step(10);
    ASSERT_TRUE(box->GetComponent<BoxCollider2D>()->IsTouchingLayers());

    rb->SetSimulated(false);
    // Dropped straight above the frozen box, it can reach the ground only if that box makes no
    // contacts. The circle query below must likewise find this one and not the frozen one.
    SceneObject* dropped = FallingBox("Dropped", {0.0f, 3.0f});
    Step(60);
    EXPECT_NEAR(XY(box).y, 0.5f, 0.02f);
    EXPECT_FALSE(box->GetComponent<BoxCollider2D>()->IsTouchingLayers());
    EXPECT_NEAR(XY(dropped).y, 0.5f, 0.03f);  // fell through where the frozen box is
    EXPECT_EQ(physics().OverlapCircle({0.0f, 0.5f}, 0.1f, engine::LayerBit(0)),
              static_cast<Collider2D*>(dropped->GetComponent<BoxCollider2D>()));
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);  // settings kept

    box->transform().SetPosition({8.0f, 4.0f, 0.0f});
    rb->SetSimulated(true);
    // Read before any step: switching simulation on has already taken over the position set while
    // it was off.
    EXPECT_EQ(rb->position(), glm::vec2(8.0f, 4.0f));
    Step(5);
    EXPECT_NEAR(XY(box).x, 8.0f, 1e-4f);
    EXPECT_LT(XY(box).y, 4.0f);  // falling again
}

TEST_F(Bodies, write_back_sets_x_y_and_z_rotation_and_keeps_z_and_the_other_rotations) {
    SceneObject* o = Object("Spinner", {1.0f, 2.0f});
    o->transform().SetPosition({1.0f, 2.0f, 3.5f});
    o->transform().SetEulerAngles({10.0f, 20.0f, 0.0f});
    auto* rb = Body(o);
    Box(o, {1.0f, 1.0f});
    rb->SetGravityScale(0.0f);
    rb->SetAngularDrag(0.0f);
    rb->SetVelocity({2.0f, -1.0f});
    rb->SetAngularVelocity(90.0f);  // degrees per second
    // Without gravity or angular drag, half a second moves the body by (1, -0.5) and turns it by
    // 90 x 0.5 = 45 degrees. The depth and the other two angles are not physics' to change, so
    // they must come through the write-back intact.
    Step(25);                       // half a second

    glm::vec3 p = o->transform().position();
    glm::vec3 e = o->transform().eulerAngles();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 3.5f);
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 20.0f, 1e-3f);
    EXPECT_NEAR(e.z, 45.0f, 1e-2f);
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-2f);
}

TEST_F(Bodies, moving_the_object_or_its_parent_by_code_teleports_the_body_and_keeps_its_velocity) {
    SceneObject* parent = Object("Parent", {0.0f, 0.0f});
    SceneObject* o = Object("Child", {1.0f, 0.0f}, 0.0f, &parent->transform());
    auto* rb = Body(o);
    Box(o, {0.5f, 0.5f});
    rb->SetGravityScale(0.0f);
    rb->SetVelocity({1.0f, 0.0f});
    Step(50);
    ASSERT_NEAR(XY(o).x, 2.0f, 1e-3f);

    // The jump must not be taken for motion: one second later the body is 1 m on from its new
    // place, at -9, because it kept its 1 m/s.
    o->transform().SetPosition({-10.0f, 5.0f, 0.0f});
    Step(50);
    EXPECT_NEAR(XY(o).x, -9.0f, 1e-3f);
    EXPECT_NEAR(XY(o).y, 5.0f, 1e-4f);

    parent->transform().SetPosition({0.0f, 100.0f, 0.0f});
    parent->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    // The parent's move and quarter turn carry the child from (-9, 5) to (-5, 91). Its velocity
    // does not turn with it: the next 0.02 s step still adds 0.02 along world x.
    glm::vec2 moved = XY(o);
    Step(1);
    EXPECT_NEAR(XY(o).x, moved.x + 0.02f, 1e-3f);
    EXPECT_NEAR(XY(o).y, moved.y, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
}

// Write-back skips bodies that did not move, but not one whose parent body
// moved and so dragged it: the resting child must stay on its simulated pose.
TEST_F(Bodies, a_resting_child_body_stays_put_while_its_parent_body_falls) {
    SceneObject* ground = Object("Ground", {0.0f, -0.5f});
    Box(ground, {20.0f, 1.0f});
    SceneObject* parent = FallingBox("Parent", {5.0f, 40.0f});  // about 2.8 s to the ground
    SceneObject* child = Object("Child", {0.0f, 0.5f}, 0.0f, &parent->transform());
    Body(child);
    Box(child, {1.0f, 1.0f});
    // Placed in world space, far below its parent, so the local offset is large and the parent's
    // fall would pull the child down with it.
    child->transform().SetPosition({0.0f, 0.5f, 0.0f});
    Step(50);  // the child has settled on the ground (and sleeps)
    const glm::vec2 rest = XY(child);
    ASSERT_NEAR(rest.y, 0.5f, 0.02f);
    // Checked after each single step, because a child dragged off for one step and then put back
    // would escape a check at the end.
    for (int i = 0; i < 60; ++i) {
        Step(1);
        EXPECT_NEAR(XY(child).x, rest.x, 1e-4f) << "step " << i;
        EXPECT_NEAR(XY(child).y, rest.y, 1e-4f) << "step " << i;
    }
    // After 110 steps, or 2.2 s, the parent has fallen about 24 m to roughly y = 16, so it was
    // moving throughout the loop.
    EXPECT_LT(XY(parent).y, 30.0f) << "the parent fell meanwhile";
    EXPECT_GT(XY(parent).y, 2.0f) << "and is still in the air";
}

TEST_F(Bodies, a_kinematic_body_reaches_a_move_position_target_in_one_step_and_keeps_its_own_velocity) {
    SceneObject* o = Object("Mover", {0.0f, 0.0f});
    auto* rb = Body(o, BodyType2D::Kinematic);
    Box(o, {1.0f, 1.0f});
    rb->SetVelocity({0.0f, 1.0f});
    // Reaching the target takes 25 m/s for one 0.02 s step. The body's own velocity is set aside
    // for that step, so y stays 0 instead of reaching 0.02, and it is in force again afterwards.
    rb->MovePosition({0.5f, 0.0f});
    Step(1);
    EXPECT_NEAR(XY(o).x, 0.5f, 1e-4f);
    EXPECT_NEAR(XY(o).y, 0.0f, 1e-4f);
    EXPECT_EQ(rb->velocity(), glm::vec2(0.0f, 1.0f));
}

// One push on a resting box and the motion expected from it. A non-zero torque takes precedence:
// the test then uses neither force nor leverArm.
struct ForceCase {
    const char* name;
    engine::ForceMode2D mode;
    glm::vec2 force;
    glm::vec2 leverArm;  // from the centre of mass; (0, 0) means AddForce at the centre
    float torque;
    glm::vec2 expectedVelocity;     // m/s after one step
    float expectedAngularVelocity;  // degrees per second after one step
    // GoogleTest finds this function through the argument's type and prints the case's name
    // instead of its raw bytes.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

// A 2 kg, 1 m square box: I = m (w² + h²) / 12 = 1/3 kg·m².
constexpr float kMass = 2.0f;
constexpr float kInertia = kMass * 2.0f / 12.0f;
constexpr float kDt = engine::Time::kFixedDeltaTime;
constexpr float kDegrees = 57.29578f;

class Forces : public Scene2D, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, change_velocity_and_spin_by_newtons_laws) {
    const ForceCase& c = GetParam();
    SceneObject* o = Object("Box", {0.0f, 0.0f});
    auto* rb = Body(o, BodyType2D::Dynamic, kMass);
    Box(o, {1.0f, 1.0f});
    rb->SetGravityScale(0.0f);
    rb->SetLinearDrag(0.0f);
    rb->SetAngularDrag(0.0f);
    // The expected spins are computed from kInertia, so with any other inertia they would mean
    // nothing; the test stops here in that case.
    ASSERT_NEAR(rb->inertia(), kInertia, 1e-4f);
    if (c.torque != 0.0f) rb->AddTorque(c.torque, c.mode);
    else if (c.leverArm == glm::vec2(0.0f)) rb->AddForce(c.force, c.mode);
    else rb->AddForceAtPosition(c.force, rb->worldCenterOfMass() + c.leverArm, c.mode);
    Step(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, c.expectedVelocity.y, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity(), c.expectedAngularVelocity, 0.01f);
}

// The off-centre force worked through: 10 N for 0.02 s is 0.2 N s, which adds 0.1 m/s to 2 kg. On
// a 1 m arm it adds 0.2 / (1/3) = 0.6 rad/s, about 34.4 degrees per second.
INSTANTIATE_TEST_SUITE_P(
    Table, Forces,
    ::testing::Values(
        // Δv = J / m, no spin from the centre.
        ForceCase{"impulse_at_centre", engine::ForceMode2D::Impulse, {4.0f, -2.0f}, {0, 0}, 0, {2.0f, -1.0f}, 0.0f},
        // Δv = F dt / m.
        ForceCase{"force_at_centre", engine::ForceMode2D::Force, {100.0f, 0.0f}, {0, 0}, 0, {1.0f, 0.0f}, 0.0f},
        // Upward force 1 m right of the centre: counter-clockwise, Δω = r × F dt / I.
        ForceCase{"force_off_centre_spins", engine::ForceMode2D::Force, {0.0f, 10.0f}, {1.0f, 0.0f}, 0,
                  {0.0f, 10.0f * kDt / kMass}, 10.0f * kDt / kInertia * kDegrees},
        ForceCase{"impulse_off_centre_spins_clockwise", engine::ForceMode2D::Impulse, {0.0f, 1.0f}, {-0.5f, 0.0f}, 0,
                  {0.0f, 0.5f}, -0.5f / kInertia * kDegrees},
        // Angular impulse L: Δω = L / I.
        ForceCase{"angular_impulse", engine::ForceMode2D::Impulse, {0, 0}, {0, 0}, 0.5f, {0, 0},
                  0.5f / kInertia * kDegrees}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, authored_mass_is_kept_and_auto_mass_comes_from_the_collider_area) {
    SceneObject* o = Object("Box", {0.0f, 0.0f});
    auto* rb = Body(o, BodyType2D::Dynamic, 5.0f);
    Box(o, {2.0f, 1.0f});
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);  // 1 kg per square metre

    rb->SetCenterOfMass({0.5f, 0.0f});
    o->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    // Hands the turned transform to the body without a step. The local centre stays (0.5, 0);
    // turned by 90 degrees it lies at (0, 0.5) in the world.
    physics().SyncTransforms();
    EXPECT_EQ(rb->centerOfMass(), glm::vec2(0.5f, 0.0f));
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.5f, 1e-5f);

    // Capturing starts here so that only the refused mass is counted. The body keeps its previous
    // 2 kg.
    engine::LogCapture log;
    rb->SetMass(-1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
}

TEST_F(Bodies, a_deactivated_part_leaves_the_world_and_reactivation_recreates_it_from_the_transform) {
    Ground();
    SceneObject* part = FallingBox("Part", {0.0f, 3.0f});
    auto* rb = part->GetComponent<Rigidbody2D>();
    Step(20);
    const int withPart = physics().bodyCount();

    part->SetActive(false);
    EXPECT_EQ(physics().bodyCount(), withPart - 1);
    EXPECT_FALSE(rb->hasBody());
    // The part has fallen to about y = 2.2, clear of the ground, so a hit here could only be a
    // shape the part left behind.
    EXPECT_EQ(physics().OverlapCircle({0.0f, XY(part).y}, 0.2f), nullptr);

    part->transform().SetPosition({7.0f, 6.0f, 0.0f});
    part->SetActive(true);
    EXPECT_EQ(physics().bodyCount(), withPart);
    EXPECT_EQ(rb->position(), glm::vec2(7.0f, 6.0f));
    // The part was falling at nearly 4 m/s when it was switched off. The new body starts at rest
    // and does not take that speed over.
    EXPECT_EQ(rb->velocity(), glm::vec2(0.0f));
    Step(150);
    EXPECT_NEAR(XY(part).y, 0.5f, 0.02f);
}

TEST_F(Bodies, a_collider_joins_a_body_added_later_and_turns_static_again_when_the_body_goes) {
    SceneObject* o = Object("Thing", {0.0f, 2.0f});
    auto* box = Box(o, {1.0f, 1.0f});
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = Body(o);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Step(10);
    EXPECT_LT(XY(o).y, 2.0f);

    float y = XY(o).y;
    // This takes effect at once: the collider keeps a shape but has no body to move it, so ten
    // more steps leave the object exactly where it was.
    world.Destroy(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->hasShape());
    Step(10);
    EXPECT_FLOAT_EQ(XY(o).y, y);
}

}  // namespace
}  // namespace physics2d_test
