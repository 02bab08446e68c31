// The interface keeps what it built between frames; after any change the
// kept draw list must be exactly what a fresh walk and build gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/case_names.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

// Handles to what Build made, so that a change can reach any part of it. The world owns the
// objects; the two textures are held here because some images get only a raw pointer to them, so
// the Scene has to outlive the draws that use it.
struct Scene {
    engine::SceneObject* panel;
    engine::CanvasGroup* group;
    engine::Image* sliced;
    engine::Image* filled;
    engine::RawImage* raw;
    engine::Text* label;
    engine::Shadow* shadow;
    engine::SceneObject* masked;
    engine::SceneObject* other;   // a second canvas
    engine::SceneObject* holder;  // a plain object above it
    std::shared_ptr<engine::Texture> panelSprite, ringSprite;
};

// One edit to a built scene. It also receives the world because destroying an object or component
// goes through it.
struct ChangeCase {
    const char* name;
    std::function<void(Scene&, engine::World&)> change;
};

// Two lists are the same draw, vertex for vertex, command for command.
::testing::AssertionResult SameDraw(const engine::DrawList2D& a, const engine::DrawList2D& b) {
    // Sizes come first because the loops below index b by a's counts. Indices are compared whole
    // here, so the loops only need to look at vertices and commands.
    if (a.vertices().size() != b.vertices().size() || a.indices() != b.indices() ||
        a.commands().size() != b.commands().size())
        return ::testing::AssertionFailure() << a.vertices().size() << " vertices vs " << b.vertices().size() << ", "
                                             << a.commands().size() << " commands vs " << b.commands().size();
    for (std::size_t i = 0; i < a.vertices().size(); ++i) {
        const engine::Vertex2D &u = a.vertices()[i], &v = b.vertices()[i];
        // Exact comparison, with no tolerance: kept output has to equal rebuilt output, and a
        // small difference would already mean that it came from other inputs.
        if (u.position != v.position || u.uv != v.uv || !(u.color == v.color))
            return ::testing::AssertionFailure() << "vertex " << i << " differs: (" << u.position.x << ", "
                                                 << u.position.y << ") vs (" << v.position.x << ", " << v.position.y
                                                 << ")";
    }
    for (std::size_t i = 0; i < a.commands().size(); ++i) {
        const auto &c = a.commands()[i], &d = b.commands()[i];
        // Textures are compared by address, so another texture with equal pixels counts as a
        // different draw.
        if (c.texture != d.texture || c.clipped != d.clipped || !(c.clip == d.clip) || c.firstIndex != d.firstIndex ||
            c.indexCount != d.indexCount)
            return ::testing::AssertionFailure() << "command " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Runs the one test below once per ChangeCase. Build gives each run a scene where one edit can
// reach several things at once: a group above most of the graphics, a mask above two of them, a
// shadow on the text and a second canvas.
class DrawCache : public ui_test::UiFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    Scene Build() {
        Scene s;
        engine::TextureRecipe recipe;
        recipe.kind = engine::TextureKind::RoundedRect;
        recipe.width = recipe.height = 64;
        recipe.radius = 16;
        s.panelSprite = engine::Texture::Procedural(recipe);
        // Only the width changes, so the second texture is 32 by 64. The sprite cases swap the
        // two, and the different shape helps the swap show in the draw list.
        recipe.width = 32;
        s.ringSprite = engine::Texture::Procedural(recipe);
        canvas->AddComponent<engine::CanvasScaler>();
        s.panel = MakeRect(canvas, "Panel", 40, 60, 1000, 1400);
        s.group = s.panel->AddComponent<engine::CanvasGroup>();
        // An alpha of neither 0 nor 1, so that both changing it and disabling the group alter the
        // colours of everything under the panel.
        s.group->alpha = 0.8f;
        s.sliced = MakeImage(s.panel, "Sliced", 10, 10, 600, 300, {0.9f, 0.8f, 0.7f, 1.0f});
        s.sliced->SetSprite(s.panelSprite);
        s.sliced->type = engine::ImageType::Sliced;
        s.filled = MakeImage(s.panel, "Ring", 620, 10, 200, 200);
        s.filled->SetSprite(s.ringSprite.get());
        s.filled->type = engine::ImageType::Filled;
        s.filled->fillAmount = 0.6f;
        s.masked = MakeRect(s.panel, "Mask", 10, 400, 500, 300);
        s.masked->AddComponent<engine::RectMask>();
        // Reaches past the mask on the left, top and right: it spans -50 to 650 across a mask 500
        // wide. Resizing or removing the mask therefore changes what is seen of it.
        s.raw = MakeRect(s.masked, "Raw", -50, -20, 700, 200)->AddComponent<engine::RawImage>();
        s.raw->texture = s.panelSprite.get();
        s.label = MakeRect(s.masked, "Label", 20, 20, 400, 120)->AddComponent<engine::Text>();
        s.label->text = "SCORE 120";
        s.label->fontSize = 48;
        s.shadow = s.label->object().AddComponent<engine::Shadow>();
        // Sorting order 5 puts this canvas on top at first, so the case that sets -1 has an order
        // to reverse.
        s.other = MakeCanvas("Other", 5);
        MakeImage(s.other, "Badge", 900, 1700, 100, 100, {0.2f, 0.4f, 1.0f, 1.0f});
        s.holder = world.CreateObject("Holder");
        // The holder has no canvas of its own. A group added to it sits above a whole canvas,
        // which checks that the kept draw also depends on objects outside the canvas being drawn.
        s.other->transform().SetParent(&s.holder->transform(), false);
        return s;
    }
};

TEST_P(DrawCache, a_kept_interface_draws_what_a_fresh_build_draws_after_the_change) {
    Scene s = Build();
    Draw();
    Draw();  // everything kept now
    // A copy, because the next Draw refills the same list. The kept result below is copied for the
    // same reason.
    engine::DrawList2D before = list;
    GetParam().change(s, world);
    Draw();
    engine::DrawList2D kept = list;
    // Order matters here: the draw from kept data has to be copied before the caches go, because
    // the next Draw builds everything anew and serves as the reference.
    engine::UiSystem::Of(world).DropCaches();
    Draw();
    EXPECT_TRUE(SameDraw(kept, list));
    // Guards the case itself. An edit that altered nothing visible would let a stale list equal
    // the fresh one, and the test would pass without proving anything.
    EXPECT_FALSE(SameDraw(before, list)) << "the change shows";
    // And it stays right once kept again.
    Draw();
    // This draw can use what the rebuild has just stored, so it checks that the new entries are as
    // good as the ones they replaced.
    EXPECT_TRUE(SameDraw(kept, list));
}

// Every entry has to alter the draw list, or the test fails. Some edits go through setters and
// others write a field directly, such as fontSize, alpha or sprite, so the kept data has to notice
// a change that no call announced. The new-letters text shares no letter with "SCORE 120", so its
// glyphs were not drawn before. With the group's alpha at 0 only the badge on the other canvas is
// left. A new way to change the interface belongs here as one more entry.
const ChangeCase kChanges[] = {
    {"text", [](Scene& s, engine::World&) { s.label->SetText("SCORE 1200"); }},
    {"text written to the field with new letters", [](Scene& s, engine::World&) { s.label->text = "QUJXZ wkv"; }},
    {"font size", [](Scene& s, engine::World&) { s.label->fontSize = 60; }},
    {"text colour", [](Scene& s, engine::World&) { s.label->color = {1.0f, 0.2f, 0.2f, 1.0f}; }},
    {"image colour", [](Scene& s, engine::World&) { s.sliced->SetColor({0.1f, 0.2f, 0.3f, 0.5f}); }},
    {"tint", [](Scene& s, engine::World&) { s.filled->SetTint({0.5f, 0.5f, 0.5f, 1.0f}); }},
    {"size", [](Scene& s, engine::World&) { s.sliced->rectTransform()->SetSizeDelta({500, 250}); }},
    {"parent size", [](Scene& s, engine::World&) { s.masked->UseTransform<engine::RectTransform>().SetSizeDelta({300, 100}); }},
    {"position", [](Scene& s, engine::World&) { s.filled->rectTransform()->SetAnchoredPosition({700, -30}); }},
    {"parent scale", [](Scene& s, engine::World&) { s.panel->transform().SetLocalScale({0.9f, 0.9f, 1.0f}); }},
    {"rotation", [](Scene& s, engine::World&) { s.label->transform().SetLocalEulerAngles({0, 0, 15}); }},
    {"pivot", [](Scene& s, engine::World&) { s.sliced->rectTransform()->SetPivot({0.5f, 0.5f}); }},
    {"inactive", [](Scene& s, engine::World&) { s.filled->object().SetActive(false); }},
    {"parent inactive", [](Scene& s, engine::World&) { s.masked->SetActive(false); }},
    {"disabled graphic", [](Scene& s, engine::World&) { s.raw->SetEnabled(false); }},
    {"sprite", [](Scene& s, engine::World&) { s.filled->SetSprite(s.panelSprite.get()); }},
    {"sprite field", [](Scene& s, engine::World&) { s.sliced->sprite = s.ringSprite.get(); }},
    {"image type", [](Scene& s, engine::World&) { s.sliced->type = engine::ImageType::Simple; }},
    {"fill amount", [](Scene& s, engine::World&) { s.filled->SetFillAmount(0.25f); }},
    {"fill origin", [](Scene& s, engine::World&) { s.filled->fillOrigin = engine::FillOrigin::Left; }},
    {"raw image uv", [](Scene& s, engine::World&) { s.raw->uvRect = {0.25f, 0.0f, 0.5f, 1.0f}; }},
    {"canvas group alpha", [](Scene& s, engine::World&) { s.group->alpha = 0.3f; }},
    {"canvas group alpha to nothing", [](Scene& s, engine::World&) { s.group->alpha = 0.0f; }},
    {"canvas group disabled", [](Scene& s, engine::World&) { s.group->SetEnabled(false); }},
    {"shadow colour", [](Scene& s, engine::World&) { s.shadow->effectColor = {0.0f, 0.0f, 1.0f, 0.7f}; }},
    {"shadow distance", [](Scene& s, engine::World&) { s.shadow->effectDistance = {6, -6}; }},
    {"mask size", [](Scene& s, engine::World&) { s.masked->UseTransform<engine::RectTransform>().SetSizeDelta({200, 300}); }},
    {"mask removed", [](Scene& s, engine::World& w) { w.Destroy(s.masked->GetComponent<engine::RectMask>()); }},
    {"sibling order", [](Scene& s, engine::World&) { s.filled->transform().SetAsFirstSibling(); }},
    {"new parent", [](Scene& s, engine::World&) { s.filled->transform().SetParent(&s.masked->transform(), false); }},
    {"moved to the other canvas", [](Scene& s, engine::World&) { s.filled->transform().SetParent(&s.other->transform(), false); }},
    {"canvas group added above a canvas", [](Scene& s, engine::World&) { s.holder->AddComponent<engine::CanvasGroup>()->alpha = 0.5f; }},
    {"graphic added", [](Scene& s, engine::World&) { s.masked->AddComponent<engine::Image>(); }},
    {"graphic destroyed", [](Scene& s, engine::World& w) { w.Destroy(&s.sliced->object()); }},
    {"canvas sorting order", [](Scene& s, engine::World&) { s.other->GetComponent<engine::Canvas>()->sortingOrder = -1; }},
    {"screen size", [](Scene&, engine::World&) { engine::Screen::SetSize(1536, 2048); }},
};

// ValuesIn copies the array, and each entry becomes a test with its own scene, so no edit can
// affect another. The names contain spaces, which GoogleTest does not accept in test names, so
// they go through CaseName.
INSTANTIATE_TEST_SUITE_P(Changes, DrawCache, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

}  // namespace
