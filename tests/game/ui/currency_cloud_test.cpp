// The fly-to-counter effect: the hit callback runs once, when the first icon
// reaches the counter; icons end in the counter and go back to their pool;
// a cloud that cannot fly still gives the reward; clearing stops everything.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/core/pool_manager.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/currency_cloud.h"

namespace {

using Kestova::CurrencyCloud;

// Drives the currency cloud against a hand-ticked world holding one canvas, a start rect and a
// counter rect. Each test asks for icons through the static SpawnCurrency or the instance's Spawn,
// ticks frames, and reads the result from the callback count, the flying and pooled totals, or the
// icon objects. SpawnCurrency reaches the cloud that Init registered as the instance, so Init must
// come first; after Clear there is no instance and the request takes the fallback path.
class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetMain(&store);
        // Only the icon is filled in. The currency type keeps its default, which the tests then
        // look up as Coins.
        Kestova::Currency coins;
        coins.icon = "coin";
        database.currencies.push_back(coins);
        Kestova::CurrenciesController::Init(&database);

        canvas = world.CreateObject("Canvas");
        canvas->UseTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        from = MakeRect("Reward", {540, 900});
        to = MakeRect("Counter", {900, 1800});
        cloud = canvas->AddComponent<CurrencyCloud>();
        cloud->Init();
    }
    // Members are destroyed in reverse order, so the database and the store go before the world.
    // The canvas and its cloud are therefore destroyed here, while the currency data they were set
    // up from still exists.
    void TearDown() override {
        world.Destroy(canvas);
        world.CollectGarbage();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // A 100 x 100 rect whose centre sits at `at` (reference pixels from the bottom-left).
    engine::RectTransform* MakeRect(const char* name, glm::vec2 at) {
        auto& rect = world.CreateObject(name, &canvas->transform())->UseTransform<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({100, 100});
        rect.SetAnchoredPosition(at);
        return &rect;
    }

    // Ticks 0.01 s frames until the predicate holds or `seconds` have passed; the time it took.
    template <class Predicate>
    float RunUntil(Predicate done, float seconds) {
        // The predicate is tested before the first tick, so a condition that already holds returns
        // 0 with no frame run. Running out of time is not a failure in itself: the loop just ends,
        // and the caller has to check the state afterwards.
        float t = 0.0f;
        while (!done() && t < seconds) {
            world.Tick(0.01f);
            t += 0.01f;
        }
        return t;
    }

    const int key = CurrencyCloud::KeyOf(Kestova::CurrencyType::Coins);
    engine::World world;
    engine::SaveStore store;
    Kestova::CurrenciesDatabase database;
    engine::SceneObject* canvas = nullptr;
    engine::RectTransform* from = nullptr;
    engine::RectTransform* to = nullptr;
    CurrencyCloud* cloud = nullptr;
};

TEST_F(CloudFixture, the_coins_entry_is_keyed_by_the_hash_of_its_name) {
    EXPECT_EQ(key, engine::StringHash("Coins"));
    EXPECT_TRUE(cloud->HasEntry(key));
    EXPECT_EQ(CurrencyCloud::Instance(), cloud);
}

TEST_F(CloudFixture, the_hit_callback_runs_once_when_the_first_icon_reaches_the_counter) {
    int hits = 0;
    int flyingAtHit = -1;
    // The callback records how many icons are in flight at the moment it runs. Reading 9 of 10
    // shows that the landed icon was taken off the count before the callback was called.
    CurrencyCloud::SpawnCurrency(key, from, to, 10, "", [&] {
        ++hits;
        flyingAtHit = cloud->FlyingElements(key);
    });
    EXPECT_EQ(hits, 0) << "not at the spawn";
    EXPECT_EQ(cloud->FlyingElements(key), 10);

    float firstArrival = RunUntil([&] { return hits > 0; }, 5.0f);
    EXPECT_EQ(flyingAtHit, 9) << "the first icon has landed, the other nine are still flying";
    EXPECT_GT(firstArrival, cloud->burstDuration) << "the icons burst out before they fly";

    // Lets the other nine land, so that a callback fired per icon would push the count past 1.
    RunUntil([&] { return cloud->FlyingElements(key) == 0; }, 5.0f);
    EXPECT_EQ(cloud->FlyingElements(key), 0);
    EXPECT_EQ(hits, 1) << "later arrivals do not call again";
}

