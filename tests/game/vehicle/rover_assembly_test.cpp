/*
 * Checks how a vehicle is put together around its drives: the body is mounted, the level's active
 * slots decide which snap points are open, and parts are mounted, taken off and sent back to their
 * pool. Each test begins with Load, which sets up a level, starts the game and presses play, and
 * only then asks for Rover(). From there the tests change the vehicle through its own calls or the
 * game controller's and read back its lists of parts, wheels and points. Mounting and unmounting
 * are animated, so tests that look at scale tick the world.
 */
#include "game/flow/level_flow_fixture.h"

namespace {

using level_flow::LevelFlow;

class RoverAssembly : public LevelFlow {
protected:
    Kestova::RoverBehavior* Rover() { return Kestova::LevelController::Rover(); }
    // Ids are kept in the order the rover returns them, unsorted, so that comparisons check the
    // order too.
    std::vector<int> AvailableIds() {
        std::vector<int> ids;
        for (const auto& p : Rover()->AvailableSnapPoints()) ids.push_back(p->Id());
        return ids;
    }
    void Load(std::vector<int> activeSlots) {
        auto& level = AddLevel();
        // The slots must be in the level before play is pressed, as the vehicle's open points are
        // taken from them.
        level.activeSlots = std::move(activeSlots);
        StartGame();
        Kestova::GameController::OnPlayButtonPressed();
    }
};

struct SlotsCase {
    std::vector<int> active;
    std::vector<int> available;
};

class RoverAssemblySlots : public RoverAssembly, public ::testing::WithParamInterface<SlotsCase> {};

TEST_P(RoverAssemblySlots, ids_follow_the_bodys_list_and_unused_points_are_switched_off) {
    Load(GetParam().active);
    ASSERT_NE(Rover()->Body(), nullptr);
    // The order comes from the body's list, not from the level: active {2, 0} must give {0, 2}.
    EXPECT_EQ(AvailableIds(), GetParam().available);
    const auto& points = Rover()->Body()->SnapPoints();
    // Each point's id equals its index in the body's list, including points that the level leaves
    // unused.
    for (int i = 0; i < kSnapPoints; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)]->Id(), i);
}

INSTANTIATE_TEST_SUITE_P(Table, RoverAssemblySlots,
                         ::testing::Values(SlotsCase{{}, {}}, SlotsCase{{2, 0}, {0, 2}}, SlotsCase{{0, 3}, {0, 3}},
                                           SlotsCase{{3, 2, 1, 0}, {0, 1, 2, 3}}, SlotsCase{{1}, {1}}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores: {2, 0} becomes active_2_0, and the empty list just
                             // active.
                             std::string name = "active";
                             for (int id : info.param.active) name += "_" + std::to_string(id);
                             return name;
                         });

TEST_F(RoverAssembly, the_body_is_mounted_on_the_vehicle_at_its_origin) {
    Load({0, 1});
    Kestova::BodyPartBehavior* body = Rover()->Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().parent(), &vehicle->transform());
    EXPECT_EQ(body->Master(), Rover());
}

TEST_F(RoverAssembly, remounting_a_part_leaves_one_entry_and_a_wheel_counts_as_a_wheel) {
    Load({0, 1, 2});
    auto* point = Rover()->AvailableSnapPoints()[1].Get();
    auto* booster = Rover()->PlacePart(&boosterKind, point);
    ASSERT_NE(booster, nullptr);
    // With true the part has left the vehicle's list by the time the call returns; no tick is
    // needed.
    booster->Disconect(true);
    EXPECT_TRUE(Rover()->Parts().empty());
    Rover()->PlacePart(&boosterKind, point);
    EXPECT_EQ(Rover()->Parts().size(), 1u);

    auto* wheel = Rover()->PlacePart(&wheelKind, Rover()->AvailableSnapPoints()[0].Get());
    EXPECT_EQ(Rover()->Wheels().size(), 1u);
    wheel->Disconect(true);
    // A wheel is in both lists, so taking it off must clear both. Otherwise this second mounting
    // would give two wheels, and three parts with the booster.
    Rover()->PlacePart(&wheelKind, Rover()->AvailableSnapPoints()[0].Get());
    EXPECT_EQ(Rover()->Wheels().size(), 1u);
    EXPECT_EQ(Rover()->Parts().size(), 2u);
}

