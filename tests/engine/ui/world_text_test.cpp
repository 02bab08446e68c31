// World texts: laid out centred on their object in world units, drawn as
// blended items with the outline under the letters.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/world_text.h"

namespace {

using namespace engine;

class WorldTextFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the null label is never used.
        if (!Font::Get(true, 96)) GTEST_SKIP() << "no interface font on this machine";
        world.MakeCurrent();
        SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        c->AddComponent<Camera>();
        label = world.CreateObject("Label")->AddComponent<WorldText>();
        // One unit per line, so a measured height is simply the number of lines.
        label->fontSize = 1.0f;
    }
    RenderFrame& Build() {
        // The same frame is filled on each call and its old items must go: the last test builds
        // twice and expects one item, then none.
        world.GetOrAddSystem<RenderSystem>().BuildFrame(frame);
        return frame;
    }
    World world;
    WorldText* label = nullptr;
    RenderFrame frame;
};

TEST_F(WorldTextFrame, a_text_is_a_line_high_and_grows_wider_with_its_letters) {
    label->SetText("+1");
    glm::vec2 short_ = label->Size();
    label->SetText("+1000");
    glm::vec2 long_ = label->Size();
    EXPECT_NEAR(short_.y, 1.0f, 1e-4f);
    EXPECT_GT(long_.x, short_.x * 1.5f);
    // Heights add up, while the width is that of the widest line, here the second.
    label->SetText("+1\n+1000");
    EXPECT_NEAR(label->Size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(label->Size().x, long_.x, 1e-4f);
}

TEST_F(WorldTextFrame, letters_are_centred_on_the_object_and_the_outline_is_drawn_first) {
    label->SetText("HIT");
    label->outlineColor = Color(0, 0, 0, 1);
    label->color = Color(1, 1, 0, 1);
    Build();
    // One item for the outline and one for the letters, in this order, so that the outline does
    // not cover them.
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].color, label->outlineColor);
    EXPECT_EQ(frame.items[1].color, label->color);
    EXPECT_TRUE(frame.items[1].transparent);
    glm::vec3 lo = frame.items[1].mesh->BoundsMin(), hi = frame.items[1].mesh->BoundsMax();
    // The sum is twice the middle, so the centre may be off by 0.025 at most. Up and down, the
    // letters only have to reach across zero.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.05f) << "centred across";
    EXPECT_LT(lo.y, 0.0f);
    EXPECT_GT(hi.y, 0.0f);
}

TEST_F(WorldTextFrame, without_an_outline_colour_or_text_fewer_items_are_drawn) {
    label->SetText("HIT");
    // No outline colour is set here, and by default none is drawn.
    EXPECT_EQ(Build().items.size(), 1u);
    label->SetText("");
    EXPECT_EQ(Build().items.size(), 0u);
}

}  // namespace
