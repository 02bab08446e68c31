// Rigidbody3D: resting, the kinematic/dynamic switch of obstacle pieces and
// their reset, pooling cycles, forces, full pose write-back and teleporting,
// gravity, compound bodies and repeatability.
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "tests/engine/physics3d/physics3d_scene.h"

namespace physics3d_test {
namespace {

using Bodies3D = Scene3D;

TEST_F(Bodies3D, a_dropped_box_comes_to_rest_on_a_static_floor_and_falls_asleep) {
    Floor();
    SceneObject* box = Object("Box", {0.3f, 3.0f, -0.2f}, {0.0f, 30.0f, 0.0f});
    auto* rb = Body(box);
    Box(box);
    Step(250);  // five seconds: landing, settling and two quiet seconds
    EXPECT_NEAR(Position(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(Position(box).x, 0.3f, 0.01f);
    EXPECT_NEAR(Position(box).z, -0.2f, 0.01f);
    EXPECT_LT(AngleBetween(box->transform().rotation(), engine::QuatFromEuler({0.0f, 30.0f, 0.0f})), 0.5f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Bodies3D, a_sleeping_body_falls_when_its_static_ground_is_moved_or_switched_off) {
    SceneObject* strip = Object("Strip", {0.0f, -0.5f, 0.0f});
    Box(strip, {4.0f, 1.0f, 4.0f});
    SceneObject* lower = Object("Lower", {0.0f, -3.5f, 0.0f});
    Box(lower, {4.0f, 1.0f, 4.0f});
    SceneObject* box = FallingBox("Box", {0.0f, 0.5f, 0.0f});
    auto* rb = box->GetComponent<Rigidbody3D>();
    Step(150);
    ASSERT_TRUE(rb->IsSleeping());

    strip->transform().SetPosition({0.0f, -1.5f, 0.0f});  // a recycled ground strip, placed lower
    Step(150);
    EXPECT_NEAR(Position(box).y, -0.5f, 0.02f);
    ASSERT_TRUE(rb->IsSleeping());

    strip->SetActive(false);  // back to its pool
    Step(100);
    EXPECT_NEAR(Position(box).y, -2.5f, 0.02f);  // on the lower one
}

// An obstacle piece as the game uses it: a child of the obstacle, kinematic
// with gravity off at its recorded local pose until the vehicle smashes it.
class Piece3D : public Scene3D {
protected:
    Piece3D() {
        Floor();
        obstacle = Object("Obstacle", {2.0f, 0.0f, 0.0f}, {0.0f, 20.0f, 0.0f});
        cup = Object("Cup", {0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), &obstacle->transform());
        cup->transform().SetLocalPosition(recordedPosition);
        cup->transform().SetLocalRotation(recordedRotation);
        rb = Body(cup, 2.0f, true);
        rb->SetUseGravity(false);
        Box(cup);
    }
    void Smash(glm::vec3 impulse, glm::vec3 offsetFromCentre) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->AddForceAtPosition(impulse, rb->worldCenterOfMass() + offsetFromCentre, ForceMode3D::Impulse);
    }
    void Reset() {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        cup->transform().SetLocalPosition(recordedPosition);
        cup->transform().SetLocalRotation(recordedRotation);
    }

    const glm::vec3 recordedPosition{0.0f, 1.5f, 0.0f};  // in the air: only being kinematic holds it
    const glm::quat recordedRotation = engine::QuatFromEuler({0.0f, 0.0f, 10.0f});
    SceneObject* obstacle = nullptr;
    SceneObject* cup = nullptr;
    Rigidbody3D* rb = nullptr;
};

TEST_F(Piece3D, a_kinematic_piece_stays_put_then_an_off_centre_impulse_makes_it_fly_spin_and_land) {
    glm::vec3 start = Position(cup);
    rb->AddForce({0.0f, 100.0f, 0.0f}, ForceMode3D::Impulse);  // ignored while kinematic
    Step(50);
    EXPECT_EQ(Position(cup), start);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));

    // 2 kg unit cube: I = m/6 = 1/3 kg·m². Impulse (0, 0, 4) N·s half a metre
    // above the centre: v = 2 m/s along z, ω = r × J / I = 6 rad/s about +x.
    Smash({0.0f, 0.0f, 4.0f}, {0.0f, 0.5f, 0.0f});
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
    glm::vec3 spin = rb->angularVelocity();
    EXPECT_NEAR(spin.x, glm::degrees(6.0f), 0.05f);
    EXPECT_NEAR(spin.y, 0.0f, 1e-3f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-3f);

    Step(10);
    EXPECT_GT(Position(cup).z, start.z + 0.3f);
    EXPECT_LT(Position(cup).y, start.y);  // falling now
    EXPECT_GT(AngleBetween(cup->transform().rotation(), obstacle->transform().rotation() * recordedRotation), 30.0f);

    Step(250);
    EXPECT_NEAR(Position(cup).y, 0.5f, 0.03f);  // settled on the floor, on some face
    EXPECT_LT(glm::length(rb->velocity()), 0.02f);
}

TEST_F(Piece3D, reset_to_kinematic_restores_the_local_pose_stops_the_piece_and_it_follows_its_obstacle_again) {
    Smash({1.0f, 3.0f, 2.0f}, {0.3f, 0.2f, -0.4f});
    Step(40);
    ASSERT_GT(glm::length(rb->velocity()), 0.5f);

    Reset();
    Step(20);
    EXPECT_EQ(cup->transform().localPosition(), recordedPosition);
    EXPECT_LT(AngleBetween(cup->transform().localRotation(), recordedRotation), 1e-3f);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    glm::vec3 expected = obstacle->transform().TransformPoint(recordedPosition);
    EXPECT_LT(glm::distance(rb->position(), expected), 1e-4f);

    // The obstacle moves (code, e.g. a recycled track segment): the piece's
    // body goes with it, as a ray finds it at its new place.
    obstacle->transform().SetPosition({-5.0f, 0.0f, 3.0f});
    Step(1);
    glm::vec3 moved = cup->transform().position();
    EXPECT_LT(glm::distance(rb->position(), moved), 1e-4f);
    engine::RaycastHit hit = physics().Raycast(moved + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->object(), cup);
}

TEST_F(Piece3D, fifty_smash_and_reset_cycles_with_pooling_leave_no_extra_bodies) {
    // Two more pieces, so contacts between pieces come and go too.
    for (float x : {-1.2f, 1.2f}) {
        SceneObject* other = Object("Other", {0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), &obstacle->transform());
        other->transform().SetLocalPosition({x, 0.5f, 0.0f});
        Body(other, 1.0f, true)->SetUseGravity(false);
        Box(other);
    }
    Step(1);
    const int bodies = physics().bodyCount();
    const int objects = physics().collisionObjectCount();
    ASSERT_EQ(bodies, 3);
    ASSERT_EQ(objects, 4);  // and the floor

    for (int cycle = 0; cycle < 50; ++cycle) {
        SCOPED_TRACE(cycle);
        Smash({0.5f, 2.0f, 1.0f}, {0.1f, 0.3f, 0.0f});
        for (Transform* t : obstacle->transform().children()) {
            auto* piece = t->object().GetComponent<Rigidbody3D>();
            piece->SetIsKinematic(false);
            piece->SetUseGravity(true);
            piece->AddImpulse({0.0f, 1.0f, -1.0f}, t->position() + glm::vec3(0.2f));
        }
        Step(15);
        Reset();
        for (Transform* t : obstacle->transform().children()) {
            auto* piece = t->object().GetComponent<Rigidbody3D>();
            piece->SetIsKinematic(true);
            piece->SetUseGravity(false);
        }
        if (cycle % 5 == 4) {  // back into the pool and out again
            obstacle->SetActive(false);
            EXPECT_EQ(physics().bodyCount(), 0);
            obstacle->SetActive(true);
        }
        Step(2);
        EXPECT_EQ(physics().bodyCount(), bodies);
        EXPECT_EQ(physics().collisionObjectCount(), objects);
        EXPECT_EQ(cup->transform().localPosition(), recordedPosition);
    }
}

TEST_F(Bodies3D, after_each_step_a_body_writes_its_full_world_pose_even_under_a_turned_parent) {
    SceneObject* parent = Object("Parent", {1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f});
    SceneObject* o = Object("Spinner", {1.0f, 2.0f, 3.0f}, glm::vec3(0.0f), &parent->transform());
    auto* rb = Body(o);
    Box(o);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    rb->SetVelocity({2.0f, -1.0f, 0.5f});
    const glm::vec3 axis = glm::normalize(glm::vec3(1.0f, 2.0f, -1.0f));
    rb->SetAngularVelocity(axis * 90.0f);  // degrees per second
    Step(25);                              // half a second

    glm::vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.5f, 1e-3f);
    EXPECT_NEAR(p.z, 3.25f, 1e-3f);
    glm::quat expected = glm::angleAxis(glm::radians(45.0f), axis);
    EXPECT_LT(AngleBetween(o->transform().rotation(), expected), 0.05f);
    EXPECT_LT(AngleBetween(rb->rotation(), o->transform().rotation()), 1e-3f);
    EXPECT_EQ(o->transform().parent(), &parent->transform());
}

TEST_F(Bodies3D, moving_a_dynamic_body_or_its_parent_by_code_teleports_it_and_keeps_its_velocity) {
    SceneObject* parent = Object("Parent", glm::vec3(0.0f));
    SceneObject* o = Object("Child", {1.0f, 0.0f, 0.0f}, glm::vec3(0.0f), &parent->transform());
    auto* rb = Body(o);
    Box(o, glm::vec3(0.5f));
    rb->SetUseGravity(false);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    Step(50);
    ASSERT_NEAR(Position(o).x, 2.0f, 1e-3f);

    o->transform().SetPosition({-10.0f, 5.0f, 2.0f});
    Step(50);
    EXPECT_NEAR(Position(o).x, -9.0f, 1e-3f);
    EXPECT_NEAR(Position(o).y, 5.0f, 1e-4f);
    EXPECT_NEAR(Position(o).z, 2.0f, 1e-4f);

    parent->transform().SetPosition({0.0f, 100.0f, 0.0f});
    parent->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    glm::vec3 moved = Position(o);
    Step(1);
    EXPECT_NEAR(Position(o).x, moved.x + 0.02f, 1e-3f);
    EXPECT_NEAR(Position(o).y, moved.y, 1e-3f);
    EXPECT_LT(AngleBetween(rb->rotation(), engine::QuatFromEuler({0.0f, 0.0f, 90.0f})), 1e-2f);
}

TEST_F(Bodies3D, gravity_off_floats_on_falls_at_g_and_a_new_world_gravity_wakes_sleeping_bodies) {
    Floor();
    SceneObject* floating = FallingBox("Floating", {-3.0f, 6.0f, 0.0f});
    auto* rb = floating->GetComponent<Rigidbody3D>();
    rb->SetUseGravity(false);
    SceneObject* resting = FallingBox("Resting", {3.0f, 0.5f, 0.0f});
    Step(200);
    EXPECT_FLOAT_EQ(Position(floating).y, 6.0f);
    ASSERT_TRUE(resting->GetComponent<Rigidbody3D>()->IsSleeping());

    rb->SetUseGravity(true);
    Step(25);  // half a second of free fall
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.01f);
    EXPECT_NEAR(Position(floating).y, 6.0f - 0.5f * 9.81f * 0.25f, 0.03f);

