// Every authored level driven headless in the real game scene. Its intended
// build and presses (the level's check file) are dragged on and pressed by
// pointer events, and the drive must finish with the wheels riding on the
// ground and the body still on the flat start. Then, with the offered parts
// mounted directly: no level with part buttons finishes when they are never
// pressed, and the first levels do not finish without their key part while a
// simple pilot works the other buttons (fans held all the way, a rocket fired
// a little before each gap, wings just before it, spikes out except around
// the gaps).
//
// KESTOVA_VEHICLE_TRACE=1 prints each drive; KESTOVA_VEHICLE_SHOTS=<dir>
// renders the build phase and the drive to PNGs (needs an offscreen GL context).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics2d/physics2d.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/save/save_store.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/vehicle/fan_booster_behavior.h"
#include "game/vehicle/rocket_booster_behavior.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/wheel_part_behavior.h"
#include "game/vehicle/wings_booster_behavior.h"
#include "game/world/ground_renderer.h"
#include "common/case_names.h"
#include "game_player/game_player.h"
#include "game_player/level_run.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::RoverBehavior;
using Kestova::RoverPartType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDriveSeconds = 40.0f;
constexpr float kRocketLead = 6.0f;  // units before a gap where the pilot fires a rocket
constexpr float kWingsLead = 2.0f;   // units before a gap where the wings start flapping
// Units before a gap where the spikes go in: pressed into the edge of a gap, the spikes of the wheel still over
// ground would tip the vehicle over.
constexpr float kSpikesLead = 4.0f;

// Where one ground strip ends and the next one begins, world x.
struct Gap {
    float from, to;
};

struct DriveResult {
    bool finished = false;
    bool lost = false;
    bool stalled = false;  // lost by getting no further, not by the floor
    float seconds = 0.0f;
    float lowestWheelClearance = 1e9f;  // rim above the strip under it, world units; negative: sunk in
    float startTilt = 0.0f;             // largest tilt on the flat start, degrees
    float startBob = 0.0f;              // height range on the flat start, world units
    float lowestStart = 1e9f, highestStart = -1e9f;
};

// Thirty levels driven in one process take over ten minutes under the sanitizers; there the level checker
// drives every level's builds instead (each level in its own process, in parallel with the other tests).
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the level checker drives every level in the sanitizer build"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

