// The screen wave on the authored pieces: the wave material, the controller
// that drives it and the main camera template with its wave feature. The
// ripple material is a shared asset, so every test puts it back at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "game/world/wave_controller.h"
#include "game/world/wave_feature.h"
#include "../../engine/render/png_reader.h"

namespace {

using Kestova::Rolvane::WaveController;
using Kestova::Rolvane::WaveFeature;

// The game scene's wave pieces: the main camera from its template and a
// controller holding the authored wave material.
class Wave : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Camera::SetScreenSize({1080, 1920});
        world.MakeCurrent();
        material = engine::Assets::Main().Load<engine::Material>("materials/wave");
        ASSERT_NE(material, nullptr);
        // Shared for the whole run: a wave an earlier test sent may still be travelling in it.
        material->SetFloat(WaveController::DISTANCE_ID, WaveController::END_DISTANCE);
        const engine::SceneObject* cameraTemplate = engine::Assets::Main().Template("room/camera");
        ASSERT_NE(cameraTemplate, nullptr);
        cameraObject = engine::Instantiate(*cameraTemplate, nullptr, &world);
        camera = cameraObject->GetComponent<engine::Camera>();
        feature = cameraObject->GetComponent<WaveFeature>();
        ASSERT_NE(feature, nullptr);
        controller = world.CreateObject("Controllers")->AddComponent<WaveController>();
        controller->waveMaterial = material;
    }
    void TearDown() override {
        engine::Tween::KillAll();
        if (material) {
            material->SetFloat(WaveController::DISTANCE_ID, WaveController::END_DISTANCE);
            material->SetVector(WaveController::Center_ID, {0.5f, 0.5f, 0.0f, 0.0f});
        }
        engine::DrawList2D::Main().Clear();
    }
    float Distance() const { return material->GetFloat("_Distance"); }
    glm::vec4 Center() const { return material->GetVector("_Center"); }
    void Advance(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    engine::RenderSystem& render() { return world.GetOrAddSystem<engine::RenderSystem>(); }

    engine::World world;
    const engine::Material* material = nullptr;
    engine::SceneObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    WaveFeature* feature = nullptr;
    WaveController* controller = nullptr;
};

TEST_F(Wave, the_authored_material_rests_with_the_ripple_spread_out_and_the_feature_blits_with_it) {
    engine::Assets fresh;  // as authored, before any test drove it
    const engine::Material* authored = fresh.Load<engine::Material>("materials/wave");
    ASSERT_NE(authored, nullptr);
    EXPECT_FLOAT_EQ(authored->GetFloat("_Distance"), WaveController::END_DISTANCE);
    EXPECT_NE(material->shader, nullptr);
    EXPECT_EQ(feature->settings.MaterialToBlit, material) << "the controller's material and the feature's are one";
    ASSERT_NE(feature->myRenderPass, nullptr);
    EXPECT_EQ(feature->myRenderPass->profilerTag, "My custom pass");
    EXPECT_EQ(feature->myRenderPass->renderPassEvent, engine::RenderStage::AfterRendering);
    ASSERT_EQ(camera->features.size(), 1u);
    EXPECT_EQ(camera->features[0].Get(), feature);
}

