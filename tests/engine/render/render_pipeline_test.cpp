// Pipeline features: a camera's features add passes that record full-screen
// draws into the frame (checked on the CPU), and the GL renderer carries them
// out at their stage (checked through the real GL path where an offscreen
// context can be made).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "png_reader.h"

namespace {

using namespace engine;

// Redraws the camera picture through a material: into a temporary, then copied back.
class ThroughMaterialPass : public RenderPass {
public:
    // Borrowed, not owned. Left null, the first blit carries no material either, as for the second
    // feature in the stage order test.
    const Material* material = nullptr;
    // Set from Configure until FrameCleanup and null outside that span, because the pool owns the
    // target and may lend it to the next pass.
    RenderTexture* temp = nullptr;
    // Optional trace of the three calls, for the test that checks their order; when null, nothing
    // is recorded.
    std::vector<std::string>* log = nullptr;

    // Borrows a target with the description it is handed, so the picture fits without scaling. It
    // has to run before Execute, which names temp as a target in both of its draws.
    void Configure(RenderContext& context, const RenderTextureDesc& desc) override {
        temp = context.temporaryTargets().GetTemporary(desc, "_Temp");
        if (log) log->push_back("configure");
    }
    void Execute(RenderContext& context) override {
        CommandList* list = context.commandLists().Get("through material");
        // The picture goes out through the material and comes back as a plain copy, because a list
        // refuses a blit whose source is also its destination. The second blit has no material, so
        // the effect is applied once; an inverting shader run both ways would give the old picture
        // back.
        list->Blit(context.cameraColorTarget(), RenderTargetId::Of(temp), material);
        list->Blit(RenderTargetId::Of(temp), context.cameraColorTarget());
        context.ExecuteCommandList(*list);
        // The list goes back to its pool as soon as it is executed, which is what lets steady
        // frames share one list. The frame still holds both commands afterwards, and the tests
        // read them there.
        context.commandLists().Release(list);
        if (log) log->push_back("execute");
    }
    void FrameCleanup(RenderContext& context) override {
        // Returns the target before the pointer is cleared. A pass that runs later in the same
        // frame can then borrow this target instead of making another.
        context.temporaryTargets().ReleaseTemporary(temp);
        temp = nullptr;
        if (log) log->push_back("cleanup");
    }
};

class ThroughMaterialFeature : public RenderFeature {
public:
    // Held by value, so the pointer handed to EnqueuePass stays good for as long as the feature
    // component exists.
    ThroughMaterialPass pass;
    // Counts the Create calls; it should stay at 1 however many frames are built.
    int created = 0;
    void Create() override { ++created; }
    void AddRenderPasses(CameraRenderer& renderer) override { renderer.EnqueuePass(&pass); }
};

// A camera looking at a red quad, with the feature in its list.
class PipelineFrame : public ::testing::Test {
protected:
    // Builds the scene that every test in this fixture starts from. The 64 by 128 screen gives the
    // size expected of the temporary and puts the picture's centre at pixel (32, 64).
    void SetUp() override {
        Camera::SetScreenSize({64, 128});
        world.MakeCurrent();
        SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        camera->clearColor = Color(0, 0, 1);
        feature = c->AddComponent<ThroughMaterialFeature>();
        // The pass keeps a pointer to the fixture's material, so a test can set a shader or a
        // value on it after SetUp and the next frame uses it.
        feature->pass.material = &material;
        // Being a component on the camera's object is not enough: a feature takes part through
        // this list, and clearing the list leaves the frame without commands.
        camera->features.push_back(feature);
        red.color = Color(1, 0, 0);
        // Unlit, so the quad comes out as exactly (255, 0, 0) and its inverse can be compared
        // without a tolerance.
        red.lit = false;
        SceneObject* q = world.CreateObject("Quad");
        Primitive p;
        p.shape = PrimitiveShape::Quad;
        p.size = {2, 2, 0};
        q->AddComponent<MeshFilter>()->SetPrimitive(p);
        q->AddComponent<MeshRenderer>()->SetMaterial(&red);
    }
    // The main 2D list and the screen size are shared by the whole process, so both are put back
    // for the tests that follow.
    void TearDown() override {
        DrawList2D::Main().Clear();
        Camera::SetScreenSize({1080, 1920});
    }
    RenderSystem& render() { return world.GetOrAddSystem<RenderSystem>(); }

