// A drive is a function of its inputs: every level played three times in one
// process with its intended build and presses (drawing nothing; drawn every
// frame as a window draws it, interpolated objects showing their drawn poses;
// drawn with interpolation switched off) moves every body of the vehicle
// through the same poses and velocities, bit for bit, frame by frame. Each
// drive starts at the same phase of the fixed steps, so a difference can only
// come from state an earlier drive left behind, from the drawing or from the
// interpolation. Drawn poses that game code could see once made level 23's
// drive press its boosters a frame off.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "game/flow/level_database.h"
#include "game_player/level_run.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;

enum class Mode { Undrawn, Drawn, DrawnPlain };

struct Trace {
    std::vector<std::uint32_t> bits;  // per frame: each vehicle body's x, y, angle, velocity x, y, spin
    std::vector<std::size_t> frameStart;
    bool finished = false;
};

std::vector<std::uint32_t> FrameOf(const Trace& t, std::size_t f) {
    const std::size_t to = f + 1 < t.frameStart.size() ? t.frameStart[f + 1] : t.bits.size();
    return std::vector<std::uint32_t>(t.bits.begin() + t.frameStart[f], t.bits.begin() + to);
}

class RepeatableDrive : public scenario::GameScene {
protected:
    engine::RenderFrame frame_;

    void Record(Trace& trace) {
        trace.frameStart.push_back(trace.bits.size());
        for (engine::Rigidbody2D* rb : VehicleBodies()) {
            const glm::vec2 p = rb->position(), v = rb->velocity();
            for (float f : {p.x, p.y, rb->rotation(), v.x, v.y, rb->angularVelocity()}) {
                std::uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                trace.bits.push_back(u);
            }
        }
    }

    // The level opened as a player opens it, built and driven.
    Trace Drive(int number, Mode mode) {
        const bool draw = mode != Mode::Undrawn;
        Trace trace;
        const kestova_tools::LevelCheck* check = nullptr;
        [&] {
            ASSERT_TRUE(player.OpenLevel(number));
            check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
            ASSERT_NE(check, nullptr);
            for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
                ASSERT_TRUE(player.Mount({m.part, m.slot}));
            if (mode == Mode::DrawnPlain) SwitchOffInterpolation();
            ASSERT_TRUE(player.PressPlay());
        }();
        if (!check || !LevelController::Rover() || !LevelController::Rover()->IsRunning()) return trace;
        auto everyFrame = [&] {
            if (draw) {
                world.BeginDraw();
                world.GetOrAddSystem<engine::RenderSystem>().BuildFrame(frame_, &engine::DrawList2D::Main());
                world.EndDraw();
            }
            Record(trace);
        };
        trace.finished = player.Drive(kestova_tools::PlayerPresses(*check, check->intended), 45.0f, everyFrame).finished;
        return trace;
    }
};

TEST_F(RepeatableDrive, every_level_drawn_or_not_interpolated_or_not_moves_the_vehicle_through_the_same_poses) {
    ASSERT_TRUE(player.LoadScene(1));
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GE(levels, 23);
    std::vector<int> numbers;
#if defined(__SANITIZE_ADDRESS__)
    numbers = {1, 23};  // ninety drives take many minutes under the sanitizers: the first level and the one that parted
#else
    for (int number = 1; number <= levels; ++number) numbers.push_back(number);
#endif
    for (int number : numbers) {
        SCOPED_TRACE("level " + std::to_string(number));
        const double phase = world.fixedStepFraction();
        const Trace undrawn = Drive(number, Mode::Undrawn);
        ASSERT_TRUE(undrawn.finished);
        for (Mode mode : {Mode::Drawn, Mode::DrawnPlain}) {
            SCOPED_TRACE(mode == Mode::Drawn ? "drawn" : "drawn, not interpolated");
            // The finish's effects run out, then one short frame brings the steps to the first drive's phase.
            Frames(120);
            const double behind = std::fmod(phase - world.fixedStepFraction() + 1.0, 1.0);
            pause.Frame(world, static_cast<float>(behind * world.time().fixedDeltaTime));
            ASSERT_NEAR(world.fixedStepFraction(), phase, 1e-4);
            const Trace again = Drive(number, mode);
            ASSERT_TRUE(again.finished);
            ASSERT_EQ(again.frameStart.size(), undrawn.frameStart.size()) << "frames to the finish";
            for (std::size_t f = 0; f < again.frameStart.size(); ++f)
                ASSERT_EQ(FrameOf(again, f), FrameOf(undrawn, f)) << "the drives part at frame " << f;
        }
    }
}

}  // namespace
