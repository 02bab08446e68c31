/*
 * Checks what cup pyramids and road blocks do when a vehicle enters their trigger, and how a
 * bedside drawer places its two shelves. The obstacle tests build one with Build, which already
 * calls Init once, then call Hit to set the vehicle's speed and deliver the trigger event
 * directly. The effect on the vehicle is read from the rover's force queue, the effect on the
 * pieces from their 3D bodies. Calling Init again stands for a new placement, which must make the
 * obstacle ready for another hit.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/bedside_drawer_behavior.h"
#include "game/world/obstacle_builders.h"

namespace {

using obstacle_builders::Build;
using obstacle_builders::Kind;
using obstacle_builders::Obstacle;

// A vehicle on layer Rover with its centre of mass at (0, 1), depth 2, that
// is not running: the brake it receives stays in its queue. Obstacles stand
// far off so no real contact happens; hits are delivered by hand.
class ObstacleHit : public ::testing::Test {
protected:
    engine::World world;
    engine::Rigidbody2D* body = nullptr;
    engine::BoxCollider2D* hull = nullptr;
    Kestova::RoverBehavior* rover = nullptr;
    const glm::vec3 farAway{100.0f, 0.0f, 0.0f};

    void SetUp() override {
        world.MakeCurrent();
        auto* vehicle = world.CreateObject("Vehicle");
        vehicle->SetLayer(Kestova::LayerNumber(Kestova::PhysicsLayer::Rover));
        vehicle->transform().SetPosition({0.0f, 1.0f, 2.0f});
        body = vehicle->AddComponent<engine::Rigidbody2D>();
        // Without this, ticking the world would add a fall to the velocity that Hit sets.
        body->SetGravityScale(0.0f);
        hull = vehicle->AddComponent<engine::BoxCollider2D>();
        hull->SetSize({2.0f, 1.0f});
        rover = vehicle->AddComponent<Kestova::RoverBehavior>();
    }

    // The velocity is set before the event because the brake and the push depend on it, and set
    // again on each call so that repeated hits arrive at the same speed.
    void Hit(const Obstacle& o, float speed) {
        body->SetVelocity({speed, 0.0f});
        world.SendTriggerEnter2D(*o.behavior, *hull);
    }

    // Counts impulse entries and skips other force modes. The queue is not emptied between hits,
    // so the number is a running total for the test.
    std::size_t Brakes() const {
        std::size_t n = 0;
        for (const auto& f : rover->QueuedForces()) n += f.mode == engine::ForceMode2D::Impulse;
        return n;
    }
};

// One row of the table. For an unbraked case brake is 0 and contact stays at zero, and neither is
// checked.
struct FigureCase {
    const char* name;
    Kind kind;
    float speed;
    bool braked;
    float brake;          // impulse against the motion
    glm::vec2 contact;    // where the brake acts
    float push;           // speed × (2 − b), before the fall-off
    float referenceY;     // the point the pieces fly away from
};

class ObstacleFigures : public ObstacleHit, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(ObstacleFigures, a_slow_vehicle_is_braked_and_every_piece_within_5_units_is_pushed) {
    const FigureCase& c = GetParam();
    // Shares the vehicle's depth of 2, so the distances to the pieces lie purely along x or y.
    const glm::vec3 reference{0.0f, c.referenceY, 2.0f};
    // Fall-off g = 0.8 at distance 1, 0.4 at 3, nothing at 6.
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0};
    Obstacle o = Build(world, c.kind, farAway, {reference + x, reference + 3.0f * y, reference + 6.0f * x});
    Hit(o, c.speed);

    // Has to stop the test on a mismatch, since back() on an empty queue is undefined.
    ASSERT_EQ(Brakes(), c.braked ? 1u : 0u);
    if (c.braked) {
        const auto& brake = rover->QueuedForces().back();
        EXPECT_NEAR(glm::length(brake.force - glm::vec2(-c.brake, 0.0f)), 0.0f, 1e-4f);
        ASSERT_TRUE(brake.withPosition);
        EXPECT_NEAR(glm::length(brake.position - c.contact), 0.0f, 1e-4f);
    }
    // Pieces weigh 1 kg: the velocity is the impulse, whatever point it was applied at.
    EXPECT_NEAR(glm::length(o.pieces[0]->velocity() - glm::vec3(c.push * 0.8f, 0, 0)), 0.0f, 1e-3f);
    // For the cases at speed 2 the push is 2.4, so the piece at distance 1 gets 2.4 × 0.8 = 1.92
    // along x and this one, at distance 3, gets 2.4 × 0.4 = 0.96 along y.
    EXPECT_NEAR(glm::length(o.pieces[1]->velocity() - glm::vec3(0, c.push * 0.4f, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(o.pieces[2]->velocity()), 0.0f, 1e-5f);
    // The piece at distance 6 gets no push but is released like the others, so it falls instead of
    // hanging in the air.
    for (auto* piece : o.pieces) {
        EXPECT_FALSE(piece->isKinematic());
        EXPECT_TRUE(piece->useGravity());
    }
}

// Speed 2: b = 0.8, brake 5 × 0.8 = 4, push 2 × 1.2. Speed 12: b = 0, push 12 × 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleFigures,
    ::testing::Values(FigureCase{"cups_at_2", Kind::CupPyramid, 2.0f, true, 4.0f, {0.0f, 0.75f}, 2.4f, 1.0f},
                      FigureCase{"cups_at_12", Kind::CupPyramid, 12.0f, false, 0.0f, {}, 24.0f, 1.0f},
                      FigureCase{"block_at_2", Kind::RoadBlock, 2.0f, true, 4.0f, {0.0f, 0.5f}, 2.4f, 0.5f},
                      FigureCase{"block_at_12", Kind::RoadBlock, 12.0f, false, 0.0f, {}, 24.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// brakesAfterTwoEntries is the total after both hits, and triggerStaysOn the trigger's state at
// that moment.
struct ReentryCase {
    const char* name;
    Kind kind;
    std::size_t brakesAfterTwoEntries;
    bool triggerStaysOn;
};

class ObstacleReentry : public ObstacleHit, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(ObstacleReentry, a_road_block_bursts_on_every_entry_a_cup_pyramid_once_per_placement) {
    Obstacle o = Build(world, GetParam().kind, farAway, {{1, 1, 2}});
    Hit(o, 2.0f);
    // No Init in between: the pyramid has to ignore this hit and keep its total at 1, while the
    // road block brakes again and reaches 2.
    Hit(o, 2.0f);
    EXPECT_EQ(Brakes(), GetParam().brakesAfterTwoEntries);
    EXPECT_EQ(o.trigger->enabled(), GetParam().triggerStaysOn);

    // A new placement arms the obstacle again, so the totals become 2 for the pyramid and 3 for
    // the road block.
    o.initialized->Init();
    Hit(o, 2.0f);
    EXPECT_EQ(Brakes(), GetParam().brakesAfterTwoEntries + 1) << "placed again, it bursts again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleReentry,
                         ::testing::Values(ReentryCase{"cup_pyramid", Kind::CupPyramid, 1u, false},
                                           ReentryCase{"road_block", Kind::RoadBlock, 2u, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleHit, a_road_block_shows_its_pieces_only_once_hit_and_init_puts_everything_back) {
    Obstacle o = Build(world, Kind::RoadBlock, farAway, {{1, 1, 2}, {-1, 2, 2}});
    // Taken before the hit, and in local space, as the pose Init has to restore.
    const glm::vec3 rest0 = o.pieces[0]->transform().localPosition();
    EXPECT_FALSE(o.pieces[0]->object().activeSelf()) << "hidden from creation";
    EXPECT_TRUE(o.visual->activeSelf());

    Hit(o, 2.0f);
    EXPECT_FALSE(o.visual->activeSelf());
    EXPECT_TRUE(o.pieces[0]->object().activeSelf());
    // 0.4 seconds of simulation, so that the later check has a real displacement to undo.
    for (int i = 0; i < 20; ++i) world.Tick(0.02f);
    ASSERT_GT(glm::length(o.pieces[0]->transform().localPosition() - rest0), 0.1f) << "the piece flew";

    o.initialized->Init();
    EXPECT_TRUE(o.visual->activeSelf());
    EXPECT_TRUE(o.trigger->enabled());
    EXPECT_TRUE(o.pieces[0]->object().activeSelf()) << "shown pieces are not hidden again";
    EXPECT_TRUE(o.pieces[0]->isKinematic());
    EXPECT_FALSE(o.pieces[0]->useGravity());
    EXPECT_NEAR(glm::length(o.pieces[0]->transform().localPosition() - rest0), 0.0f, 1e-5f);
    // A velocity left over from the flight, or a body still under gravity, would carry the piece
    // away during these ticks even though Init had put it back.
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    EXPECT_NEAR(glm::length(o.pieces[0]->transform().localPosition() - rest0), 0.0f, 1e-5f) << "and stays there";
}

TEST(BedsideDrawer, both_drawers_open_independently_within_the_range_keeping_x_and_y) {
    engine::World world;
    world.MakeCurrent();
    auto* drawer = world.CreateObject("Drawer")->AddComponent<Kestova::BedsideDrawerBehavior>();
    auto* upper = &world.CreateObject("Upper", &drawer->transform())->transform();
    auto* lower = &world.CreateObject("Lower", &drawer->transform())->transform();
    upper->SetLocalPosition({0.3f, 1.2f, 0.0f});
    lower->SetLocalPosition({0.3f, 0.4f, 0.0f});
    drawer->upperShelf = upper;
    drawer->lowerShelf = lower;
    bool differed = false;
    // Repeated because z is random: one draw could fall inside the range by luck, and a difference
    // in any of the 20 rounds is enough to show that the shelves do not share a draw.
    for (int i = 0; i < 20; ++i) {
        drawer->Init();
        for (auto* shelf : {upper, lower}) {
            EXPECT_GE(shelf->localPosition().z, 0.7f);
            EXPECT_LE(shelf->localPosition().z, 2.88f);
        }
        differed |= upper->localPosition().z != lower->localPosition().z;
    }
    // Compared exactly, since x and y must come through 20 calls of Init unchanged, without even
    // rounding.
    EXPECT_EQ(upper->localPosition().x, 0.3f);
    EXPECT_EQ(upper->localPosition().y, 1.2f);
    EXPECT_EQ(lower->localPosition().y, 0.4f);
    EXPECT_TRUE(differed) << "each drawer has its own draw";
}

}  // namespace