    physics().SetGravity({0.0f, 9.81f, 0.0f});
    Step(25);
    EXPECT_GT(Position(resting).y, 1.0f);  // woke up and left the floor
    EXPECT_GT(rb->velocity().y, -0.1f);
}

struct ForceCase {
    const char* name;
    ForceMode3D mode;
    glm::vec3 force;
    glm::vec3 leverArm;  // from the centre of mass; zero means AddForce at the centre
    glm::vec3 torque;    // non-zero means AddTorque instead
    glm::vec3 expectedVelocity;         // m/s after one step
    glm::vec3 expectedAngularVelocity;  // degrees per second after one step
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

// A 2 kg box of 1 x 1 x 2 m (long along z): Ix = Iy = m (1 + 4) / 12, Iz = m (1 + 1) / 12.
constexpr float kMass = 2.0f;
constexpr float kIx = kMass * 5.0f / 12.0f;
constexpr float kIz = kMass * 2.0f / 12.0f;
constexpr float kDt = engine::Time::kFixedDeltaTime;
constexpr float kDegrees = 57.29578f;

class Forces3D : public Scene3D, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces3D, change_velocity_and_spin_by_newtons_laws) {
    const ForceCase& c = GetParam();
    SceneObject* o = Object("Box", glm::vec3(0.0f));
    auto* rb = Body(o, kMass);
    Box(o, {1.0f, 1.0f, 2.0f});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    ASSERT_NEAR(rb->inertiaTensor().x, kIx, 1e-4f);
    ASSERT_NEAR(rb->inertiaTensor().z, kIz, 1e-4f);
    if (c.torque != glm::vec3(0.0f)) rb->AddTorque(c.torque, c.mode);
    else if (c.leverArm == glm::vec3(0.0f)) rb->AddForce(c.force, c.mode);
    else rb->AddForceAtPosition(c.force, rb->worldCenterOfMass() + c.leverArm, c.mode);
    Step(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rb->velocity()[i], c.expectedVelocity[i], 1e-3f) << "axis " << i;
        EXPECT_NEAR(rb->angularVelocity()[i], c.expectedAngularVelocity[i], 0.02f) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Forces3D,
    ::testing::Values(
        // Δv = J / m, no spin from the centre.
        ForceCase{"impulse_at_centre", ForceMode3D::Impulse, {4, -2, 1}, {}, {}, {2, -1, 0.5f}, {}},
        // Δv = F dt / m, spread over the substeps.
        ForceCase{"force_at_centre", ForceMode3D::Force, {100, 0, 0}, {}, {}, {1, 0, 0}, {}},
        // Δv = a dt and Δv = given, whatever the mass.
        ForceCase{"acceleration_at_centre", ForceMode3D::Acceleration, {0, 0, 50}, {}, {}, {0, 0, 1}, {}},
        ForceCase{"velocity_change_at_centre", ForceMode3D::VelocityChange, {0, 3, 0}, {}, {}, {0, 3, 0}, {}},
        // Off the centre: Δω = r × J / I (here about +z and about -x).
        ForceCase{"impulse_off_centre_spins", ForceMode3D::Impulse, {0, 1, 0}, {0.5f, 0, 0}, {},
                  {0, 0.5f, 0}, {0, 0, 0.5f / kIz * kDegrees}},
        ForceCase{"force_off_centre_spins", ForceMode3D::Force, {0, 10, 0}, {0, 0, 1}, {},
                  {0, 10 * kDt / kMass, 0}, {-10 * kDt / kIx * kDegrees, 0, 0}},
        // Angular impulse L: Δω = L / I; a torque τ: Δω = τ dt / I.
        ForceCase{"angular_impulse", ForceMode3D::Impulse, {}, {}, {0, 0, 0.5f}, {}, {0, 0, 0.5f / kIz * kDegrees}},
        ForceCase{"torque", ForceMode3D::Force, {}, {}, {5, 0, 0}, {}, {5 * kDt / kIx * kDegrees, 0, 0}},
        // Angular velocity change in degrees per second, whatever the inertia.
        ForceCase{"angular_velocity_change", ForceMode3D::VelocityChange, {}, {}, {0, 90, 0}, {}, {0, 90, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies3D, children_colliders_make_one_compound_body_with_mass_spread_by_volume) {
    Floor();
    SceneObject* root = Object("Block", {0.0f, 3.0f, 0.0f});
    auto* rb = Body(root, 9.0f);
    SceneObject* small = Object("Small", {-1.0f, 3.0f, 0.0f}, glm::vec3(0.0f), &root->transform());
    Box(small);                         // 1 m³
    SceneObject* big = Object("Big", {1.5f, 3.0f, 0.0f}, glm::vec3(0.0f), &root->transform());
    Box(big, glm::vec3(2.0f));          // 8 m³
    SceneObject* pick = Object("Pick", {0.0f, 3.0f, 0.0f}, glm::vec3(0.0f), &root->transform());
    Sphere(pick, 0.3f)->SetIsTrigger(true);  // no mass, not part of the shape
    EXPECT_EQ(rb->shapeCount(), 2);
    EXPECT_EQ(small->GetComponent<BoxCollider3D>()->attachedRigidbody(), rb);
    // Centre of mass: (-1 · 1 + 1.5 · 8) / 9 along x.
    EXPECT_NEAR(rb->centerOfMass().x, 11.0f / 9.0f, 1e-4f);
    EXPECT_EQ(physics().bodyCount(), 1);

    Step(200);
    // The whole block fell as one: both parts kept their offsets and rest on the floor.
    EXPECT_NEAR(Position(big).y, 1.0f, 0.03f);
    EXPECT_NEAR(Position(small).y, Position(big).y, 0.01f);
    EXPECT_NEAR(Position(big).x - Position(small).x, 2.5f, 1e-3f);
    EXPECT_NEAR(Position(pick).y, Position(root).y, 1e-5f);

    // A part switched off leaves the shape; the centre of mass moves to the big part.
    small->GetComponent<BoxCollider3D>()->SetEnabled(false);
    EXPECT_EQ(rb->shapeCount(), 1);
    EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4f);

    // Without the body, its colliders become static ground that stays where it is.
    world.Destroy(rb);
    Step(50);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_FALSE(big->GetComponent<BoxCollider3D>()->attachedRigidbody());
    EXPECT_TRUE(big->GetComponent<BoxCollider3D>()->hasShape());
    EXPECT_NEAR(Position(big).y, 1.0f, 0.03f);
}

TEST_F(Bodies3D, a_body_added_after_its_collider_takes_the_static_collider_over) {
    SceneObject* o = Object("Crate", {0.0f, 5.0f, 0.0f});
    auto* box = Box(o);
    ASSERT_EQ(physics().collisionObjectCount(), 1);  // static
    auto* rb = Body(o);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(rb->shapeCount(), 1);
    EXPECT_EQ(physics().collisionObjectCount(), 1);
    Step(10);
    EXPECT_LT(Position(o).y, 5.0f);
}

TEST_F(Bodies3D, the_same_scene_run_twice_gives_exactly_the_same_poses) {
    auto run = [](std::vector<glm::vec3>& positions, std::vector<glm::quat>& rotations) {
        engine::World w;
        w.MakeCurrent();
        SceneObject* floor = w.CreateObject("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider3D>()->SetSize({20.0f, 1.0f, 20.0f});
        std::vector<SceneObject*> pieces;
        for (int i = 0; i < 6; ++i) {
            SceneObject* o = w.CreateObject("Piece3D");
            o->transform().SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            o->transform().SetEulerAngles({10.0f * i, 20.0f * i, 5.0f});
            o->AddComponent<Rigidbody3D>()->SetMass(1.0f + i);
            if (i % 2) o->AddComponent<BoxCollider3D>()->SetSize({0.6f, 0.4f, 0.8f});
            else o->AddComponent<CylinderCollider3D>()->SetRadius(0.3f);
            pieces.push_back(o);
        }
        pieces[0]->GetComponent<Rigidbody3D>()->AddImpulse({1.0f, 2.0f, 0.5f}, {0.2f, 1.2f, 0.0f});
        for (int i = 0; i < 150; ++i) w.Tick(engine::Time::kFixedDeltaTime);
        for (SceneObject* o : pieces) {
            positions.push_back(o->transform().position());
            rotations.push_back(o->transform().rotation());
        }
    };
    std::vector<glm::vec3> p1, p2;
    std::vector<glm::quat> r1, r2;
    run(p1, r1);
    run(p2, r2);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(r1, r2);
}

TEST_F(Bodies3D, bad_values_are_refused_with_an_error_and_change_nothing) {
    engine::LogCapture log;
    SceneObject* o = FallingBox("Box", glm::vec3(0.0f));
    auto* rb = o->GetComponent<Rigidbody3D>();
    rb->SetMass(-1.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    physics().SetSubsteps(0);
    EXPECT_EQ(physics().substeps(), 2);
    physics().SetLayerCollision(3, 40, false);
    auto* flat = Object("Flat", glm::vec3(5.0f))->AddComponent<BoxCollider3D>();
    flat->SetSize({1.0f, 0.0f, 1.0f});
    EXPECT_FALSE(flat->hasShape());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[Physics3D] BoxCollider3D on 'Flat': size must be positive"));
    EXPECT_EQ(physics().collisionObjectCount(), 1);
}

}  // namespace
}  // namespace physics3d_test