TEST_F(Wave, a_wave_starts_at_its_centre_and_travels_out_to_two_widths_over_its_duration) {
    WaveController::SendWave({0.25f, 0.75f}, 1.0f);
    EXPECT_EQ(Center(), glm::vec4(0.25f, 0.75f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Distance(), 0.0f);
    Advance(0.5f);
    EXPECT_NEAR(Distance(), 1.0f, 1e-3f) << "linear: the facility's default easing";
    Advance(0.6f);
    EXPECT_FLOAT_EQ(Distance(), 2.0f);
}

TEST_F(Wave, a_second_wave_restarts_the_distance_at_once_while_the_first_animation_runs_to_its_end) {
    WaveController::SendWave({0.25f, 0.75f}, 1.0f);
    Advance(0.5f);
    const int running = engine::Tween::ActiveCount();
    WaveController::SendWave({0.75f, 0.25f}, 1.0f);
    EXPECT_EQ(Center(), glm::vec4(0.75f, 0.25f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Distance(), 0.0f);
    EXPECT_EQ(engine::Tween::ActiveCount(), running + 1) << "the first wave's animation was not stopped";
    Advance(0.25f);
    // Both write every frame; the newer one is updated after the older, so its value is what is drawn.
    EXPECT_NEAR(Distance(), 0.5f, 1e-3f);
    Advance(0.3f);  // the first has ended
    EXPECT_EQ(engine::Tween::ActiveCount(), running);
    EXPECT_NEAR(Distance(), 1.1f, 1e-3f);
}

TEST_F(Wave, without_a_controller_a_wave_is_refused_with_a_warning) {
    world.Destroy(&controller->object());
    engine::LogCapture log;
    WaveController::SendWave({0.5f, 0.5f}, 1.0f);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "[Wave] no wave controller with a material in the scene; the wave is not sent"));
    EXPECT_FLOAT_EQ(Distance(), WaveController::END_DISTANCE);
}

TEST_F(Wave, only_a_travelling_ripple_adds_two_full_screen_draws_and_one_single_sampled_temporary_at_the_pictures_size) {
    engine::RenderFrame frame;
    feature->settings.IsEnabled = false;
    material->SetFloat(WaveController::DISTANCE_ID, 0.5f);
    const int without = render().BuildFrame(frame).drawCalls;
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(render().temporaryTargets().created(), 0u) << "disabled: nothing is allocated";
    EXPECT_EQ(render().commandLists().created(), 0u);
    feature->settings.IsEnabled = true;
    material->SetFloat(WaveController::DISTANCE_ID, WaveController::END_DISTANCE);
    EXPECT_EQ(render().BuildFrame(frame).drawCalls, without) << "at rest the copy would change nothing";
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(render().temporaryTargets().created(), 0u);

    struct Case {
        engine::ScreenPicture picture;
        glm::ivec2 tempSize;
    };
    // The logical screen, and a window's smaller drawable: the copy is pixel for pixel only at the picture's size.
    for (const Case& c : {Case{{}, {1080, 1920}}, Case{{{540, 960}, 2}, {540, 960}}}) {
        material->SetFloat(WaveController::DISTANCE_ID, 0.5f);
        for (int i = 0; i < 3; ++i) render().BuildFrame(frame, nullptr, c.picture);
        EXPECT_EQ(render().lastStats().drawCalls, without + 2);
        EXPECT_EQ(render().lastStats().fullScreenDraws, 2);
        ASSERT_EQ(frame.commands.size(), 2u);
        EXPECT_EQ(frame.commands[0].material, material);
        const engine::RenderTexture* temp = frame.commands[0].destination.texture;
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(temp->desc(), (engine::RenderTextureDesc{c.tempSize, 0, 1}));
        EXPECT_EQ(temp->assetName(), Kestova::Rolvane::WaveRenderPass::TEMP_TEXTURE_NAME);
        EXPECT_EQ(render().temporaryTargets().inUse(), 0u) << "released at the end of every frame";
    }
}

// Through GL: the camera looks at a checker board filling the screen (a
// picture where any displacement shows); the frame with a ripple running is
// compared with the same frame at rest and with the feature disabled.
class WavePixels : public Wave {
protected:
    static constexpr int kWidth = 216, kHeight = 384;  // a phone's shape, a fifth of its size

