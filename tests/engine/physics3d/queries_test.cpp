// Ray casts and sphere overlaps: nearest hits, layer masks, enabled switches,
// static colliders and bodies' parts, triggers as pick targets, distance limits.
#include <functional>

#include "engine/core/log.h"
#include "engine/render/ray.h"
#include "tests/engine/physics3d/physics3d_scene.h"

namespace physics3d_test {
namespace {

using engine::LayerBit;

// Along +z from the origin: a kinematic box "Near" (layer 0) whose face is at
// z = 4.5 and a static box "Far" (layer 3) whose face is at z = 9.5. Off to the
// side, at x = 3, a trigger sphere "Pick" (layer 5).
class Rays3D : public Scene3D {
public:
    // Distances to a face are the centre less half the size: 5 - 0.5 = 4.5 for Near, 10 - 0.5 =
    // 9.5 for Far, 2 - 0.25 = 1.75 for Pick. The ray table and the tests below rely on them, so
    // moving an object here shifts their numbers.
    Rays3D() {
        nearBox = Object("Near", {0.0f, 0.0f, 5.0f});
        // Kinematic, so Near keeps its place in the cases that step the world before the ray.
        Body(nearBox, 1.0f, true);
        Box(nearBox);
        farBox = Object("Far", {0.0f, 0.0f, 10.0f});
        farBox->SetLayer(3);
        Box(farBox);
        pick = Object("Pick", {3.0f, 0.2f, 2.0f});
        pick->SetLayer(5);
        Sphere(pick, 0.25f)->SetIsTrigger(true);
    }
    SceneObject* nearBox = nullptr;
    SceneObject* farBox = nullptr;
    SceneObject* pick = nullptr;
};

// One row of the table: setup changes the fixture's scene before the ray is cast, and a null one
// leaves it as built. With a null expected name the row's distance is not looked at.
struct RayCase {
    const char* name;
    std::function<void(Rays3D&)> setup;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    engine::LayerMask mask;
    const char* expected;  // object name of the hit collider; null: no hit
    float distance;
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

// Height 0.2 lies within the boxes, which span -0.5 to 0.5, and keeps the ray off the diagonal x =
// y that splits the crate mesh's front and back faces, so it does not strike an edge shared by two
// triangles.
constexpr glm::vec3 kFromOrigin{0.0f, 0.2f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr float kAny = engine::Physics3DSystem::kUnlimited;
constexpr engine::LayerMask kAll = engine::kAllLayers;

class RayTable3D : public Rays3D, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable3D, finds_the_nearest_collider_that_passes_the_filters) {
    const RayCase& c = GetParam();
    if (c.setup) c.setup(*this);
    engine::RaycastHit hit = engine::Physics3D::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
    if (!c.expected) {
        // The message is evaluated only when the check fails, that is when there is a hit, so the
        // collider is not dereferenced on a miss.
        EXPECT_FALSE(hit) << "hit " << hit.collider->object().name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    // Distance is in world units, not multiples of the direction: for {0, 0, 7} the hit is
    // expected at 4.5, not 4.5 / 7, so the point is rebuilt from the unit vector.
    glm::vec3 unit = glm::normalize(c.direction);
    EXPECT_LT(glm::distance(hit.point, c.origin + unit * hit.distance), 1e-3f);
    EXPECT_LT(glm::dot(hit.normal, unit), 0.0f);  // faces back towards the origin
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayTable3D,
    ::testing::Values(
        RayCase{"nearest_of_two", nullptr, kFromOrigin, kForward, kAny, kAll, "Near", 4.5f},
        RayCase{"direction_need_not_be_unit_length", nullptr, kFromOrigin, {0, 0, 7}, kAny, kAll, "Near", 4.5f},
        RayCase{"layer_mask_skips_the_nearer", nullptr, kFromOrigin, kForward, kAny, LayerBit(3), "Far", 9.5f},
        RayCase{"mask_of_other_layers_finds_nothing", nullptr, kFromOrigin, kForward, kAny, LayerBit(7), nullptr, 0},
        RayCase{"disabled_collider_is_skipped",
                [](Rays3D& r) { r.nearBox->GetComponent<BoxCollider3D>()->SetEnabled(false); }, kFromOrigin, kForward,
                kAny, kAll, "Far", 9.5f},
        RayCase{"inactive_object_is_skipped", [](Rays3D& r) { r.nearBox->SetActive(false); }, kFromOrigin, kForward,
                kAny, kAll, "Far", 9.5f},
        RayCase{"layer_changed_by_code_counts_at_once", [](Rays3D& r) { r.farBox->SetLayer(0); }, kFromOrigin,
                kForward, kAny, LayerBit(3), nullptr, 0},
        RayCase{"distance_limit_stops_short", nullptr, kFromOrigin, kForward, 4.4f, kAll, nullptr, 0},
        RayCase{"distance_limit_just_reaches", nullptr, kFromOrigin, kForward, 4.6f, kAll, "Near", 4.5f},
        RayCase{"static_collider_moved_by_code_is_found_at_its_new_place",
                [](Rays3D& r) { r.farBox->transform().SetPosition({0.0f, 0.0f, 3.0f}); }, kFromOrigin, kForward, kAny,
                kAll, "Far", 2.5f},
        RayCase{"trigger_pick_target_is_hit", nullptr, {3.0f, 0.2f, 0.0f}, kForward, kAny, kAll, "Pick", 1.75f},
        RayCase{"triggers_are_skipped_when_queries_ignore_them",
                [](Rays3D& r) { r.physics().SetQueriesHitTriggers(false); }, {3.0f, 0.2f, 0.0f}, kForward, kAny, kAll,
                nullptr, 0},
        RayCase{"part_of_a_body_is_reported_as_its_own_collider",
                [](Rays3D& r) {
                    SceneObject* root = r.Object("Block", {-3.0f, 0.0f, 5.0f});
                    // The root has a body but no collider of its own; both child boxes belong to
                    // it. Top spans y 2.5 to 3.5, above the ray at 0.2, so the hit must name Part,
                    // not its sibling or the root.
                    r.Body(root, 1.0f, true);
                    r.Box(r.Object("Top", {-3.0f, 3.0f, 5.0f}, {}, &root->transform()));
                    r.Box(r.Object("Part", {-3.0f, 0.0f, 5.0f}, {}, &root->transform()));
                },
                {-3.0f, 0.2f, 0.0f}, kForward, kAny, kAll, "Part", 4.5f},
        RayCase{"moving_body_is_found_where_the_last_step_left_it",
                [](Rays3D& r) {
                    SceneObject* runner = r.Object("Runner", {-6.0f, 0.2f, 0.0f});
                    Rigidbody3D* rb = r.Body(runner);
                    r.Sphere(runner, 0.5f);
                    rb->SetUseGravity(false);
                    // 200 m/s over five steps of 0.02 s gives z = 20. The ray comes down from y =
                    // 5 and meets the sphere's top at 0.2 + 0.5 = 0.7, hence 4.3.
                    rb->SetVelocity({0.0f, 0.0f, 200.0f});
                    r.Step(5);  // z = 20
                },
                {-6.0f, 5.0f, 20.0f}, {0, -1, 0}, kAny, kAll, "Runner", 4.3f},
        RayCase{"trigger_on_a_moving_body_goes_with_it",
                [](Rays3D& r) {
                    SceneObject* carrier = r.Object("Carrier", {-9.0f, 0.2f, 0.0f});
                    Rigidbody3D* rb = r.Body(carrier);
                    r.Box(carrier, glm::vec3(0.2f));
                    // The trigger sits on a child without a body. Its top at 0.7 covers the
                    // carrier's box, whose top is at 0.3, so the ray meets Handle at 4.3; a
                    // trigger left behind at z = 0 would let it reach Carrier at 4.7.
                    SceneObject* handle = r.Object("Handle", {-9.0f, 0.2f, 0.0f}, {}, &carrier->transform());
                    r.Sphere(handle, 0.5f)->SetIsTrigger(true);
                    rb->SetUseGravity(false);
                    rb->SetVelocity({0.0f, 0.0f, 50.0f});
                    r.Step(10);  // z = 10
                },
                {-9.0f, 5.0f, 10.0f}, {0, -1, 0}, kAny, kAll, "Handle", 4.3f},
        RayCase{"collider_scales_with_its_object_after_a_rebuild",
                [](Rays3D& r) {
                    // Scaled before the centre is set, so that the rebuild picks the scale up. It
                    // stretches the offset too: -0.25 * 4 = -1 moves the centre to 9, and half of
                    // the 4 m depth brings the face to 7.
                    r.farBox->transform().SetLocalScale({1.0f, 1.0f, 4.0f});
                    auto* box = r.farBox->GetComponent<BoxCollider3D>();
                    box->SetCenter({0.0f, 0.0f, -0.25f});  // rebuilds: centre at z = 9, 4 m deep
                },
                kFromOrigin, kForward, kAny, LayerBit(3), "Far", 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rays3D, a_hit_knows_its_body_and_the_ray_overload_matches) {
    engine::RaycastHit hit = engine::Physics3D::Raycast(engine::Ray{kFromOrigin, kForward});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody(), nearBox->GetComponent<Rigidbody3D>());
    EXPECT_LT(glm::distance(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f)), 1e-4f);
    engine::RaycastHit far = engine::Physics3D::Raycast(kFromOrigin, kForward, kAny, LayerBit(3));
    EXPECT_EQ(far.rigidbody(), nullptr);
}

TEST_F(Rays3D, raycast_all_reports_each_collider_once_nearest_first) {
    // A closed static mesh: a ray crosses two of its faces but reports it once.
    SceneObject* crate = Object("Crate", {0.0f, 0.0f, 15.0f});
    std::vector<glm::vec3> v;
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
    // The triangle list below names corners by these numbers, two triangles to a face.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    crate->AddComponent<MeshCollider3D>()->SetMesh(
        v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    std::vector<engine::RaycastHit> hits;
    ASSERT_EQ(engine::Physics3D::RaycastAll(kFromOrigin, kForward, hits), 3);
    EXPECT_EQ(hits[0].collider->object().name(), "Near");
    EXPECT_EQ(hits[1].collider->object().name(), "Far");
    EXPECT_EQ(hits[2].collider->object().name(), "Crate");
    EXPECT_NEAR(hits[2].distance, 14.5f, 2e-3f);
    // The mask drops Far on layer 3 and the 12 m limit drops Crate at 14.5, which leaves Near.
    EXPECT_EQ(engine::Physics3D::RaycastAll(kFromOrigin, kForward, hits, 12.0f, LayerBit(0)), 1);
}

TEST_F(Rays3D, overlap_sphere_finds_touched_colliders_by_mask_into_the_callers_buffer) {
    Collider3D* found[4] = {};
    EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 4.2f}, 0.2f, found), 0);  // 10 cm short of Near
    ASSERT_EQ(physics().OverlapSphere({0.0f, 0.0f, 4.2f}, 0.4f, found), 1);
    EXPECT_EQ(&found[0]->object(), nearBox);
    // The sphere reaches from z = 4.5 to 10.5. Near ends at 5.5 and Far starts at 9.5, both 2 m
    // from its centre, while Pick is more than 6 m away.
    EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 7.5f}, 3.0f, found), 2);
    EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 7.5f}, 3.0f, found, LayerBit(3)), 1);
    EXPECT_EQ(&found[0]->object(), farBox);
    EXPECT_EQ(physics().OverlapSphere({3.0f, 0.2f, 2.0f}, 0.1f, found), 1);  // inside the trigger
    // Two colliders touch, but the span holds one, so the count is capped by the buffer's size.
    EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 7.5f}, 3.0f, std::span<Collider3D*>(found, 1)), 1);
}

TEST_F(Rays3D, a_zero_direction_is_refused_with_an_error) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::Physics3D::Raycast(kFromOrigin, glm::vec3(0.0f)));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Physics3D] Raycast: the direction must be a non-zero vector"));
}

}  // namespace
}  // namespace physics3d_test
