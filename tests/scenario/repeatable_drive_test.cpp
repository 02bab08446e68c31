// A drive is a function of its inputs: every level played twice in one
// process with its intended build and presses, once drawn every frame as a
// window draws it (interpolated objects showing their drawn poses) and once
// drawing nothing, moves every body of the vehicle through the same poses
// and velocities, bit for bit, frame by frame. The second drive starts at the
// same phase of the fixed steps as the first, so a difference can only come
// from state the first drive left behind or from the drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "game/flow/level_database.h"
#include "game_player/level_run.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;

struct Trace {
    std::vector<std::uint32_t> bits;  // per frame: each vehicle body's x, y, angle, velocity x, y, spin
    std::vector<std::size_t> frameStart;
    bool finished = false;
};

class RepeatableDrive : public scenario::GameScene {
protected:
    engine::RenderFrame frame_;

    void Record(Trace& trace) {
        trace.frameStart.push_back(trace.bits.size());
        std::vector<engine::Rigidbody2D*> bodies{LevelController::Rover()->Rigidbody()};
        for (const auto& part : LevelController::Rover()->Parts())
            if (part && part->Rigidbody()) bodies.push_back(part->Rigidbody());
        for (engine::Rigidbody2D* rb : bodies) {
            const glm::vec2 p = rb->position(), v = rb->velocity();
            for (float f : {p.x, p.y, rb->rotation(), v.x, v.y, rb->angularVelocity()}) {
                std::uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                trace.bits.push_back(u);
            }
        }
    }

    // The level opened as a player opens it, built and driven; `draw`: every frame drawn as the hosts draw it.
    Trace Drive(int number, bool draw) {
        Trace trace;
        const kestova_tools::LevelCheck* check = nullptr;
        [&] {
            ASSERT_TRUE(player.OpenLevel(number));
            check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
            ASSERT_NE(check, nullptr);
            for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
                ASSERT_TRUE(player.Mount({m.part, m.slot}));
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

TEST_F(RepeatableDrive, every_level_driven_twice_drawn_or_not_moves_the_vehicle_through_the_same_poses) {
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GT(levels, 0);
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const double phase = world.fixedStepFraction();
        const Trace undrawn = Drive(number, false);
        ASSERT_TRUE(undrawn.finished);
        // Six frames of 1/60 s are five steps: the phase comes round again within six frames.
        for (int i = 0; i < 6 && std::abs(world.fixedStepFraction() - phase) > 1e-4; ++i) Frames(1);
        ASSERT_NEAR(world.fixedStepFraction(), phase, 1e-4);
        const Trace drawn = Drive(number, true);
        ASSERT_TRUE(drawn.finished);
        ASSERT_EQ(drawn.frameStart.size(), undrawn.frameStart.size()) << "frames to the finish";
        auto frameOf = [](const Trace& t, std::size_t f) {
            const std::size_t to = f + 1 < t.frameStart.size() ? t.frameStart[f + 1] : t.bits.size();
            return std::vector<std::uint32_t>(t.bits.begin() + t.frameStart[f], t.bits.begin() + to);
        };
        for (std::size_t f = 0; f < drawn.frameStart.size(); ++f)
            ASSERT_EQ(frameOf(drawn, f), frameOf(undrawn, f)) << "the drives part at frame " << f;
    }
}

}  // namespace
