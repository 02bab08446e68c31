// Render textures: the pool of temporary targets, a camera's picture size
// with a target, and -- through the real GL path, skipped where no offscreen
// context can be made -- a camera drawing into a texture that a raw image
// shows the right way up, and the GPU copy going with its last owner.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "png_reader.h"

namespace {

using namespace engine;

// A target is lent again when it is free and its whole description matches. A and B are out
// together, so they must differ; the third request matches in size but not in its second value, so
// it needs a new target. That makes three created for four requests.
TEST(RenderTexturePool, lends_a_free_target_of_the_same_description_and_makes_another_while_one_is_lent) {
    RenderTexturePool pool;
    RenderTextureDesc desc{{64, 32}, 0, 1};
    RenderTexture* a = pool.GetTemporary(desc, "_A");
    RenderTexture* b = pool.GetTemporary(desc, "_B");
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.inUse(), 2u);
    pool.ReleaseTemporary(a);
    // The name is not part of the match: A was lent under a name and comes back for a request
    // without one.
    EXPECT_EQ(pool.GetTemporary(desc), a) << "a released target is lent again";
    RenderTexture* other = pool.GetTemporary({{64, 32}, 24, 1});
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(pool.created(), 3u);
    EXPECT_EQ(a->size(), glm::ivec2(64, 32));
    EXPECT_EQ(a->width(), 64);
    EXPECT_TRUE(a->pixels().empty()) << "the pixels live on the GPU only";
}

// A free target survives exactly kFramesKept calls of EndFrame and goes at the next one. This
// spares a camera that pauses for a moment from making its target anew.
TEST(RenderTexturePool, destroys_a_free_target_after_it_went_unused_for_the_kept_frames) {
    RenderTexturePool pool;
    RenderTexture* t = pool.GetTemporary({{8, 8}, 0, 1});
    pool.ReleaseTemporary(t);
    for (int i = 0; i < RenderTexturePool::kFramesKept; ++i) pool.EndFrame();
    EXPECT_EQ(pool.size(), 1u);
    pool.EndFrame();
    EXPECT_EQ(pool.size(), 0u);
    RenderTexture* lent = pool.GetTemporary({{8, 8}, 0, 1});
    // The <= runs one call more than the loop above, the count at which a free target was
    // destroyed.
    for (int i = 0; i <= RenderTexturePool::kFramesKept; ++i) pool.EndFrame();
    EXPECT_EQ(pool.size(), 1u) << "a lent target is never destroyed";
    pool.ReleaseTemporary(lent);
}

// The stranger belongs to the test's own pointer. Had the pool taken it in, it would later lend or
// destroy something it does not own, so its size must stay 0.
TEST(RenderTexturePool, ignores_the_release_of_a_target_it_did_not_lend) {
    RenderTexturePool pool;
    auto stranger = RenderTexture::Create({{4, 4}}, "stranger");
    LogCapture log;
    pool.ReleaseTemporary(stranger.get());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[Render] render texture 'stranger' was not lent by this pool; ignored"));
    EXPECT_EQ(pool.size(), 0u);
}

// Odd requests are corrected, not refused. Sizes are held between 1 and 8192 on each side, so 0
// and -3 both become 1; sample counts 0, 3 and 16 become 1, 2 and 8.
TEST(RenderTexture, descriptions_are_made_valid) {
    struct Case {
        RenderTextureDesc asked, made;
    } cases[] = {
        {{{0, -3}, 16, 0}, {{1, 1}, 24, 1}},
        {{{20000, 100}, 0, 3}, {{8192, 100}, 0, 2}},
        {{{100, 100}, 24, 16}, {{100, 100}, 24, 8}},
    };
    for (const Case& c : cases) {
        RenderTexture t(c.asked);
        EXPECT_EQ(t.desc(), c.made) << c.asked.size.x << "x" << c.asked.size.y;
    }
}