class VehicleLevels : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;
    bool trace = false;
    std::string shots;
    std::unique_ptr<engine::ScreenRenderer> screen;

    kestova_tools::GamePlayer player{world, store};

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        const char* t = std::getenv("KESTOVA_VEHICLE_TRACE");
        trace = t && *t && *t != '0';
        const char* s = std::getenv("KESTOVA_VEHICLE_SHOTS");
        if (s && *s) shots = s;
    }
    void TearDown() override {
        screen.reset();
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // One frame as the host runs it: the interface's draw list starts empty.
    void Frame() {
        engine::DrawList2D::Main().Clear();
        world.Tick(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Shot(const std::string& name) {
        if (shots.empty()) return;
        if (!screen) {
            screen = std::make_unique<engine::ScreenRenderer>(world);
            if (!screen->StartOffscreen()) return;
        }
        screen->TakeScreenshot(shots + "/" + name + ".png");
    }

    // The real game scene with this level number saved, past the menu, in the level's build phase.
    const Kestova::Level* Open(int levelNumber) {
        if (!player.LoadScene(levelNumber)) return nullptr;
        Frames(1);
        GameController::OnPlayButtonPressed();
        Frames(60);  // the game screen opens
        return LevelController::GetLevel();
    }
    static RoverBehavior* Rover() { return LevelController::Rover(); }

    // Every tray part but those of the left-out type dragged, where both are drawn, onto the first free
    // point it may use, as a player would: the tray's drop decides whether the part stays. Where the tray
    // offers more parts than points, the parts offered first take them.
    void Build(int leaveOut = -1) {
        RoverBehavior* rover = Rover();
        Kestova::SlotsController* tray = LevelController::SlotsController();
        ASSERT_TRUE(rover && rover->Body() && tray);
        std::vector<int> used;
        for (std::size_t i = 0; i < tray->Parts().size(); ++i) {
            const Kestova::RoverPartData& entry = tray->Parts()[i];
            engine::SceneObject* visual = tray->PartVisuals()[i].Get();
            if (!visual || !visual->activeInHierarchy()) continue;  // pre-placed: mounted by the tray itself
            if (static_cast<int>(entry.Part()->Type()) == leaveOut) continue;
            const Kestova::SnapPoint* target = nullptr;
            for (const auto& ref : rover->AvailableSnapPoints()) {
                const Kestova::SnapPoint* point = ref.Get();
                const auto& allowed = entry.AlowedSlots();
                if (point && std::find(allowed.begin(), allowed.end(), point->Id()) != allowed.end() &&
                    std::find(used.begin(), used.end(), point->Id()) == used.end()) {
                    target = point;
                    break;
                }
            }
            if (!target) continue;  // more parts than points: a choice, and the part offered first took the point
            used.push_back(target->Id());
            const auto& points = rover->Body()->SnapPoints();
            const auto at = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.Get() == target; });
            const int slot = static_cast<int>(at - points.begin());
            ASSERT_TRUE(player.Mount({entry.Part(), slot})) << entry.Part()->assetName() << " on point " << slot;
        }
    }

    static std::vector<Gap> Gaps(const Kestova::Level& level) {
        std::vector<std::pair<float, float>> spans;
        for (const auto& c : level.Cardboards())
            if (!c.points.empty())
                spans.push_back(
                    {c.position.x + c.points.front().position.x, c.position.x + c.points.back().position.x});
        std::sort(spans.begin(), spans.end());
        std::vector<Gap> gaps;
        for (std::size_t i = 0; i + 1 < spans.size(); ++i) gaps.push_back({spans[i].second, spans[i + 1].first});
        return gaps;
    }

    template <class T>
    static std::vector<T*> PartsOf() {
        std::vector<T*> out;
        for (const auto& ref : Rover()->Parts())
            if (auto* p = dynamic_cast<T*>(ref.Get())) out.push_back(p);
        return out;
    }

    std::vector<Kestova::GroundRenderer*> Strips() {
        std::vector<Kestova::GroundRenderer*> out;
        for (engine::SceneObject* root : world.Roots())
            for (auto* s : root->GetComponentsInChildren<Kestova::GroundRenderer>()) out.push_back(s);
        return out;
    }

    // Rim clearance of each wheel over the strip nearest to it (edges and gaps are left out: there a wheel may
    // meet the end of a strip from the side). A board hanging over the track, its surface a unit or more
    // above the top of the wheel, is no ground the wheel could have sunk into.
    void MeasureWheels(DriveResult& result) {
        for (const auto& ref : Rover()->Wheels()) {
            auto* circle = dynamic_cast<engine::CircleCollider2D*>(ref->colliderRef.Get());
            if (!circle) continue;
            const glm::vec2 c = ref->Rigidbody()->position();
            float nearest = 1e9f, clearance = 1e9f;
            for (auto* strip : Strips()) {
                const auto& points = strip->GroundPoints();
                const float x0 = strip->transform().position().x + points.front().position.x;
                const float x1 = strip->transform().position().x + points.back().position.x;
                if (c.x < x0 + circle->radius() || c.x > x1 - circle->radius()) continue;
                const glm::vec3 n = strip->GetNearestPoint({c.x, c.y, 0.0f});
                const float distance = glm::length(glm::vec2(n.x, n.y) - c);
                if (n.y > c.y + circle->radius() + 1.0f || distance >= nearest) continue;
                nearest = distance;
                clearance = (c.y >= n.y ? distance : -distance) - circle->radius();
            }
            result.lowestWheelClearance = std::min(result.lowestWheelClearance, clearance);
        }
    }

    // The wheels' clearance every frame; settled on the flat start of every
    // level (x below 3, after 0.3 s) the body must ride level and still.
    void Measure(DriveResult& result) {
        MeasureWheels(result);
        const glm::vec3 p = Rover()->transform().position();
        if (result.seconds > 0.3f && p.x < 3.0f) {
            float tilt = Rover()->transform().localEulerAngles().z;
            result.startTilt = std::max(result.startTilt, std::min(tilt, 360.0f - tilt));
            result.lowestStart = std::min(result.lowestStart, p.y);
            result.highestStart = std::max(result.highestStart, p.y);
            result.startBob = result.highestStart - result.lowestStart;
        }
    }

    // fire false: the boosters and spikes stay mounted but their buttons are never pressed.
    DriveResult Drive(const Kestova::Level& level, int levelNumber, bool fire = true) {
        DriveResult result;
        const std::vector<Gap> gaps = Gaps(level);
        std::vector<bool> rocketFired(gaps.size(), false), wingsFired(gaps.size(), false);
        const auto fans = PartsOf<Kestova::FanBoosterBehavior>();
        const auto rockets = PartsOf<Kestova::RocketBoosterBehavior>();
        const auto wings = PartsOf<Kestova::WingsBoosterBehavior>();
        const auto spiked = PartsOf<Kestova::SpikedWheelsPart>();
        bool spikesOut = false;

        LevelController::LaunchVehicle();
        if (fire)
            for (auto* fan : fans) fan->OnButtonPressed();
        const std::string label = "L" + std::to_string(levelNumber);
        const int frames = static_cast<int>(kDriveSeconds / kFrame);
        for (int f = 1; f <= frames; ++f) {
            Frame();
            result.seconds += kFrame;
            if (GameController::CurrentLevelNumber() != levelNumber) {
                result.finished = true;
                break;
            }
            engine::Rigidbody2D* body = Rover()->Rigidbody();
            if (!body->simulated()) {
                result.lost = true;
                result.stalled = Rover()->SecondsWithoutProgress() >= Rover()->stallSeconds;
                break;
            }
            const glm::vec3 p = Rover()->transform().position();
            Measure(result);

            bool nearGap = false;
            for (std::size_t g = 0; g < gaps.size() && fire; ++g) {
                if (!rocketFired[g] && p.x > gaps[g].from - kRocketLead) {
                    rocketFired[g] = true;
                    for (auto* r : rockets) r->OnButtonPressed();
                }
                if (!wingsFired[g] && p.x > gaps[g].from - kWingsLead) {
                    wingsFired[g] = true;
                    for (auto* w : wings) w->OnButtonPressed();
                }
                if (p.x > gaps[g].from - kSpikesLead && p.x < gaps[g].to + 1.0f) nearGap = true;
            }
            if (fire && nearGap == spikesOut) {
                spikesOut = !nearGap;
                for (auto* s : spiked) spikesOut ? s->OnButtonPressed() : s->OnButtonReleased();
            }

            if (trace && f % 15 == 0) {
                const glm::vec2 v = body->velocity();
                std::printf("  %s t=%5.2f x=%6.2f y=%5.2f v=(%5.2f,%5.2f) a=%6.1f\n", label.c_str(), result.seconds,
                            p.x, p.y, v.x, v.y, Rover()->transform().localEulerAngles().z);
            }
            if (f % 90 == 0 && f <= 270) Shot(label + "_drive" + std::to_string(f / 90));
        }
        if (trace)
            std::printf("%s %s after %.2f s; lowest rim %.3f, start tilt %.2f deg, start bob %.4f\n", label.c_str(),
                        result.finished ? "finished" : (result.lost ? "lost" : "stalled"), result.seconds,
                        result.lowestWheelClearance, result.startTilt, result.startBob);
        return result;
    }
};

