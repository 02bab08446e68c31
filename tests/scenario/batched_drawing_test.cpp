// Drawing the real game scene in few calls without changing the picture: a
// loaded level and the finish confetti, drawn offscreen batched and then
// unbatched (every item on its own, one quad per particle), the draw calls
// counted and the two pictures held against each other. Merged meshes move
// vertices by rounding and the confetti's two systems no longer interleave
// their quads, so a few pixels may differ; the bulk must not.
#include "scenario/game_scene_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/screen_renderer.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"

namespace {

using Kestova::LevelController;

struct Picture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0, 0};
    int drawCalls = 0;
};

// How far apart two pictures are: pixels whose largest channel differs by
// more than a step of 8, and the mean difference per channel.
struct Difference {
    double differingShare = 0.0;
    double meanChannel = 0.0;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.size != b.size || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        d.differingShare = d.meanChannel = 1e9;
        return d;
    }
    std::size_t differing = 0;
    double total = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            int diff = std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
            most = std::max(most, diff);
            total += diff;
        }
        if (most > 8) ++differing;
    }
    const double pixels = static_cast<double>(a.rgba.size() / 4);
    d.differingShare = static_cast<double>(differing) / pixels;
    d.meanChannel = total / (pixels * 3.0);
    return d;
}

class BatchedDrawing : public scenario::GameScene {
protected:
    std::unique_ptr<engine::ScreenRenderer> screen;
    std::filesystem::path folder;

    void SetUp() override {
        GameScene::SetUp();
        screen = std::make_unique<engine::ScreenRenderer>(world);
        if (!screen->StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        folder = std::filesystem::path(base && *base ? base : "/tmp") / "batched_drawing";
    }
    void TearDown() override {
        screen.reset();
        GameScene::TearDown();
    }

    engine::RenderSystem& render() { return world.GetOrAddSystem<engine::RenderSystem>(); }

    // The world as it stands, drawn with batching on or off; the picture is also written for eyes.
    Picture Draw(bool batched, const std::string& name) {
        render().SetBatching(batched);
        Picture p;
        p.drawCalls = screen->Render().drawCalls;
        EXPECT_TRUE(screen->glRenderer()->ReadPixels(p.rgba, p.size));
        screen->TakeScreenshot((folder / (name + (batched ? "_batched.png" : "_unbatched.png"))).string());
        render().SetBatching(true);
        return p;
    }

    void OpenLevel() {
        LoadGame(1);
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Seconds(1.0f);
    }
};

TEST_F(BatchedDrawing, a_loaded_level_takes_at_most_40_draw_calls_and_looks_as_it_did_unbatched) {
    OpenLevel();
    Picture batched = Draw(true, "level"), unbatched = Draw(false, "level");
    std::printf("level 1 loaded: %d draw calls batched, %d unbatched\n", batched.drawCalls, unbatched.drawCalls);
    EXPECT_LE(batched.drawCalls, 40);
    EXPECT_GT(unbatched.drawCalls, 60) << "the reference draws every item on its own";
    Difference d = Compare(batched, unbatched);
    std::printf("differing pixels %.4f %%, mean channel difference %.4f\n", d.differingShare * 100.0, d.meanChannel);
    EXPECT_LT(d.differingShare, 0.001);
    EXPECT_LT(d.meanChannel, 0.1);
}

TEST_F(BatchedDrawing, the_finish_confetti_takes_at_most_50_draw_calls_and_looks_as_it_did_unbatched) {
    OpenLevel();
    LevelController::LaunchVehicle();
    Seconds(0.2f);
    Kestova::RoverBehavior* rover = LevelController::Rover();
    ASSERT_NE(rover, nullptr);
    // Straight into the finish, as in the after-drive scenario; the burst is in full flight half a second on.
    rover->transform().SetPosition(LevelController::Finish()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Seconds(0.5f);
    Picture batched = Draw(true, "confetti"), unbatched = Draw(false, "confetti");
    std::printf("confetti: %d draw calls batched, %d unbatched\n", batched.drawCalls, unbatched.drawCalls);
    EXPECT_LE(batched.drawCalls, 50);
    EXPECT_GT(unbatched.drawCalls, 300) << "unbatched, a quad per particle";
    Difference d = Compare(batched, unbatched);
    std::printf("differing pixels %.4f %%, mean channel difference %.4f\n", d.differingShare * 100.0, d.meanChannel);
    EXPECT_LT(d.differingShare, 0.005);
    EXPECT_LT(d.meanChannel, 0.5);
}

// No GL needed: the draw calls are counted as the frame is built.
class EveryLevel : public scenario::GameScene {};

TEST_F(EveryLevel, the_build_phase_of_every_level_takes_at_most_40_draw_calls) {
    engine::RenderFrame frame;
    for (int level = 1, levels = 1; level <= levels; ++level) {
        ASSERT_TRUE(player.OpenLevel(level)) << "level " << level;
        levels = Kestova::GameController::LevelDatabase()->LevelsAmount();
        auto& render = world.GetOrAddSystem<engine::RenderSystem>();
        EXPECT_LE(render.BuildFrame(frame, &engine::DrawList2D::Main()).drawCalls, 40) << "level " << level;
    }
}

}  // namespace