// The size, the aspect and the projection must all follow the target. A point straight ahead lands
// in the middle of the 300 by 200 picture, at (150, 100), and clearing the target brings the
// screen's size back.
TEST(RenderTexture, a_camera_with_a_target_measures_its_picture_by_the_texture) {
    Camera::SetScreenSize({1080, 1920});
    World world;
    Camera* camera = world.CreateObject("Camera")->AddComponent<Camera>();
    EXPECT_EQ(camera->pixelSize(), glm::ivec2(1080, 1920));
    camera->SetTargetTexture(RenderTexture::Create({{300, 200}}));
    EXPECT_EQ(camera->pixelSize(), glm::ivec2(300, 200));
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    glm::vec3 centre = camera->WorldToScreenPoint(camera->transform().position() + glm::vec3(0, 0, 5));
    EXPECT_NEAR(centre.x, 150.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-3f);
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(camera->pixelSize(), glm::ivec2(1080, 1920));
}

// A preview camera sees layer 8 only and draws into a texture; the main
// camera sees everything else. A raw image over the left half of the screen
// shows the preview.
class CameraIntoTexture : public ::testing::Test {
protected:
    // The layer that all the quads are on. The two cameras' masks are opposites around this bit,
    // so no quad can show up in both pictures.
    static constexpr int kPreviewLayer = 8;

