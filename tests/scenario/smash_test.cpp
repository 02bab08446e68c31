// Level 2 played as its check file says, by pointer events: the vehicle runs
// into the cup pyramid and the cups scatter, each its own way. The screenshot
// comparison of tests/process/determinism_test.cpp proves the scatter repeats
// from run to run; this proves there is a scatter to repeat.
#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics3d/rigidbody3d.h"
#include "game/world/cup_pyramid_behavior.h"
#include "game_player/level_run.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::LevelController;

class Smash : public scenario::GameScene {
protected:
    std::vector<engine::Rigidbody3D*> Cups() {
        std::vector<engine::Rigidbody3D*> out;
        for (engine::SceneObject* root : world.Roots())
            for (auto* pyramid : root->GetComponentsInChildren<Kestova::CupPyramidBehavior>())
                if (pyramid->object().activeInHierarchy())
                    for (const auto& cup : pyramid->cups)
                        if (cup.Get()) out.push_back(cup.Get());
        return out;
    }
};

TEST_F(Smash, the_vehicle_bursts_the_cup_pyramid_of_level_two_and_the_cups_fly_apart) {
    ASSERT_TRUE(player.OpenLevel(2));
    const std::vector<engine::Rigidbody3D*> cups = Cups();
    ASSERT_GE(cups.size(), 3u) << "level 2 has a cup pyramid";
    std::vector<glm::vec3> before;
    for (auto* cup : cups) {
        EXPECT_TRUE(cup->isKinematic()) << "a standing cup waits for the hit";
        before.push_back(cup->transform().position());
    }

    const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
    ASSERT_NE(check, nullptr);
    for (const auto& m : kestova_tools::MountsOf(*check, check->intended)) ASSERT_TRUE(player.Mount({m.part, m.slot}));
    ASSERT_TRUE(player.PressPlay());
    ASSERT_TRUE(player.Drive(kestova_tools::PlayerPresses(*check, check->intended), 40.0f).finished);

    // Along the track and across it: a cup only let go falls straight down.
    std::vector<glm::vec2> moves;
    for (std::size_t i = 0; i < cups.size(); ++i) {
        EXPECT_FALSE(cups[i]->isKinematic()) << "cup " << i << " was let go";
        const glm::vec3 move = cups[i]->transform().position() - before[i];
        moves.push_back({move.x, move.z});
    }
    const auto far = std::count_if(moves.begin(), moves.end(), [](glm::vec2 m) { return glm::length(m) > 0.5f; });
    EXPECT_GE(far, static_cast<long>(cups.size()) / 2) << "most cups were thrown more than half a unit";
    // Scattered, not carried off together: the cups' moves differ from one another.
    float spread = 0.0f;
    for (const glm::vec2& a : moves)
        for (const glm::vec2& b : moves) spread = std::max(spread, glm::length(a - b));
    EXPECT_GT(spread, 0.5f);
}

}  // namespace