TEST_F(RoverAssembly, a_pre_placed_part_on_an_unused_point_is_still_mounted_there) {
    Load({0});
    // Point 3 is given by its index in the body's list, since it is not among the available ones.
    // Mounting there must not open it for the player either.
    Rover()->PlacePartPermanent(&wheelKind, 3);
    ASSERT_EQ(Rover()->Parts().size(), 1u);
    EXPECT_EQ(Rover()->Parts()[0]->SnapPoint(), Rover()->Body()->SnapPoints()[3].Get());
    EXPECT_EQ(AvailableIds(), (std::vector<int>{0}));
}

TEST_F(RoverAssembly, a_mounted_part_grows_onto_its_point_and_an_unmounted_one_shrinks_for_0_4_s) {
    Load({0, 1});
    auto* point = Rover()->AvailableSnapPoints()[0].Get();
    auto* booster = Rover()->PlacePart(&boosterKind, point);
    EXPECT_FLOAT_EQ(booster->transform().localScale().x, 0.0f);
    // 25 ticks of 1/60 s are about 0.42 s, enough for the growth to finish.
    for (int i = 0; i < 25; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_NEAR(booster->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(booster->transform().position() - point->transform().position()), 0.0f, 1e-4f);

    booster->Disconect(false);
    // 0.2 s is halfway through the shrinking; the 20 ticks that follow bring the total to about
    // 0.53 s, well past 0.4 s.
    world.Tick(0.2f);
    EXPECT_TRUE(booster->object().activeSelf()) << "still shrinking";
    for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(booster->object().activeSelf()) << "back in its pool";
}

TEST_F(RoverAssembly, a_reset_empties_the_vehicle_and_sends_parts_home) {
    Load({0, 1});
    auto* wheel = Rover()->PlacePart(&wheelKind, Rover()->AvailableSnapPoints()[0].Get());
    Kestova::GameController::ResetLevel();
    EXPECT_TRUE(Rover()->Parts().empty());
    EXPECT_TRUE(Rover()->Wheels().empty());
    // No tick has run since the reset, so the wheel goes home at once, without the shrinking.
    EXPECT_FALSE(wheel->object().activeSelf());
    EXPECT_EQ(vehicle->transform().position(), glm::vec3(0.0f));
}

TEST_F(RoverAssembly, a_wheel_off_the_ground_gives_no_drive_but_its_suspension_follows_the_speed) {
    Load({0, 1});
    auto* wheel = static_cast<Kestova::WheelPartBehavior*>(
        Rover()->PlacePart(&wheelKind, Rover()->AvailableSnapPoints()[0].Get()));
    Rover()->Drive();
    Rover()->Rigidbody()->SetVelocity({20, 0});
    // Counted after Drive, which may have queued forces of its own; only what DriveUpdate adds
    // matters here.
    std::size_t queued = Rover()->QueuedForces().size();
    wheel->DriveUpdate();
    EXPECT_EQ(Rover()->QueuedForces().size(), queued) << "in the air: no drive force";
    EXPECT_NEAR(wheel->wheelJoint->suspension().frequency, 120.0f, 1e-3f);
    EXPECT_NEAR(wheel->wheelJoint->suspension().dampingRatio, 1.0f, 1e-4f);
    Rover()->Rigidbody()->SetVelocity({0, 0});
    // The suspension is set inside DriveUpdate, so a new speed shows only after another call: 120
    // and 1.0 at speed 20, 20 and 0.7 at rest.
    wheel->DriveUpdate();
    EXPECT_NEAR(wheel->wheelJoint->suspension().frequency, 20.0f, 1e-3f);
    EXPECT_NEAR(wheel->wheelJoint->suspension().dampingRatio, 0.7f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(RoverAssembly, the_hull_switched_off_by_a_loss_is_back_when_the_body_is_lent_again) {
    Load({0, 1});
    Kestova::BodyPartBehavior* body = Rover()->Body();
    auto* hull = body->object().AddComponent<engine::BoxCollider2D>();
    hull->SetSize({2, 1});
    // Explode switches off the collider this field points to, so the test gives the body one it
    // can watch.
    body->roverCollider = hull;
    body->Explode();
    EXPECT_FALSE(hull->enabled());
    Kestova::GameController::ReplayCurrentLevel();
    // If another body were lent, the state of this hull would say nothing about the reuse, so the
    // test stops here.
    ASSERT_EQ(Rover()->Body(), body) << "the same pooled body";
    EXPECT_TRUE(hull->enabled());
}

}  // namespace