    void SetUp() override {
        Camera::SetScreenSize({64, 128});
        // The camera and the interface each keep their own screen size, so both are set, and
        // TearDown restores both.
        Screen::SetSize(64, 128);
        world.MakeCurrent();
        SceneObject* main = world.CreateObject("Main");
        main->transform().SetPosition({0, 0, -10});
        Camera* mainCamera = main->AddComponent<Camera>();
        mainCamera->clearColor = Color(0, 0, 1);
        mainCamera->cullingMask = ~(1 << kPreviewLayer);
        SceneObject* p = world.CreateObject("Preview");
        // Moved to x 100 together with the quads, away from what the main camera looks at.
        p->transform().SetPosition({100, 0, -10});
        preview = p->AddComponent<Camera>();
        preview->clearColor = Color(0, 1, 0);
        preview->cullingMask = 1 << kPreviewLayer;
        // A lower depth than the main camera's, so the preview's pass comes first in the frame.
        preview->depth = -1;
        red.color = Color(1, 0, 0);
        red.lit = false;
        yellow = red;
        yellow.color = Color(1, 1, 0);
        Quad({100, 0, 0}, &red);
        Quad({100, 3, 0}, &yellow);  // above the preview's centre

        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->UseTransform<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneObject* shown = world.CreateObject("Shown", &canvas->transform());
        // 32 by 128 on a 64 by 128 screen, which leaves x from 32 up to the main camera.
        shown->UseTransform<RectTransform>().SetLayout({0, 1}, {0, 1}, {0, 1}, {32, 128}, {0, 0});
        image = shown->AddComponent<RawImage>();

        screen = std::make_unique<ScreenRenderer>(world);
        // A skip here still runs TearDown, so the shared sizes and the draw list are restored all
        // the same.
        if (!screen->StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        file = (std::filesystem::path(base && *base ? base : "/tmp") / "render" /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
                   .string();
    }
    void TearDown() override {
        // The renderer goes while the world it was made over is still there; the shared state is
        // put back after it.
        screen.reset();
        DrawList2D::Main().Clear();
        Camera::SetScreenSize({1080, 1920});
        Screen::SetSize(1080, 1920);
    }

    // Both callers want the preview to see the quad, so the layer is fixed here and not passed in.
    void Quad(glm::vec3 position, const Material* material) {
        SceneObject* o = world.CreateObject("Quad");
        o->SetLayer(kPreviewLayer);
        o->transform().SetPosition(position);
        Primitive p;
        p.shape = PrimitiveShape::Quad;
        p.size = {2, 2, 0};
        o->AddComponent<MeshFilter>()->SetPrimitive(p);
        o->AddComponent<MeshRenderer>()->SetMaterial(material);
    }

    // The order matters: the list is emptied so that the last frame's interface is not drawn
    // again, the tick lets the world put the canvas into it, and the shot then draws both cameras
    // and that list.
    render_test::DecodedPng Frame() {
        DrawList2D::Main().Clear();
        world.Tick(1.0f / 60.0f);
        EXPECT_TRUE(screen->TakeScreenshot(file));
        return render_test::ReadPngFile(file);
    }
    static const std::uint8_t* At(const render_test::DecodedPng& png, int x, int y) {
        // Rows run from the top, so a smaller y is higher up in the picture.
        return &png.rgba[(static_cast<std::size_t>(y) * png.width + x) * 4];
    }

    World world;
    Camera* preview = nullptr;
    RawImage* image = nullptr;
    Material red, yellow;
    std::unique_ptr<ScreenRenderer> screen;
    std::string file;
};

TEST_F(CameraIntoTexture, a_raw_image_shows_what_the_camera_drew_this_frame_the_right_way_up) {
    // Half the screen's width and its full height: the preview's aspect is half the screen's.
    auto target = RenderTexture::Create({{32, 128}, 24, 1}, "preview");
    // Camera and image hold the same texture: what one draws is what the other shows, with no copy
    // step in the test.
    preview->SetTargetTexture(target);
    image->SetTexture(target);
    render_test::DecodedPng png = Frame();
    ASSERT_TRUE(png.ok) << png.error;
    // Left half: the picture; red at its centre, yellow above it, green around.
    EXPECT_EQ(At(png, 16, 64)[0], 255);
    // Green must be 0 here, because the yellow quad has full red as well and would pass the check
    // before.
    EXPECT_EQ(At(png, 16, 64)[1], 0);
    // Row 34 is above the centre. In a picture shown upside down the yellow quad would be near row
    // 94 and this pixel would have the green clear colour, with red at 0.
    EXPECT_EQ(At(png, 16, 64 - 30)[0], 255) << "the yellow quad is above the red one";
    EXPECT_EQ(At(png, 16, 64 - 30)[1], 255);
    EXPECT_EQ(At(png, 16, 120)[1], 255) << "the preview's clear colour";
    EXPECT_EQ(At(png, 16, 120)[0], 0);
    // Right half: the main camera, which does not see the preview's layer.
    EXPECT_EQ(At(png, 48, 64)[2], 255);
    // Red at 0 shows that neither quad leaked into the main camera's picture.
    EXPECT_EQ(At(png, 48, 64)[0], 0);
}

// With four samples a pixel the picture cannot be read as an ordinary 2D texture until it is
// resolved into one. The checked pixel is well inside the red quad, so averaging at the edges does
// not touch it.
TEST_F(CameraIntoTexture, a_multisampled_target_is_resolved_before_the_image_shows_it) {
    auto target = RenderTexture::Create({{32, 128}, 24, 4}, "preview");
    preview->SetTargetTexture(target);
    image->SetTexture(target);
    render_test::DecodedPng png = Frame();
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(At(png, 16, 64)[0], 255);
    EXPECT_EQ(At(png, 16, 64)[1], 0);
}

// The texture has three owners: the camera, the image and the local pointer. The GPU copy must
// outlive the first two and go after the third, and since that happens while a frame is drawn,
// Frame is called before each count.
TEST_F(CameraIntoTexture, the_gpu_copy_goes_in_the_frame_after_the_last_owner_lets_go) {
    auto target = RenderTexture::Create({{32, 128}}, "preview");
    preview->SetTargetTexture(target);
    image->SetTexture(target);
    Frame();
    ASSERT_EQ(screen->glRenderer()->renderTargetCount(), 1u);
    preview->SetTargetTexture(nullptr);
    // The cast chooses the overload for a plain pointer, as a bare nullptr would fit the one for a
    // shared pointer too.
    image->SetTexture(static_cast<const Texture*>(nullptr));
    Frame();
    EXPECT_EQ(screen->glRenderer()->renderTargetCount(), 1u) << "the test still holds it";
    target.reset();
    Frame();
    EXPECT_EQ(screen->glRenderer()->renderTargetCount(), 0u);
}

}  // namespace
