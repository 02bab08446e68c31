// Walks over part of the hierarchy (the interface's) keep what they found
// while the versions left on the objects stay the same: every kind of change
// must reach the changed object's subtree version and those of everything
// above it, and the path version of everything below it, and leave a
// neighbouring subtree alone.
#include <gtest/gtest.h>

#include <functional>

#include "common/case_names.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace {

// Root ─ Parent ─ Changed ─ Child
//      └ Aside ─ AsideChild
struct Tree {
    // The objects belong to the world, and these are plain pointers for the cases to reach them
    // by.
    engine::SceneObject *root, *parent, *changed, *child, *aside, *asideChild;
};

// Has no behaviour of its own, so cases can add, disable or destroy one and nothing but the
// hierarchy reacts.
class Probe : public engine::Component {};

// The change runs after the versions have been read, and must alter Changed itself or its place in
// the tree.
struct VersionCase {
    const char* name;
    std::function<void(Tree&, engine::World&)> change;
};

class HierarchyVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(HierarchyVersions, reach_the_subtrees_above_and_the_paths_below_and_nothing_beside) {
    engine::World world;
    Tree t;
    t.root = world.CreateObject("Root");
    t.parent = world.CreateObject("Parent", &t.root->transform());
    t.changed = world.CreateObject("Changed", &t.parent->transform());
    t.child = world.CreateObject("Child", &t.changed->transform());
    t.aside = world.CreateObject("Aside", &t.root->transform());
    t.asideChild = world.CreateObject("AsideChild", &t.aside->transform());
    // Attached before the versions are read, so that the cases which disable or destroy a Probe
    // find one; the "component added" case gives the object a second.
    t.changed->AddComponent<Probe>();

    // Versions are compared only as equal or different, so the test does not depend on how far a
    // single change moves them.
    const auto rootSubtree = t.root->subtreeVersion(), parentSubtree = t.parent->subtreeVersion();
    const auto childPath = t.child->pathVersion();
    const auto asideSubtree = t.aside->subtreeVersion(), asidePath = t.asideChild->pathVersion();
    const auto childSubtree = t.child->subtreeVersion();
    GetParam().change(t, world);

    EXPECT_NE(t.root->subtreeVersion(), rootSubtree);
    EXPECT_NE(t.parent->subtreeVersion(), parentSubtree);
    EXPECT_NE(t.child->pathVersion(), childPath) << "what is above the child changed";
    // The two versions point in opposite directions: a change at Changed moves the child's path
    // version, but the child's subtree version looks downwards from the child and has to stay.
    EXPECT_EQ(t.child->subtreeVersion(), childSubtree) << "nothing under the child changed";
    EXPECT_EQ(t.aside->subtreeVersion(), asideSubtree) << "a neighbouring subtree did not change";
    EXPECT_EQ(t.asideChild->pathVersion(), asidePath);
}

// Each case starts from a fresh tree. Re-parenting moves Changed from Parent to Root, so Parent's
// subtree version has to move even though Changed is no longer below it, and the child's path
// version moves because one object has dropped out of its path.
const VersionCase kVersionCases[] = {
    {"component added", [](Tree& t, engine::World&) { t.changed->AddComponent<Probe>(); }},
    {"component disabled", [](Tree& t, engine::World&) { t.changed->GetComponent<Probe>()->SetEnabled(false); }},
    {"component destroyed", [](Tree& t, engine::World& w) { w.Destroy(t.changed->GetComponent<Probe>()); }},
    {"deactivated", [](Tree& t, engine::World&) { t.changed->SetActive(false); }},
    {"moved among its siblings",
     [](Tree& t, engine::World& w) {
         // Created after Changed, the sibling stands last, so SetAsLastSibling really has
         // something to move past. Creating it may itself move the versions above, which is why
         // the path version is read again afterwards: the inner check then covers the reordering
         // alone.
         w.CreateObject("Sibling", &t.parent->transform());
         const auto before = t.child->pathVersion();
         t.changed->transform().SetAsLastSibling();
         EXPECT_NE(t.child->pathVersion(), before);
     }},
    {"re-parented under its parent's parent", [](Tree& t, engine::World&) { t.changed->transform().SetParent(&t.root->transform()); }},
    {"transform kind replaced", [](Tree& t, engine::World&) { t.changed->UseTransform<engine::RectTransform>(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, HierarchyVersions, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

// Covers changes to the set of objects itself, where there is no surviving object below the change
// whose path could be compared.
TEST(HierarchyVersionsOf, a_child_created_or_destroyed_reaches_everything_above_it_only) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("Root");
    engine::SceneObject* branch = world.CreateObject("Branch", &root->transform());
    engine::SceneObject* aside = world.CreateObject("Aside", &root->transform());
    engine::SceneObject* leaf = nullptr;
    // Creation has to come first, since the second pass destroys the leaf that the first one made.
    // The versions are read anew in each pass, so the second cannot succeed on the first one's
    // change.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "created");
        const auto rootSubtree = root->subtreeVersion(), branchSubtree = branch->subtreeVersion();
        const auto asideSubtree = aside->subtreeVersion();
        if (destroy)
            world.Destroy(leaf);
        else
            leaf = world.CreateObject("Leaf", &branch->transform());
        EXPECT_NE(root->subtreeVersion(), rootSubtree);
        EXPECT_NE(branch->subtreeVersion(), branchSubtree);
        EXPECT_EQ(aside->subtreeVersion(), asideSubtree);
    }
}

}  // namespace