TEST_F(CloudFixture, icons_fly_into_the_counter_even_when_it_moves_and_are_lent_again_next_time) {
    CurrencyCloud::SpawnCurrency(key, from, to, 4, "", nullptr);
    world.Tick(0.35f);  // the burst is over: every icon is around the start, far from the counter
    // Moving the counter after the burst tells a live target from one sampled at the spawn: an
    // icon sent to the old centre (900, 1800) would land about 707 pixels from (200, 1700), far
    // outside the 0.5 tolerance below.
    to->SetAnchoredPosition({200, 1700});
    engine::SceneObject* icon = nullptr;
    // There is no break, so the last active child that is not the caption is the one followed. Any
    // active icon will do, because they share one target.
    for (engine::Transform* child : cloud->Container()->children())
        if (child->object().activeSelf() && child->object().name() != "Caption") icon = &child->object();
    ASSERT_NE(icon, nullptr);
    RunUntil([&] { return !icon->activeSelf(); }, 5.0f);
    // An icon back in the pool keeps the place where it landed.
    glm::vec2 landed = icon->UseTransform<engine::RectTransform>().anchoredPosition();
    EXPECT_LT(glm::distance(landed, glm::vec2(200, 1700)), 0.5f) << "the counter's new centre";

    RunUntil([&] { return cloud->FlyingElements(key) == 0; }, 5.0f);
    CurrencyCloud::SpawnCurrency(key, from, to, 4, "", nullptr);
    // Checked while the second four are lent out, so the total includes lent icons. It would be 8
    // if the second spawn had made new ones.
    EXPECT_EQ(cloud->PooledElements(key), 4) << "the second reward reuses the icons of the first";
}

TEST_F(CloudFixture, a_caption_rises_from_the_start_and_fades) {
    CurrencyCloud::SpawnCurrency(key, from, to, 3, "+25", nullptr);
    ASSERT_NE(cloud->Caption(), nullptr);
    EXPECT_TRUE(cloud->Caption()->object().activeSelf());
    EXPECT_EQ(cloud->Caption()->text, "+25");
    RunUntil([&] { return !cloud->Caption()->object().activeSelf(); }, 3.0f);
    EXPECT_FALSE(cloud->Caption()->object().activeSelf());

    // The caption object outlives its first use, so a spawn with an empty string must leave it
    // switched off and not show the old "+25" again.
    CurrencyCloud::SpawnCurrency(key, from, to, 3, "", nullptr);
    EXPECT_FALSE(cloud->Caption()->object().activeSelf()) << "an empty caption shows nothing";
}

// One flag is set per case, so a failure points at a single reason for not flying.
struct NoFlightCase {
    const char* name;
    bool unknownKey, noTarget, noIcons;
};

class CloudWithoutFlight : public CloudFixture, public ::testing::WithParamInterface<NoFlightCase> {};

TEST_P(CloudWithoutFlight, still_gives_the_reward_at_once) {
    const NoFlightCase& c = GetParam();
    engine::LogCapture log;
    int hits = 0;
    // The database holds one currency, so key + 1 has no entry. No frame is ticked before the
    // checks: the callback has to run inside Spawn itself.
    cloud->Spawn(c.unknownKey ? key + 1 : key, from, c.noTarget ? nullptr : to, c.noIcons ? 0 : 10, "",
                 [&] { ++hits; });
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(cloud->FlyingElements(key), 0);
    // Asking for zero icons is a valid request, so it must give the reward without a warning. The
    // other two cases must log at least one.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, !c.noIcons) << "only a broken request is reported";
}

INSTANTIATE_TEST_SUITE_P(Requests, CloudWithoutFlight,
                         ::testing::Values(NoFlightCase{"unknown_key", true, false, false},
                                           NoFlightCase{"no_target", false, true, false},
                                           NoFlightCase{"zero_icons", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudFixture, without_a_cloud_the_reward_still_arrives) {
    // Clear drops the registered instance, so the static call below has no cloud to forward to and
    // must run the callback itself before it returns.
    cloud->Clear();
    engine::LogCapture log;
    int hits = 0;
    CurrencyCloud::SpawnCurrency(key, from, to, 10, "", [&] { ++hits; });
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Warning, "[Currency Cloud]"));
}

TEST_F(CloudFixture, clearing_mid_flight_stops_every_icon_without_a_callback_and_frees_the_pools) {
    int hits = 0;
    CurrencyCloud::SpawnCurrency(key, from, to, 10, "+25", [&] { ++hits; });
    world.Tick(0.1f);
    cloud->Clear();
    // Two seconds of frames after the clear give any animation or delayed call that was left
    // running the chance to fire and raise the count.
    for (int i = 0; i < 200; ++i) world.Tick(0.01f);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(Kestova::PoolManager::HasPool("Currency Cloud Coins"));
    EXPECT_EQ(CurrencyCloud::Instance(), nullptr);
    // Clear removes the entries and the instance but leaves the component on the canvas, so the
    // same object can be initialised a second time.
    cloud->Init();
    EXPECT_TRUE(cloud->HasEntry(key)) << "it can start again";
}

}  // namespace
