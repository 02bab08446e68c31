// The layer matrix (bodies and triggers) and trigger-enter callbacks.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

// Both numbers lie inside the 0..31 range that an ignore entry accepts.
constexpr int kCars = 8;
constexpr int kGhosts = 9;

// The parameter is true when the two layers ignore each other.
class LayerMatrix : public Scene2D, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerMatrix, ignored_layer_pairs_pass_through_each_other_and_their_triggers_stay_silent) {
    const bool ignore = GetParam();
    // The flag is negated because this setter takes whether the layers collide, while the getter
    // reports whether they are ignored. The getter is asked with the layers swapped, so the
    // setting must hold for the pair in either order.
    engine::Physics2D::SetLayerCollision(kCars, kGhosts, !ignore);
    EXPECT_EQ(engine::Physics2D::GetIgnoreLayerCollision(kGhosts, kCars), ignore);

    Ground();
    SceneObject* lower = FallingBox("Lower", {0.0f, 0.5f});
    lower->SetLayer(kCars);
    SceneObject* upper = FallingBox("Upper", {0.0f, 3.0f});
    upper->SetLayer(kGhosts);
    // The gate shares the upper box's layer and the faller shares the lower one's, so a single
    // matrix entry decides both the solid contact and the trigger.
    SceneObject* gate = Object("Gate", {5.0f, 2.0f});
    gate->SetLayer(kGhosts);
    Box(gate, {1.0f, 1.0f})->SetIsTrigger(true);
    std::vector<std::string> journal;
    gate->AddComponent<TriggerLog>()->journal = &journal;
    SceneObject* faller = FallingBox("Faller", {5.0f, 4.0f}, {0.5f, 0.5f});
    faller->SetLayer(kCars);

    Step(150);
    // When ignored, the upper box sinks through the lower one and rests on the ground with its
    // centre at half its height, 0.5. When colliding, it stands on the 1 m box, at 1 + 0.5 = 1.5.
    EXPECT_NEAR(XY(upper).y, ignore ? 0.5f : 1.5f, 0.03f);
    EXPECT_NEAR(XY(faller).y, 0.25f, 0.02f);  // triggers never hold anything
    // Only the gate carries a log, so one entry is the most a single pass can leave.
    EXPECT_EQ(journal, ignore ? std::vector<std::string>{} : std::vector<std::string>{"Gate<-Faller"});
    EXPECT_EQ(lower->GetComponent<BoxCollider2D>()->IsTouchingLayers(engine::LayerBit(kGhosts)), !ignore);
}

INSTANTIATE_TEST_SUITE_P(Both, LayerMatrix, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ignored" : "colliding"; });

TEST_F(Scene2D, settings_asset_sets_gravity_and_ignored_pairs_and_refuses_bad_pairs) {
    engine::PhysicsSettings2D settings;
    settings.SetAssetName("settings/physics2d");
    settings.gravity = {0.0f, -20.0f};
    // Entries are counted from 0 in the error texts. Entry 2 fails because 40 is above 31, entry 3
    // because it has one layer, and the valid entries before them still apply. A layer may be
    // paired with itself, as in {3, 3}.
    settings.ignore = {{kCars, kGhosts}, {3, 3}, {1, 40}, {2}};
    engine::LogCapture log;
    engine::Physics2D::ApplySettings(settings);
    EXPECT_EQ(engine::Physics2D::gravity(), glm::vec2(0.0f, -20.0f));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(kCars, kGhosts));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(1, 2));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"[Physics2D] settings/physics2d: ignore entry 2 must be two layers 0..31",
                                        "[Physics2D] settings/physics2d: ignore entry 3 must be two layers 0..31"}));

    // Applying again starts from a clear matrix.
    settings.ignore.clear();
    engine::Physics2D::ApplySettings(settings);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(kCars, kGhosts));
}

class Triggers : public Scene2D {
protected:
    // Every log of a test writes here, so entries from both sides of a contact end up in one list.
    std::vector<std::string> journal;

    // A trigger box hanging in the air at x, 2 m up.
    SceneObject* Sensor(const std::string& name, float x, glm::vec2 size = {1.0f, 1.0f}) {
        SceneObject* o = Object(name, {x, 2.0f});
        Box(o, size)->SetIsTrigger(true);
        Log(o);
        return o;
    }
    // Each call adds another TriggerLog, so an object logged twice writes two entries for one
    // contact.
    TriggerLog* Log(SceneObject* o) {
        auto* log = o->AddComponent<TriggerLog>();
        log->journal = &journal;
        return log;
    }
};

