/*
 * Checks the rotation convention, the conversion between Euler angles and quaternions, parenting,
 * and the change stamps of transforms. Tables of cases feed the EulerConvention and ChangeStamp
 * tests, and the other tests spell out their poses. Most poses are compared through Near, which
 * allows for rounding, while the matrices in the stamp test must match exactly. Each test that
 * needs objects builds its own world, but the stamp counter is read from the Transform class, not
 * from a world.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "common/case_names.h"

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // The tolerance is absolute and applies to each component separately, so all three must be
    // within eps. On failure both vectors are printed.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Angles in degrees, and where the object's right, up and forward axes must then point. With no
// rotation these are +x, +y and +z.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 right, up, forward;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

// Rotations apply z first, then x, then y.
TEST_P(EulerConvention, axes_follow_z_then_x_then_y) {
    engine::World world;
    auto& t = world.CreateObject("T")->transform();
    // The object has no parent, so its local rotation is also its world rotation and the axes can
    // be compared directly.
    t.SetLocalEulerAngles(GetParam().euler);
    EXPECT_TRUE(Near(t.right(), GetParam().right));
    EXPECT_TRUE(Near(t.up(), GetParam().up));
    EXPECT_TRUE(Near(t.forward(), GetParam().forward));
}

// The single-axis cases fix the direction of each turn and the two-axis cases fix the order. For
// {90, 0, 90} the right axis goes from (1,0,0) to (0,1,0) by z, then to (0,0,1) by x. With x first
// it would stay (1,0,0) and then end at (0,1,0).
INSTANTIATE_TEST_SUITE_P(
    Axes, EulerConvention,
    ::testing::Values(EulerCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
                      EulerCase{{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerCase{{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                      // z then y: the rolled right axis (0,1,0) is untouched by the yaw
                      EulerCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                      // z then x: the rolled up axis (-1,0,0) is untouched by the pitch
                      EulerCase{{90, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}),
                         [](const auto& info) { return kestova_test::CaseName("x", info.param.euler.x, "y", info.param.euler.y, "z", info.param.euler.z); });

TEST(EulerReadBack, angles_come_back_in_0_to_360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 5, 270}, {0, 0, -90}, {45, 200, 10}};
    for (const auto& e : cases) {
        glm::quat q = engine::QuatFromEuler(e);
        glm::vec3 back = engine::EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to come back as 0, not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        glm::quat again = engine::QuatFromEuler(back);
        // The angles may differ from those put in, since several sets describe one rotation, so
        // the rotations are compared instead. q and -q are the same rotation, hence the absolute
        // value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_TRUE(Near(engine::EulerFromQuat(engine::QuatFromEuler({0, 0, -90})), {0, 0, 270}));
}

TEST(TransformHierarchy, world_values_compose_and_reparenting_keeps_the_world_pose) {
    engine::World world;
    auto& parent = world.CreateObject("P")->transform();
    auto& child = world.CreateObject("C")->transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});

    // Keeping the world pose means solving for new local values. From the parent at (10,0,0) the
    // child lies at (-9,0,0); turning that back by 90 degrees gives (0,9,0), and halving it for
    // the scale of 2 gives (0,4.5,0). The local scale becomes 1/2 for the same reason.
    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.position(), {1, 0, 0}));
    EXPECT_TRUE(Near(child.localPosition(), {0, 4.5f, 0}));
    EXPECT_TRUE(Near(child.localScale(), {0.5f, 0.5f, 0.5f}));

    child.SetParent(nullptr, false);
    EXPECT_TRUE(Near(child.position(), {0, 4.5f, 0})) << "without the parent the local values are the world ones";
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(child.position(), {10, 2, 0})) << "local (1, 0) scaled by 2 and rotated by 90";
    // A world position is turned into a local one through the parent: (-10,0,5) relative to it,
    // (0,10,5) after turning back, (0,5,2.5) after the scale. Reading it back composes these
    // again.
    child.SetPosition({0, 0, 5});
    EXPECT_TRUE(Near(child.position(), {0, 0, 5}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(parent.TransformPoint({3, 4, 5})), {3, 4, 5}));
}

TEST(TransformHierarchy, refuses_to_parent_under_its_own_child) {
    engine::World world;
    auto& a = world.CreateObject("A")->transform();
    auto& b = world.CreateObject("B", &a)->transform();
    // The request is dropped and both links stay as they were. If it were accepted, a and b would
    // be each other's parent and a walk up the parents would never end.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace

namespace {

// Per-step readers skip objects whose world change stamp did not grow: a write
// that forgot to take a stamp would leave a moved object's body behind.
struct StampCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // three transforms as arguments.
    void (*write)(engine::Transform& parent, engine::Transform& child, engine::Transform& other);
};

class ChangeStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(ChangeStamp, every_write_of_the_object_or_an_ancestor_makes_its_world_stamp_newer) {
    engine::World world;
    auto& parent = world.CreateObject("Parent")->transform();
    auto& child = world.CreateObject("Child", &parent)->transform();
    auto& other = world.CreateObject("Other")->transform();
    other.SetPosition({1, 2, 3});
    // Taken after the setup writes, so the stamps of all three objects are at or below it and only
    // a later write can exceed it.
    const std::uint64_t before = engine::Transform::CurrentStamp();
    // Reads and sibling order leave the pose, and the stamp, alone.
    (void)child.position();
    (void)child.lossyScale();
    child.SetAsFirstSibling();
    EXPECT_LE(child.worldChangeStamp(), before);
    (void)child.worldToLocalMatrix();  // kept until a write
    GetParam().write(parent, child, other);
    // Must hold even when only the parent was written, so the child's stamp has to take its
    // ancestors into account.
    EXPECT_GT(child.worldChangeStamp(), before);
    EXPECT_LE(other.worldChangeStamp(), before) << "an unrelated object keeps its stamp";
    // The kept matrices are what composing afresh gives, to the bit.
    glm::mat4 fresh = child.localMatrix();
    // Ancestors multiply from the left, because a point goes through the child's own matrix first
    // and the root's last.
    for (const engine::Transform* t = child.parent(); t; t = t->parent()) fresh = t->localMatrix() * fresh;
    EXPECT_EQ(child.localToWorldMatrix(), fresh);
    // The inverse was already read before the write, so one kept by mistake would show up here.
    // Exact equality also requires it to be the inverse of the whole composed matrix.
    EXPECT_EQ(child.worldToLocalMatrix(), glm::inverse(fresh));
}

// The parent cases leave the child's own values alone. Reparenting with the world pose kept, and
// moving to the root from a parent that was never moved, leave the world pose as it was, yet the
// stamp must still grow.
INSTANTIATE_TEST_SUITE_P(
    Writes, ChangeStamp,
    ::testing::Values(
        StampCase{"local_position", [](auto&, auto& c, auto&) { c.SetLocalPosition({1, 0, 0}); }},
        StampCase{"local_rotation", [](auto&, auto& c, auto&) { c.SetLocalEulerAngles({0, 0, 30}); }},
        StampCase{"local_scale", [](auto&, auto& c, auto&) { c.SetLocalScale({2, 2, 2}); }},
        StampCase{"restored_local_pose", [](auto&, auto& c, auto&) { c.RestoreLocalPose({0, 0, 0}, {1, 0, 0, 0}); }},
        StampCase{"world_position", [](auto&, auto& c, auto&) { c.SetPosition({0, 1, 0}); }},
        StampCase{"world_rotation", [](auto&, auto& c, auto&) { c.SetEulerAngles({0, 0, 10}); }},
        StampCase{"translate", [](auto&, auto& c, auto&) { c.Translate({0, 0, 1}); }},
        StampCase{"rotate", [](auto&, auto& c, auto&) { c.Rotate({0, 0, 5}); }},
        StampCase{"parent_moved", [](auto& p, auto&, auto&) { p.SetLocalPosition({0, 5, 0}); }},
        StampCase{"parent_turned", [](auto& p, auto&, auto&) { p.SetLocalEulerAngles({0, 0, 90}); }},
        StampCase{"parent_scaled", [](auto& p, auto&, auto&) { p.SetLocalScale({2, 0.5f, 3}); }},
        StampCase{"reparented_keeping_local_values", [](auto&, auto& c, auto& o) { c.SetParent(&o, false); }},
        StampCase{"reparented_keeping_the_world_pose", [](auto&, auto& c, auto& o) { c.SetParent(&o, true); }},
        StampCase{"taken_to_the_root", [](auto&, auto& c, auto&) { c.SetParent(nullptr, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
