// The layer matrix: which layers' bodies and static colliders meet, and
// changes at run time (of the matrix and of an object's layer).
#include "engine/core/log.h"
#include "tests/engine/physics3d/physics3d_scene.h"

namespace physics3d_test {
namespace {

struct LayerCase {
    const char* name;
    int boxLayer;
    int floorLayer;
    int ignoreA, ignoreB;  // SetLayerCollision(ignoreA, ignoreB, false) before the drop; -1: none
    bool fallsThrough;
    friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
};

class LayerTable3D : public Scene3D, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTable3D, a_dropped_box_lands_or_passes_through_by_the_matrix) {
    const LayerCase& c = GetParam();
    if (c.ignoreA >= 0) physics().SetLayerCollision(c.ignoreA, c.ignoreB, false);
    Floor()->SetLayer(c.floorLayer);
    SceneObject* box = FallingBox("Box", {0.0f, 2.0f, 0.0f});
    box->SetLayer(c.boxLayer);
    Step(100);
    if (c.fallsThrough) EXPECT_LT(Position(box).y, -2.0f);
    else EXPECT_NEAR(Position(box).y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, LayerTable3D,
                         ::testing::Values(LayerCase{"every_layer_meets_every_layer_by_default", 8, 9, -1, -1, false},
                                           LayerCase{"an_ignored_pair_passes_through", 8, 9, 9, 8, true},
                                           LayerCase{"an_ignored_layer_with_itself", 4, 4, 4, 4, true},
                                           LayerCase{"other_pairs_still_meet", 8, 10, 8, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using Layers3D = Scene3D;

TEST_F(Layers3D, changes_at_run_time_drop_what_rests_on_the_floor) {
    SceneObject* floor = Floor();
    SceneObject* a = FallingBox("A", {-2.0f, 0.5f, 0.0f});
    SceneObject* b = FallingBox("B", {2.0f, 0.5f, 0.0f});
    b->SetLayer(6);
    Step(150);
    ASSERT_TRUE(a->GetComponent<Rigidbody3D>()->IsSleeping());

    // The matrix: bodies on layer 0 stop meeting the floor, even asleep.
    physics().SetLayerCollision(0, 0, false);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(0, 0));
    EXPECT_EQ(physics().CollisionMask(0) & engine::LayerBit(0), 0u);
    Step(30);
    EXPECT_LT(Position(a).y, 0.0f);
    EXPECT_NEAR(Position(b).y, 0.5f, 0.02f);

    // An object's layer: B, asleep again, moves onto layer 0 and falls too.
    Step(120);
    ASSERT_TRUE(b->GetComponent<Rigidbody3D>()->IsSleeping());
    b->SetLayer(0);
    Step(30);
    EXPECT_LT(Position(b).y, 0.0f);
    EXPECT_EQ(floor->layer(), 0);
}

}  // namespace
}  // namespace physics3d_test
