// Loads the real game scene headless and every authored level in turn, and
// checks that what appears in the scene is what the level's data says.
#include "scenario/game_scene_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/world/bezier.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"

namespace {

using Kestova::GameController;

// Steps through the level database in order, skipping from each level to the next, and compares
// the live scene with the level's record. Expected numbers of coins and tapes are worked out from
// the record, while strips and props are matched by position, since their order in the scene need
// not be that of the data. One log capture spans the scene load and all the levels, so an error
// raised anywhere on the way fails the test at the end.
class GameScene : public scenario::GameScene {
protected:
    template <class T>
    std::vector<T*> Active() {
        std::vector<T*> out;
        for (engine::SceneObject* root : world.Roots())
            for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
        return out;
    }
    // Looks at direct children only and leaves out the inactive ones, which are spares waiting in
    // the pool. A path that is not found gives an empty list, so it counts as zero.
    std::vector<engine::SceneObject*> ActiveUnder(const char* path) {
        std::vector<engine::SceneObject*> out;
        engine::SceneObject* parent = world.Find(path);
        if (!parent) return out;
        for (engine::Transform* child : parent->transform().children())
            if (child->object().activeSelf()) out.push_back(&child->object());
        return out;
    }
};

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

TEST_F(GameScene, every_authored_level_appears_where_its_data_puts_it) {
    engine::LogCapture log(true);
    ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the game scene loads cleanly";
    const Kestova::LevelDatabase* database = GameController::LevelDatabase();
    ASSERT_NE(database, nullptr);
    ASSERT_GE(database->LevelsAmount(), 3);

    GameController::OnPlayButtonPressed();
    for (int number = 1; number <= database->LevelsAmount(); ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const Kestova::Level* level = database->GetLevel(number);
        // Compares pointers, which keeps `number` in step with the level the controller really has
        // loaded after each skip.
        ASSERT_EQ(Kestova::LevelController::GetLevel(), level);

        // Ground strips: one per record, at its position, with its points.
        auto strips = Active<Kestova::GroundRenderer>();
        ASSERT_EQ(strips.size(), level->Cardboards().size());
        int expectedCoins = 0, expectedTapes = 0;
        for (const auto& c : level->Cardboards()) {
            auto it = std::find_if(strips.begin(), strips.end(), [&](auto* s) {
                return Distance(s->transform().position(), c.position) < 1e-4f && s->GroundPoints().size() == c.points.size();
            });
            ASSERT_NE(it, strips.end()) << "a strip at its authored position";
            EXPECT_FALSE((*it)->Outline().empty());
            bool run = false;
            for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
                // A battery point switches the run of coins on or off, beginning with the segment
                // that leaves it. With batteries on points 1 and 3 of five, segments 1-2 and 2-3
                // bear coins and 3-4 does not.
                if (c.points[i].battery) run = !run;
                if (!run) continue;
                auto& a = c.points[i];
                auto& b = c.points[i + 1];
                // One coin for every two units of curve, rounded down segment by segment: a length
                // of 7.4 gives 3, and two segments of 3 give 1 + 1 = 2, not 3.
                expectedCoins += static_cast<int>(std::floor(
                    Kestova::Bezier::AproximateLength(a.position, a.position + a.rightKey, b.position + b.leftKey,
                                                      b.position) * 0.5f));
            }
            expectedTapes += (c.startTape ? 1 : 0) + (c.endTape ? 1 : 0);
        }

        // Coins lie on the curve of one of the strips.
        auto coins = Active<Kestova::CoinBehavior>();
        EXPECT_EQ(static_cast<int>(coins.size()), expectedCoins);
        for (auto* coin : coins) {
            glm::vec3 p = coin->transform().position();
            float best = 1e9f;
            // The strip a coin came from is not known, so the nearest one counts.
            for (auto* s : strips) best = std::min(best, Distance(s->GetNearestPoint(p), p));
            EXPECT_LT(best, 0.1f) << "coin at " << p.x << ", " << p.y;
        }

        EXPECT_EQ(static_cast<int>(ActiveUnder("Pools/Tapes").size()), expectedTapes);

        // Props: each authored one stands at its place.
        std::vector<engine::SceneObject*> props;
        for (engine::SceneObject* root : world.Roots())
            if (root->activeSelf() && root->name().rfind("Prop_", 0) == 0) props.push_back(root);
        ASSERT_EQ(props.size(), level->itemSaves.size());
        for (const auto& s : level->itemSaves) {
            // The ending after the item's name stops one name from matching a longer one that
            // merely begins with it.
            std::string prefix = std::string("Prop_") + Kestova::ItemName(s.Prop()) + " e";
            bool found = std::any_of(props.begin(), props.end(), [&](auto* p) {
                return p->name().rfind(prefix, 0) == 0 && Distance(p->transform().position(), s.Position()) < 1e-4f;
            });
            EXPECT_TRUE(found) << Kestova::ItemName(s.Prop());
        }

        EXPECT_LT(Distance(world.Find("Finish")->transform().position(), level->finishPosition), 1e-4f);
        // Lets the level run one frame before it is skipped, so that errors from its updates reach
        // the log too.
        world.Tick(1.0f / 60.0f);
        GameController::SkipLevel();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
