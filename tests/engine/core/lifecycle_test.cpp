/*
 * Pins the order in which component hooks run as objects are created, activated, ticked,
 * re-parented and destroyed. Recording components append entries such as "A.created" to a shared
 * journal, and most tests compare the whole journal, so an extra or misplaced hook fails as surely
 * as a lost one. Tests clear the journal once their setup is done to look at a single step. Some
 * install an onHook callback that changes the world from inside a running hook.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "common/recording_component.h"

using testing_support::Journal;
using testing_support::RecordingComponent;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    Journal journal;  // declared first: the world's teardown still writes to it
    engine::World world;

    // With no label given, the entries carry the object's name, as in "A.created".
    RecordingComponent* Add(engine::SceneObject* object, std::string label = {}) {
        return object->AddComponent<RecordingComponent>(&journal, std::move(label));
    }
    // Keeps only the entries that are not per-frame noise.
    Journal Events() const {
        // Leaves created, enabled, start, disabled and destroyed in their order, for tests that
        // tick but care about state changes only.
        Journal out;
        for (const auto& e : journal)
            if (e.find(".update") == std::string::npos && e.find(".late") == std::string::npos &&
                e.find(".fixed") == std::string::npos)
                out.push_back(e);
        return out;
    }
};

TEST_F(Lifecycle, adding_to_an_active_object_runs_created_then_enabled_and_start_before_the_first_update) {
    auto* a = world.CreateObject("A");
    Add(a);
    // Both hooks have run by the time AddComponent returns; start waits for the next tick.
    EXPECT_EQ(journal, (Journal{"A.created", "A.enabled"}));
    world.Tick(0.02f);
    EXPECT_EQ(journal, (Journal{"A.created", "A.enabled", "A.start", "A.fixed", "A.update", "A.late"}));
}

TEST_F(Lifecycle, a_component_added_to_an_inactive_object_waits_for_activation) {
    auto* parent = world.CreateObject("P");
    auto* child = world.CreateObject("C", &parent->transform());
    // The child stays active itself; its parent alone holds the hooks back.
    parent->SetActive(false);
    Add(child);
    world.Tick(0.02f);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.created", "C.enabled"}));
}

TEST_F(Lifecycle, activation_cascades_parent_first_and_skips_children_inactive_themselves) {
    auto* root = world.CreateObject("R");
    auto* a = world.CreateObject("A", &root->transform());
    auto* b = world.CreateObject("B", &root->transform());
    auto* a1 = world.CreateObject("A1", &a->transform());
    Add(root);
    Add(a);
    Add(b);
    Add(a1);
    // Switched off by itself, B must stay silent while the root goes off and on again, since its
    // own flag outlasts both.
    b->SetActive(false);
    journal.clear();

    root->SetActive(false);
    EXPECT_EQ(journal, (Journal{"R.disabled", "A.disabled", "A1.disabled"}));
    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(journal, (Journal{"R.enabled", "A.enabled", "A1.enabled"}));
    journal.clear();
    b->SetActive(true);
    EXPECT_EQ(journal, (Journal{"B.enabled"}));
}

TEST_F(Lifecycle, disabling_a_component_stops_its_updates_and_a_disabled_component_is_still_created) {
    auto* a = world.CreateObject("A");
    a->SetActive(false);
    auto* c = Add(a);
    // The component is disabled before its object was ever active, so activation brings created
    // alone; enabled and start follow once it is switched on.
    c->SetEnabled(false);
    a->SetActive(true);
    EXPECT_EQ(journal, (Journal{"A.created"}));
    world.Tick(0.02f);
    EXPECT_EQ(journal, (Journal{"A.created"}));
    c->SetEnabled(true);
    world.Tick(0.02f);
    EXPECT_EQ(Events(), (Journal{"A.created", "A.enabled", "A.start"}));
}

TEST_F(Lifecycle, start_runs_once_even_across_reactivation) {
    auto* a = world.CreateObject("A");
    Add(a);
    // This tick uses up the start, so a second one after reactivation would show in the journal.
    world.Tick(0.02f);
    a->SetActive(false);
    a->SetActive(true);
    world.Tick(0.02f);
    EXPECT_EQ(Events(), (Journal{"A.created", "A.enabled", "A.start", "A.disabled", "A.enabled"}));
}

TEST_F(Lifecycle, destroy_disables_then_destroys_parent_first_and_handles_go_null_at_once) {
    auto* root = world.CreateObject("R");
    auto* child = world.CreateObject("C", &root->transform());
    Add(root);
    auto* c = Add(child);
    engine::Ref<RecordingComponent> handle(c);
    engine::Ref<engine::SceneObject> objectHandle(child);
    journal.clear();
    world.Destroy(root);
    // Each object finishes its disabled and destroyed pair before its child begins. The handles
    // are checked before the next tick, as they must read null as soon as Destroy returns.
    EXPECT_EQ(journal, (Journal{"R.disabled", "R.destroyed", "C.disabled", "C.destroyed"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.IsDestroyed());
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(world.Roots().size(), 0u);
    world.Tick(0.02f);  // frees memory; nothing may touch it
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, never_created_components_get_no_destroyed_hook) {
    auto* a = world.CreateObject("A");
    a->SetActive(false);
    // The object was inactive from before the add, so created never ran and there is nothing for
    // destroyed to answer.
    Add(a);
    world.Destroy(a);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, reparenting_under_an_inactive_parent_disables) {
    auto* off = world.CreateObject("Off");
    off->SetActive(false);
    auto* a = world.CreateObject("A");
    Add(a);
    journal.clear();
    // Only the effective state changes: the object's own flag stays true while the parent's keeps
    // it inactive.
    a->transform().SetParent(&off->transform());
    EXPECT_EQ(journal, (Journal{"A.disabled"}));
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(Lifecycle, a_component_may_destroy_itself_and_others_during_update) {
    auto* a = world.CreateObject("A");
    auto* b = world.CreateObject("B");
    auto* ca = Add(a);
    Add(b);
    world.Tick(0.02f);
    journal.clear();
    // A removes B and then its own object while its update hook is still running, so the world has
    // to cope with losing entries in the middle of its walk.
    ca->onHook = [&](RecordingComponent& self, const std::string& hook) {
        if (hook == "update") {
            world.Destroy(b);
            world.Destroy(&self.object());
        }
    };
    world.Tick(0.02f);
    EXPECT_EQ(Events(), (Journal{"B.disabled", "B.destroyed", "A.disabled", "A.destroyed"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, objects_created_during_a_hook_join_from_the_next_frame) {
    auto* a = world.CreateObject("A");
    auto* ca = Add(a);
    world.Tick(0.02f);
    journal.clear();
    // Without this flag A would spawn another object on the second tick too.
    bool spawned = false;
    ca->onHook = [&](RecordingComponent&, const std::string& hook) {
        if (hook == "update" && !spawned) {
            spawned = true;
            Add(world.CreateObject("New"));
        }
    };
    world.Tick(0.02f);
    // New gets created and enabled inside A's update, but no late call in that frame, although
    // that phase comes afterwards.
    EXPECT_EQ(journal, (Journal{"A.fixed", "A.update", "New.created", "New.enabled", "A.late"}));
    journal.clear();
    world.Tick(0.02f);
    // Start comes before the fixed phase, and each phase goes through both objects before the next
    // one begins.
    EXPECT_EQ(journal, (Journal{"New.start", "A.fixed", "New.fixed", "A.update", "New.update", "A.late", "New.late"}));
}

TEST_F(Lifecycle, deactivating_inside_created_skips_enabled) {
    auto* a = world.CreateObject("A");
    a->SetActive(false);
    auto* c = Add(a);
    // The callback can still be set here because created has not run yet on the inactive object;
    // on an active one it would be too late.
    c->onHook = [](RecordingComponent& self, const std::string& hook) {
        if (hook == "created") self.object().SetActive(false);
    };
    a->SetActive(true);
    EXPECT_EQ(journal, (Journal{"A.created"}));
}

TEST_F(Lifecycle, world_teardown_destroys_everything_with_hooks) {
    {
        // The inner world ends with the block, and its hooks write to the fixture's journal, which
        // outlives it.
        engine::World local;
        auto* a = local.CreateObject("A");
        a->AddComponent<RecordingComponent>(&journal);
    }
    EXPECT_EQ(journal, (Journal{"A.created", "A.enabled", "A.disabled", "A.destroyed"}));
}

TEST_F(Lifecycle, dormant_worlds_run_no_hooks) {
    // The flag makes the world dormant: adding, ticking and toggling all leave the journal empty.
    engine::World templates(true);
    auto* a = templates.CreateObject("T");
    a->AddComponent<RecordingComponent>(&journal);
    templates.Tick(0.02f);
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, scene_load_keeps_only_objects_kept_across_scenes) {
    auto* keep = world.CreateObject("Keep");
    auto* drop = world.CreateObject("Drop");
    Add(drop);
    world.KeepAcrossScenes(keep);
    // Lets time pass before the load, so that the zero below speaks for a reset.
    world.Tick(0.5f);
    world.BeginSceneLoad();
    EXPECT_EQ(world.Roots(), (std::vector<engine::SceneObject*>{keep}));
    EXPECT_EQ(world.time().timeSinceSceneLoad, 0.0);
}

}  // namespace