// Each level's intended build from its check file, dragged on and driven with
// its presses by pointer events.
TEST_F(VehicleLevels, every_level_is_finished_by_its_intended_build) {
    SKIP_UNDER_SANITIZERS();
    engine::LogCapture log(true);
    ASSERT_NE(Open(1), nullptr);
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GE(levels, 3);
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const Kestova::Level* level = GameController::LevelDatabase()->GetLevel(number);
        const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*level);
        ASSERT_NE(check, nullptr) << "every level has a check file";
        ASSERT_TRUE(player.OpenLevel(number));
        Shot("L" + std::to_string(number) + "_empty");
        for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
            ASSERT_TRUE(player.Mount({m.part, m.slot})) << m.part->assetName() << " on point " << m.slot;
        Shot("L" + std::to_string(number) + "_build");
        ASSERT_TRUE(player.PlayShown()) << "the intended build takes every point";
        // The hull is part of the vehicle's body, not a static wall where the body was lent.
        auto* hull = Rover()->Body()->roverCollider.Get();
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->attachedRigidbody(), Rover()->Rigidbody());
        ASSERT_TRUE(player.PressPlay());

        DriveResult drive;
        int frame = 0;
        const auto outcome = player.Drive(kestova_tools::PlayerPresses(*check, check->intended), kDriveSeconds, [&] {
            drive.seconds += kFrame;
            if (Rover()->Rigidbody()->simulated()) Measure(drive);
            if (++frame % 90 == 0 && frame <= 270) Shot("L" + std::to_string(number) + "_drive" + std::to_string(frame / 90));
        });
        if (trace)
            std::printf("L%d %s after %.2f s; lowest rim %.3f, start tilt %.2f deg, start bob %.4f\n", number,
                        outcome.finished ? "finished" : (outcome.lost ? "lost" : "stalled"), outcome.seconds,
                        drive.lowestWheelClearance, drive.startTilt, drive.startBob);
        EXPECT_TRUE(outcome.finished) << (outcome.lost ? "lost on the floor" : "stalled") << " after "
                                      << outcome.seconds << " s";
        EXPECT_GT(drive.lowestWheelClearance, -0.03f) << "a wheel sank into the ground";
        EXPECT_LT(drive.startTilt, 1.0f) << "the body rocks on the flat start";
        EXPECT_LT(drive.startBob, 0.02f) << "the body bobs on the flat start";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