    void SetUp() override {
        Wave::SetUp();
        engine::Camera::SetScreenSize({kWidth, kHeight});
        camera->transform().SetPosition({0, 0, -10});
        camera->transform().SetEulerAngles({0, 0, 0});
        engine::TextureRecipe checker;
        checker.kind = engine::TextureKind::Checker;
        checker.width = checker.height = 256;
        checker.count = 64;
        checker.color = engine::Color(0.9f, 0.8f, 0.6f);
        checker.color2 = engine::Color(0.3f, 0.4f, 0.7f);
        board = engine::Texture::Procedural(checker);
        boardMaterial.texture = board.get();
        boardMaterial.lit = false;
        engine::SceneObject* o = world.CreateObject("Board");
        engine::Primitive p;
        p.shape = engine::PrimitiveShape::Quad;
        p.size = {40, 40, 0};
        o->AddComponent<engine::MeshFilter>()->SetPrimitive(p);
        o->AddComponent<engine::MeshRenderer>()->SetMaterial(&boardMaterial);
        screen = std::make_unique<engine::ScreenRenderer>(world);
        if (!screen->StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        // One file per test: ctest runs the tests of this suite side by side.
        file = (std::filesystem::path(base && *base ? base : "/tmp") / "wave" /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
                   .string();
    }
    void TearDown() override {
        screen.reset();
        engine::Camera::SetScreenSize({1080, 1920});
        Wave::TearDown();
    }
    render_test::DecodedPng Shoot() {
        EXPECT_TRUE(screen->TakeScreenshot(file));
        return render_test::ReadPngFile(file);
    }

    std::shared_ptr<engine::Texture> board;
    engine::Material boardMaterial;
    std::unique_ptr<engine::ScreenRenderer> screen;
    std::string file;
};

TEST_F(WavePixels, a_running_wave_changes_the_picture_only_in_a_ring_around_its_centre) {
    feature->settings.IsEnabled = false;
    render_test::DecodedPng plain = Shoot();
    feature->settings.IsEnabled = true;
    render_test::DecodedPng atRest = Shoot();
    ASSERT_TRUE(plain.ok && atRest.ok);
    EXPECT_EQ(plain.rgba, atRest.rgba) << "at rest the pass leaves every pixel as it was";

    const glm::vec2 centre(0.5f, 0.5f * kHeight / kWidth);  // the middle of the screen, in widths
    const float radius = 0.5f;
    WaveController::SendWave(centre, 1.0f);
    material->SetFloat(WaveController::DISTANCE_ID, radius);  // hold the ring still for the picture
    engine::Tween::KillAll();
    render_test::DecodedPng rippled = Shoot();
    ASSERT_TRUE(rippled.ok);

    // The ring is a soft band around the radius; well inside and well outside it nothing moves.
    const float band = 0.2f;
    int changedInRing = 0, changedElsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            bool changed = false;
            for (int c = 0; c < 3; ++c) changed |= plain.rgba[i + c] != rippled.rgba[i + c];
            // Pixel centre in widths, from the bottom-left (the png's row 0 is the top).
            glm::vec2 p((x + 0.5f) / kWidth, (kHeight - y - 0.5f) / kWidth);
            float fromRing = std::abs(glm::length(p - centre) - radius);
            if (!changed) continue;
            if (fromRing < band) ++changedInRing;
            else ++changedElsewhere;
        }
    EXPECT_GT(changedInRing, kWidth * 4) << "the ring bends the board";
    EXPECT_EQ(changedElsewhere, 0);
}

TEST_F(WavePixels, a_disabled_feature_leaves_a_running_wave_off_the_picture_and_allocates_no_target) {
    feature->settings.IsEnabled = false;
    render_test::DecodedPng before = Shoot();
    WaveController::SendWave({0.5f, 0.9f}, 1.0f);
    Advance(0.25f);
    render_test::DecodedPng during = Shoot();
    ASSERT_TRUE(before.ok && during.ok);
    EXPECT_EQ(before.rgba, during.rgba);
    EXPECT_EQ(render().temporaryTargets().created(), 0u);
    EXPECT_EQ(screen->glRenderer()->renderTargetCount(), 0u);
}

}  // namespace
