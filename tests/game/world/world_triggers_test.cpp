/*
 * Checks what coins, finishes and obstacles do when a collider enters them. WorldTriggers first
 * completes the coin template, then starts a level and gives the vehicle its hull; the tests add a
 * pooled coin, a finish or obstacles to that world. Contact comes about in two ways: the pickup
 * test lets world.Tick find the overlap, while the finish and filter tests hand the event straight
 * to a behavior with SendTriggerEnter2D. Coin totals and level numbers are compared with values
 * read just before the contact, so the tests do not depend on where the game starts counting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "game/core/pool_manager.h"
#include "game/flow/level_flow_fixture.h"
#include "game/world/coin_behavior.h"
#include "game/world/finish_behavior.h"
#include "game/world/obstacle_builders.h"

namespace {

using Kestova::GameController;

// The small game of the level-flow fixture with a level loaded, coins that
// carry their collider and spinning model, and a vehicle whose hull lies on
// layer Rover.
class WorldTriggers : public level_flow::LevelFlow {
protected:
    // Set at the end of SetUp; the finish and filter tests pass it as the collider that enters.
    // The vehicle's object holds it, so no test deletes it.
    engine::BoxCollider2D* hull = nullptr;
    Kestova::RoverBehavior* rover = nullptr;

    void SetUp() override {
        LevelFlow::SetUp();
        // The template gets its collider and visuals before the game starts, because the tests
        // expect the coins they later take from the pool to carry both.
        engine::SceneObject* coin = templates.Find("Coin");
        coin->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        coin->GetComponent<Kestova::CoinBehavior>()->coinVisuals =
            &templates.CreateObject("Visuals", &coin->transform())->transform();
        AddLevel();
        StartGame();
        GameController::OnPlayButtonPressed();
        // Asked for only after the play press, when the level is under way; the tests drive and
        // stop the vehicle through this pointer.
        rover = Kestova::LevelController::Rover();
        vehicle->SetLayer(Kestova::LayerNumber(Kestova::PhysicsLayer::Rover));
        vehicle->transform().SetPosition({0.0f, 5.0f, 0.0f});
        hull = vehicle->AddComponent<engine::BoxCollider2D>();
        hull->SetSize({2.0f, 1.0f});
        rover->Rigidbody()->SetSimulated(true);  // in the scene, as during a drive
    }

    // Takes a coin from the pool instead of creating one, since the pickup test also checks that
    // the coin is switched off again as a returned one.
    Kestova::CoinBehavior* LendCoin(const glm::vec3& at) {
        engine::SceneObject* o = Kestova::PoolManager::GetPoolByName("Coin")->GetPooledObject();
        auto* coin = o->GetComponent<Kestova::CoinBehavior>();
        coin->Init(at);
        return coin;
    }

    // The trigger stands at x 50 and its point at (52, 1), so a vehicle that merely stopped at the
    // trigger would fail the position check. The point is a child, placed after its parent has
    // been moved.
    Kestova::FinishBehavior* MakeFinish() {
        auto* o = world.CreateObject("FinishTrigger");
        o->transform().SetPosition({50.0f, 0.0f, 0.0f});
        o->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        auto* behavior = o->AddComponent<Kestova::FinishBehavior>();
        auto* point = world.CreateObject("FinishPoint", &o->transform());
        point->transform().SetPosition({52.0f, 1.0f, 0.0f});
        behavior->finishPoint = &point->transform();
        return behavior;
    }

    // Rounds to whole 0.02 s steps: 0.04 gives 2, 0.2 gives 10 and 0.6 gives 30. Truncating could
    // drop a step when the float quotient falls just below a whole number.
    void Advance(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) world.Tick(0.02f);
    }
};

TEST_F(WorldTriggers, a_coin_touched_by_the_vehicle_credits_one_coin_once_and_goes_back_to_its_pool) {
    // A second hull collider: both enter the coin in the same step.
    vehicle->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 2.0f});
    // Same position as the vehicle, so the first step already finds both hull colliders inside the
    // coin.
    Kestova::CoinBehavior* coin = LendCoin({0.0f, 5.0f, 0.0f});
    auto* coinCollider = coin->object().GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(coinCollider->isTrigger());
    const int before = GameController::Coins();

    world.Tick(0.02f);
    EXPECT_EQ(GameController::Coins(), before + 1);
    EXPECT_EQ(GameController::CoinsPickedInLastLevel(), 1);
    // The collider is off within the pickup step itself, while the coin stays visible for its
    // effect; the coin cannot be collected again in the meantime.
    EXPECT_FALSE(coinCollider->enabled());
    EXPECT_FALSE(coinCollider->isTrigger());
    std::vector<engine::SceneObject*> effects = ActiveNamed("CoinPickUpParticle");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), coin->transform().position());

    // Two steps on, the coin is still within the 0.20 s of its effect and larger than normal. The
    // ten steps after that bring it to at least 0.24 s, past the end.
    Advance(0.04f);
    EXPECT_GT(coin->transform().localScale().x, 1.0f) << "it pops first";
    EXPECT_TRUE(coin->object().activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(coin->object().activeSelf()) << "back in its pool after 0.05 + 0.15 s";
    EXPECT_FALSE(coin->IsSpinning());
    EXPECT_EQ(GameController::Coins(), before + 1);
}

TEST_F(WorldTriggers, a_coin_spins_one_degree_per_frame_whatever_the_frame_time) {
    // Far below the vehicle, so no pickup ends the spin during the three frames.
    Kestova::CoinBehavior* coin = LendCoin({0.0f, -20.0f, 0.0f});
    engine::Transform* visuals = coin->coinVisuals.Get();
    const float start = visuals->localEulerAngles().y;
    // The frames add up to 0.16 s but count as three, so the expected turn is 3 degrees. A spin
    // scaled by time would give a different angle.
    for (float frame : {0.01f, 0.05f, 0.1f}) world.Tick(frame);
    EXPECT_NEAR(visuals->localEulerAngles().y, start + 3.0f, 1e-3f);
}

TEST_F(WorldTriggers, the_finish_stops_the_vehicle_on_its_point_and_completes_the_level_once) {
    Kestova::FinishBehavior* finish = MakeFinish();
    // The vehicle has to be running first, or the later check that it stopped would prove nothing.
    rover->Drive();
    const int level = GameController::CurrentLevelNumber();
    world.SendTriggerEnter2D(*finish, *hull);
    world.SendTriggerEnter2D(*finish, *hull);  // a second vehicle collider in the same step
    EXPECT_FALSE(rover->IsRunning());
    EXPECT_EQ(GameController::CurrentLevelNumber(), level + 1);
    // Stopping and completing are checked right after the event, but the vehicle gets 30 steps to
    // arrive at the finish point.
    Advance(0.6f);
    EXPECT_NEAR(glm::length(vehicle->transform().position() - glm::vec3(52.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
}

struct ColliderCase {
    const char* name;
    int layer;
    bool carriesRover;
    // The expected result: true only for the row that has both the layer and the rover.
    bool counts;
};

class TriggerFilter : public WorldTriggers, public ::testing::WithParamInterface<ColliderCase> {};

TEST_P(TriggerFilter, only_a_collider_on_layer_rover_carrying_a_rover_behavior_counts) {
    const ColliderCase& c = GetParam();
    engine::Collider2D* other = hull;
    // The row that meets both conditions uses the vehicle's own hull. Every other row gets a
    // separate object that fails at least one of them, so the fixture's vehicle stays out of it.
    if (!(c.carriesRover && c.layer == Kestova::LayerNumber(Kestova::PhysicsLayer::Rover))) {
        auto* o = world.CreateObject("Other");
        o->SetLayer(c.layer);
        o->transform().SetPosition({0.0f, -30.0f, 0.0f});
        o->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        if (c.carriesRover) o->AddComponent<Kestova::RoverBehavior>();
        other = o->AddComponent<engine::BoxCollider2D>();
    }
    rover->Drive();
    Kestova::CoinBehavior* coin = LendCoin({0.0f, -20.0f, 0.0f});
    Kestova::FinishBehavior* finish = MakeFinish();
    using obstacle_builders::Kind;
    auto pyramid = obstacle_builders::Build(world, Kind::CupPyramid, {80, 0, 0}, {{80, 1, 0}});
    auto block = obstacle_builders::Build(world, Kind::RoadBlock, {90, 0, 0}, {{90, 1, 0}});
    const int coins = GameController::Coins();
    const int level = GameController::CurrentLevelNumber();

    // All four receivers get the same collider. The finish comes before the obstacles, so in the
    // counting row the pyramid and the block must still react to a vehicle that has already been
    // stopped.
    for (engine::Component* receiver : {static_cast<engine::Component*>(coin), static_cast<engine::Component*>(finish),
                                        pyramid.behavior, block.behavior})
        world.SendTriggerEnter2D(*receiver, *other);

    EXPECT_EQ(GameController::Coins(), coins + (c.counts ? 1 : 0));
    EXPECT_EQ(coin->object().GetComponent<engine::BoxCollider2D>()->enabled(), !c.counts);
    EXPECT_EQ(GameController::CurrentLevelNumber(), level + (c.counts ? 1 : 0));
    // For a collider that counts, the pyramid's trigger goes off, the block's visual is hidden and
    // the first cup is released from kinematic to physics. For the others all three must stay as
    // built.
    EXPECT_EQ(pyramid.trigger->enabled(), !c.counts);
    EXPECT_EQ(block.visual->activeSelf(), !c.counts);
    EXPECT_EQ(pyramid.pieces[0]->isKinematic(), !c.counts);
}

// The second and third rows each lack one of the two conditions and the floor lacks both, so a
// filter that tested only the layer or only the component would fail a row. GoogleTest accepts
// only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Colliders, TriggerFilter,
                         ::testing::Values(ColliderCase{"vehicle_hull", 10, true, true},
                                           ColliderCase{"rover_layer_without_rover", 10, false, false},
                                           ColliderCase{"rover_on_another_layer", 0, true, false},
                                           ColliderCase{"floor", 12, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