TEST_F(Triggers, entering_reaches_every_live_component_of_both_objects_once_per_contact_begin) {
    Ground();
    Sensor("Gate", 0.0f);
    SceneObject* ball = FallingCircle("Ball", {0.0f, 4.0f}, 0.25f);
    Log(ball);
    Log(ball)->SetEnabled(false);  // disabled: hears nothing
    Log(ball);

    // Two of the ball's three logs are enabled, which gives two entries, and the gate's own log
    // adds one. The list is in sorted order because the test sorts the journal and so does not
    // depend on who is told first.
    const std::vector<std::string> once{"Ball<-Gate", "Ball<-Gate", "Gate<-Ball"};
    Step(100);  // falls through the gate and lands below it
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, once);

    journal.clear();
    // The ball is put back above the gate, whose top is at 2.5, so the jump itself overlaps
    // nothing. The second fall begins a new contact and must give the same three entries again.
    ball->transform().SetPosition({0.0f, 4.0f, 0.0f});
    Step(100);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, once);
}

TEST_F(Triggers, a_collider_made_of_several_pieces_enters_once) {
    Sensor("Gate", 0.0f, {4.0f, 1.0f});
    SceneObject* comb = Object("Comb", {0.0f, 4.0f});
    Body(comb);
    auto* polygon = Polygon(comb, {{-1.5f, 0}, {-1, 0}, {-1, 1}, {-0.25f, 1}, {-0.25f, 0}, {0.25f, 0}, {0.25f, 1},
                                   {1, 1}, {1, 0}, {1.5f, 0}, {1.5f, 1.5f}, {-1.5f, 1.5f}});
    // With fewer pieces the test would prove little: the three teeth have to reach the gate as
    // separate shapes of one collider. The comb has no log, so the gate's single entry is all that
    // is expected.
    ASSERT_GT(polygon->shapeCount(), 2);
    Step(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate<-Comb"}));
}

struct HandlerCase {
    const char* name;
    // What the ball does when it enters the first gate.
    std::function<void(SceneObject& ball, SceneObject& secondGate)> action;
    // What the second gate's pair still delivers, sorted; "Second" is the second gate.
    std::vector<std::string> expected;
    // Makes GoogleTest print the case's name instead of its raw bytes.
    friend void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerHandlers : public Triggers, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(TriggerHandlers, may_change_the_scene_during_the_dispatch) {
    // Two gates side by side; the ball enters both in the same step, in an
    // order Box2D picks.
    SceneObject* left = Sensor("Left", -0.5f);
    // The gates meet at x = 0, where the ball of radius 0.25 falls, so it overlaps both at the
    // same height.
    SceneObject* right = Sensor("Right", 0.5f);
    SceneObject* ball = FallingCircle("Ball", {0.0f, 3.0f}, 0.25f);
    // Stays empty until the ball's first entry, then names the gate whose pair is still to be
    // delivered.
    std::string second;
    Log(ball)->onEnter = [&](TriggerLog&, Collider2D& gate) {
        // The handler runs again if the second gate is delivered, and the action must happen only
        // once.
        if (!second.empty()) return;
        // The gate passed in is the one entered first, so the second is whichever of the two it is
        // not.
        SceneObject& other = &gate.object() == left ? *right : *left;
        second = other.name();
        // Runs last because the action may destroy the ball, whose own component is running this
        // handler.
        GetParam().action(*ball, other);
    };
    Step(30);
    ASSERT_FALSE(second.empty());
    std::vector<std::string> delivered;
    for (std::string entry : journal) {
        // Keeps only entries that mention the second gate and renames it, so one expected list
        // fits either order. If Right came second, "Ball<-Right" becomes "Ball<-Second" and
        // "Left<-Ball" is skipped.
        std::size_t at = entry.find(second);
        if (at == std::string::npos) continue;
        delivered.push_back(entry.replace(at, second.size(), "Second"));
    }
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, GetParam().expected);
    Step(30);  // and nothing breaks later
}

// A disabled collider still lets both sides hear the entry already under way. A deactivated ball
// hears nothing more, but the gate still does. Once either collider is destroyed, neither side is
// told.
INSTANTIATE_TEST_SUITE_P(
    Table, TriggerHandlers,
    ::testing::Values(
        HandlerCase{"changes_nothing", [](SceneObject&, SceneObject&) {}, {"Ball<-Second", "Second<-Ball"}},
        HandlerCase{"disables_its_collider",
                    [](SceneObject& ball, SceneObject&) { ball.GetComponent<CircleCollider2D>()->SetEnabled(false); },
                    {"Ball<-Second", "Second<-Ball"}},
        HandlerCase{"deactivates_its_object", [](SceneObject& ball, SceneObject&) { ball.SetActive(false); },
                    {"Second<-Ball"}},
        HandlerCase{"destroys_the_second_gates_collider",
                    [](SceneObject& ball, SceneObject& second) {
                        // Only the collider goes. The gate's object and its log remain, yet the
                        // pair is dropped for both sides.
                        ball.world().Destroy(second.GetComponent<BoxCollider2D>());
                    },
                    {}},
        HandlerCase{"destroys_its_object", [](SceneObject& ball, SceneObject&) { ball.world().Destroy(&ball); },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics2d_test