struct WrongBuild {
    int level;
    RoverPartType leftOut;
    bool falls;  // lost on the floor; otherwise it stalls (on the track, or wedged across a gap) and is lost so
    friend void PrintTo(const WrongBuild& c, std::ostream* os) {
        *os << "level " << c.level << " without " << (c.leftOut == RoverPartType::Wheel ? "wheels" : "boosters");
    }
};

class VehicleWrongBuilds : public VehicleLevels, public ::testing::WithParamInterface<WrongBuild> {};

TEST_P(VehicleWrongBuilds, a_build_missing_its_key_part_does_not_finish) {
    const WrongBuild& c = GetParam();
    const Kestova::Level* level = Open(c.level);
    ASSERT_NE(level, nullptr);
    Build(static_cast<int>(c.leftOut));
    const DriveResult drive = Drive(*level, c.level);
    EXPECT_FALSE(drive.finished);
    EXPECT_TRUE(drive.lost) << "a vehicle that gets nowhere is lost too";
    EXPECT_EQ(drive.stalled, !c.falls);
}

// What a level offers with a button must be needed: the full build, its buttons never pressed, falls short.
TEST_F(VehicleLevels, no_level_with_part_buttons_is_finished_without_pressing_them) {
    SKIP_UNDER_SANITIZERS();
    ASSERT_NE(Open(1), nullptr);
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    int checked = 0;
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const Kestova::Level* level = Open(number);
        ASSERT_NE(level, nullptr);
        const auto& parts = level->Parts();
        if (std::none_of(parts.begin(), parts.end(), [](const auto& p) { return p.Part()->HasButton(); })) continue;
        ++checked;
        Build();
        const DriveResult drive = Drive(*level, number, false);
        EXPECT_FALSE(drive.finished) << "finished after " << drive.seconds << " s with no button pressed";
    }
    EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleWrongBuilds,
                         ::testing::Values(WrongBuild{1, RoverPartType::Wheel, false},
                                           WrongBuild{2, RoverPartType::Booster, true},
                                           WrongBuild{3, RoverPartType::Booster, true},
                                           WrongBuild{4, RoverPartType::Booster, true}),
                         [](const auto& info) { return kestova_test::CaseName(::testing::PrintToString(info.param)); });

}  // namespace