    World world;
    Camera* camera = nullptr;
    ThroughMaterialFeature* feature = nullptr;
    Material material, red;
    RenderFrame frame;
};

// Compares one frame without the feature to one with it, then reads the recorded commands: camera
// to temporary with the material, temporary to camera without one.
TEST_F(PipelineFrame, a_feature_is_created_once_and_its_pass_records_two_full_screen_draws_after_the_camera) {
    EXPECT_EQ(feature->created, 1);
    std::vector<std::string> order;
    feature->pass.log = &order;
    // The baseline is built with the feature list emptied, so no pass runs and the trace stays
    // empty. That is why the order checked below holds one set of three calls, not two.
    const int withoutFeature = [&] {
        camera->features.clear();
        int calls = render().BuildFrame(frame).drawCalls;
        camera->features.push_back(feature);
        return calls;
    }();
    const RenderStats& stats = render().BuildFrame(frame);
    EXPECT_EQ(order, (std::vector<std::string>{"configure", "execute", "cleanup"}));
    EXPECT_EQ(stats.fullScreenDraws, 2);
    // Full-screen draws count as draw calls too, so the total rises by exactly the two blits.
    EXPECT_EQ(stats.drawCalls, withoutFeature + 2);
    ASSERT_EQ(frame.commands.size(), 2u);
    const RenderCommand& through = frame.commands[0];
    EXPECT_TRUE(through.source.cameraTarget);
    // Stops the test on null, since the texture is dereferenced for its description further down.
    ASSERT_NE(through.destination.texture, nullptr);
    EXPECT_EQ(through.material, &material);
    EXPECT_EQ(through.stage, RenderStage::AfterRendering);
    EXPECT_EQ(frame.commands[1].source.texture, through.destination.texture);
    EXPECT_TRUE(frame.commands[1].destination.cameraTarget);
    EXPECT_EQ(frame.commands[1].material, nullptr);
    EXPECT_EQ(through.destination.texture->desc(), (RenderTextureDesc{{64, 128}, 24, RenderSystem::kScreenSamples}))
        << "the temporary has the camera target's description";
    EXPECT_EQ(frame.passes[0].commandCount, 2u);
}

// Each frame borrows and returns one target and one list. If either were kept past its frame, five
// frames would create five of them.
TEST_F(PipelineFrame, steady_frames_reuse_one_temporary_and_one_command_list) {
    for (int i = 0; i < 5; ++i) render().BuildFrame(frame);
    EXPECT_EQ(render().temporaryTargets().created(), 1u);
    EXPECT_EQ(render().temporaryTargets().inUse(), 0u) << "released at the end of each frame";
    EXPECT_EQ(render().commandLists().created(), 1u);
    EXPECT_EQ(render().commandLists().inUse(), 0u);
}

// Tries both ways of switching a feature off. The pool counts are read after both frames, so a
// zero shows that neither frame borrowed anything.
TEST_F(PipelineFrame, a_disabled_feature_or_a_camera_without_it_runs_no_pass_and_allocates_nothing) {
    feature->SetEnabled(false);
    render().BuildFrame(frame);
    EXPECT_TRUE(frame.commands.empty());
    feature->SetEnabled(true);
    camera->features.clear();
    render().BuildFrame(frame);
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(render().temporaryTargets().created(), 0u);
    EXPECT_EQ(render().commandLists().created(), 0u);
}

// The late feature comes first in the camera's list, yet the early pass's two commands must take
// places 0 and 1 and the late ones 2 and 3.
TEST_F(PipelineFrame, passes_run_by_stage_whatever_order_they_were_enqueued_in) {
    ThroughMaterialFeature* early = camera->object().AddComponent<ThroughMaterialFeature>();
    early->pass.renderPassEvent = RenderStage::BeforeRendering;
    camera->features.push_back(early);  // enqueued after the late one
    render().BuildFrame(frame);
    ASSERT_EQ(frame.commands.size(), 4u);
    EXPECT_EQ(frame.commands[0].stage, RenderStage::BeforeRendering);
    EXPECT_EQ(frame.commands[3].stage, RenderStage::AfterRendering);
    // One target for two passes also shows that the early pass is cleaned up before the late one
    // is configured.
    EXPECT_EQ(render().temporaryTargets().created(), 1u) << "the second pass reuses what the first released";
}

// The first blit would read and write the same target and the second has an empty source. Each is
// dropped with one warning and leaves the list unchanged.
TEST(CommandList, refuses_a_blit_without_targets_or_onto_its_own_source) {
    CommandList list;
    list.SetName("test");
    LogCapture log;
    list.Blit(RenderTargetId::CameraTarget(), RenderTargetId::CameraTarget());
    list.Blit(RenderTargetId{}, RenderTargetId::CameraTarget());
    EXPECT_TRUE(list.commands().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(CommandListPool, lends_a_cleared_list_and_takes_it_back) {
    CommandListPool pool;
    CommandList* a = pool.Get("a");
    a->Blit(RenderTargetId::CameraTarget(), RenderTargetId::Of(nullptr));  // refused: no texture
    // Any address that is not null will do as the source here, since the list is inspected but not
    // executed.
    a->Blit(RenderTargetId::Of(reinterpret_cast<const RenderTexture*>(&pool)), RenderTargetId::CameraTarget());
    ASSERT_EQ(a->commands().size(), 1u);
    pool.Release(a);
    CommandList* b = pool.Get("b");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->commands().empty());
    EXPECT_EQ(b->name(), "b");
    // Capturing starts here, so a warning from the refused blit above stays out of the count.
    LogCapture log;
    CommandList stranger;
    pool.Release(&stranger);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// An id and its name are interchangeable: values set by id are read back by name. An id that was
// not handed out, such as -7, gives an empty name and is ignored when set.
TEST(ShaderProperty, ids_stand_for_names_for_the_whole_run) {
    std::int32_t distance = Shader::PropertyToID("_TestDistance");
    EXPECT_EQ(Shader::PropertyToID("_TestDistance"), distance);
    EXPECT_NE(Shader::PropertyToID("_TestCenter"), distance);
    EXPECT_EQ(Shader::PropertyName(distance), "_TestDistance");
    EXPECT_EQ(Shader::PropertyName(-7), "");
    Material m;
    m.SetFloat(distance, 0.25f);
    m.SetVector(Shader::PropertyToID("_TestCenter"), {0.5f, 0.25f, 0, 0});
    EXPECT_FLOAT_EQ(m.GetFloat("_TestDistance"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetVector("_TestCenter").y, 0.25f);
    m.SetFloat(-7, 1.0f);  // unknown: ignored
    EXPECT_EQ(m.floats().size(), 1u);
}

// Through GL: the pass's shader changes the picture of the camera, not the interface drawn after it.
class PipelineOffscreen : public PipelineFrame {
protected:
    // The base scene comes first because the renderer is made over its world. A skip still leads
    // to TearDown, so the shared state is put back on machines without a context.
    void SetUp() override {
        PipelineFrame::SetUp();
        screen = std::make_unique<ScreenRenderer>(world);
        if (!screen->StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
        // An unset or empty variable falls back to /tmp. The file takes the test's name, so tests
        // do not overwrite each other's pictures.
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        file = (std::filesystem::path(base && *base ? base : "/tmp") / "render" /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
                   .string();
    }
    void TearDown() override {
        // The renderer goes first, while the world it was made over still exists.
        screen.reset();
        PipelineFrame::TearDown();
    }
    // An ASSERT cannot be used in a function that returns a value, so callers check ok on the
    // result before they read pixels.
    render_test::DecodedPng Shoot() {
        EXPECT_TRUE(screen->TakeScreenshot(file));
        return render_test::ReadPngFile(file);
    }
    // Four bytes a pixel, rows from the top: in a picture 64 wide, (4, 4) starts at byte (4 * 64 +
    // 4) * 4 = 1040.
    static const std::uint8_t* At(const render_test::DecodedPng& png, int x, int y) {
        return &png.rgba[(static_cast<std::size_t>(y) * png.width + x) * 4];
    }
    // Wraps the lines as the single pass of a shader. The asset name matters, as the compile error
    // is expected to quote it.
    Shader Fragment(std::vector<std::string> lines) {
        Shader s;
        s.SetAssetName("test");
        s.passes.push_back({"main", std::move(lines)});
        return s;
    }

    std::unique_ptr<ScreenRenderer> screen;
    std::string file;
};

TEST_F(PipelineOffscreen, an_authored_shader_redraws_the_camera_picture_and_the_interface_stays_on_top) {
    // The lines use _MainTex, v_uv and o_color without declaring them, so these have to come from
    // what the renderer puts around an authored pass. With _Amount at 1, red (1, 0, 0) becomes (0,
    // 1, 1).
    Shader invert = Fragment({"uniform float _Amount;", "void main() {", "    vec4 c = texture(_MainTex, v_uv);",
                              "    o_color = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0);", "}"});
    material.shader = &invert;
    material.SetFloat("_Amount", 1.0f);
    DrawList2D::Main().AddRect(nullptr, {0, 0, 16, 16}, Color(0, 1, 0));
    render_test::DecodedPng png = Shoot();
    ASSERT_TRUE(png.ok) << png.error;
    const std::uint8_t* centre = At(png, 32, 64);
    EXPECT_EQ(centre[0], 0) << "red quad inverted to cyan";
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
    // Pixel (60, 124) lies outside the quad, so it shows how the pass treats the bare clear
    // colour.
    const std::uint8_t* corner = At(png, 60, 124);
    EXPECT_EQ(corner[0], 255) << "blue clear colour inverted to yellow";
    EXPECT_EQ(corner[2], 0);
    const std::uint8_t* ui = At(png, 4, 4);
    EXPECT_EQ(ui[0], 0) << "the interface is drawn after the pass, as authored";
    EXPECT_EQ(ui[1], 255);
    EXPECT_EQ(ui[2], 0);
}

// Compares whole pictures, so a flip, a shift or a colour change of the two copies would show in
// some byte.
TEST_F(PipelineOffscreen, a_plain_copy_through_a_temporary_leaves_every_pixel_as_it_was) {
    feature->SetEnabled(false);
    render_test::DecodedPng before = Shoot();
    feature->SetEnabled(true);  // the material has no shader: both draws are plain copies
    render_test::DecodedPng after = Shoot();
    ASSERT_TRUE(before.ok && after.ok);
    EXPECT_EQ(before.rgba, after.rgba);
    EXPECT_EQ(screen->glRenderer()->renderTargetCount(), 1u) << "the temporary's GPU copy";
}

TEST_F(PipelineOffscreen, a_shader_that_does_not_build_is_reported_once_and_leaves_the_picture_alone) {
    feature->SetEnabled(false);
    render_test::DecodedPng before = Shoot();
    feature->SetEnabled(true);
    // The semicolon after vec4(1.0) is left out on purpose, to make the compile fail.
    Shader broken = Fragment({"void main() { o_color = vec4(1.0) }"});
    material.shader = &broken;
    LogCapture log;
    render_test::DecodedPng first = Shoot();
    // The second shot meets the same broken shader again; the single error counted below means
    // that the failure was remembered, not logged per frame.
    render_test::DecodedPng second = Shoot();
    ASSERT_TRUE(before.ok && first.ok && second.ok);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Render] the 'test' pass 0 shader does not compile"));
    EXPECT_EQ(before.rgba, second.rgba);
}

}  // namespace
