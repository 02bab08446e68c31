// The loading facility: tasks in turn, the scene built in the world's frame,
// and the loading screen kept up until the game says it is ready.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/scene_loader.h"

namespace {

using engine::LoadingTask;
using engine::SceneLoader;

// A task that finishes when the test says so.
class HeldTask : public LoadingTask {
public:
    // The order list is held by reference and belongs to the fixture, so it must outlive every
    // task that can still be activated.
    explicit HeldTask(std::vector<int>& order, int id) : order_(order), id_(id) {}
    // Completion is left to the test, which can thus hold the loader at any point between two
    // tasks.
    void Finish() { CompleteTask(CompleteStatus::Completed); }

protected:
    // Notes the start of the task, not its end, so the list shows when the loader lets each task
    // begin.
    void OnTaskActivated() override { order_.push_back(id_); }

private:
    std::vector<int>& order_;
    int id_;
};

// The loader is reached through static calls, so its state outlives a test. The fixture registers
// a fresh screen before each test and resets the loader after it.
class Loading : public ::testing::Test {
protected:
    engine::World world;
    engine::LoadingScreen* screen = nullptr;
    std::vector<int> activated;

    Loading() {
        world.MakeCurrent();
        engine::SceneObject* object = world.CreateObject("Loading Screen");
        // Without this the scene change would take the screen away together with the old scene,
        // and the pointer held here and in the loader would dangle.
        world.KeepAcrossScenes(object);
        screen = object->AddComponent<engine::LoadingScreen>();
        SceneLoader::SetLoadingScreen(screen);
    }
    // A destructor's body runs before the members are destroyed, so the loader lets go of its
    // tasks and screen while the world and the activation list still exist.
    ~Loading() override { SceneLoader::ResetForTests(); }

    // The loader owns the task from here on. The returned pointer is only borrowed, and is good
    // for as long as the loader keeps the task.
    HeldTask* AddTask(int id) {
        auto task = std::make_unique<HeldTask>(activated, id);
        HeldTask* raw = task.get();
        SceneLoader::AddTask(std::move(task));
        return raw;
    }
    void Frame() { world.Tick(1.0f / 60.0f); }
    // Looks for an object by name in the world, so it tests that the scene was really built and
    // not what the loader says about itself.
    bool Loaded() const { return world.Find("Loaded") != nullptr; }
};

TEST_F(Loading, tasks_run_one_after_another_and_the_scene_waits_for_the_last) {
    HeldTask* a = AddTask(1);
    HeldTask* b = AddTask(2);
    SceneLoader::LoadScene(world, "test/startup/loaded_scene", true);
    EXPECT_TRUE(screen->IsShown());
    // No frame has run yet: the first task is started within LoadScene itself.
    EXPECT_EQ(activated, std::vector<int>{1}) << "the second waits for the first";
    Frame();
    EXPECT_FALSE(Loaded());
    a->Finish();
    // Finishing a task does not start the next one visibly until a frame has passed, so the checks
    // come after the tick.
    Frame();
    EXPECT_EQ(activated, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Loaded());
    // One of the two tasks is done, yet the bar stands at a quarter and not at a half.
    EXPECT_FLOAT_EQ(screen->Progress(), 0.25f);
    b->Finish();
    Frame();
    EXPECT_TRUE(Loaded());
    EXPECT_FALSE(screen->IsShown()) << "without manual control it hides once the scene is in";
}

TEST_F(Loading, in_manual_control_the_screen_stays_until_the_game_is_ready) {
    SceneLoader::SetManualControl(true);
    SceneLoader::LoadScene(world, "test/startup/loaded_scene", true);
    EXPECT_TRUE(Loaded()) << "between frames, with no task waiting, the scene comes at once";
    // Half a second of frames, to show that the screen does not go away by itself after a while.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(SceneLoader::CurrentState(), SceneLoader::State::WaitingForReady);
    SceneLoader::MarkAsReadyToHide();
    // The state changes within the call, but the screen is checked only after more frames, as
    // hiding may take some.
    EXPECT_EQ(SceneLoader::CurrentState(), SceneLoader::State::Hiding);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(SceneLoader::CurrentState(), SceneLoader::State::Idle);
}

TEST_F(Loading, a_ready_call_before_the_scene_is_in_is_remembered) {
    SceneLoader::SetManualControl(true);
    HeldTask* task = AddTask(1);
    SceneLoader::LoadScene(world, "test/startup/loaded_scene", true);
    // Comes while the task is still open. If the loader dropped this early call, it would wait for
    // a second one that never comes, and the screen would stay up for good.
    SceneLoader::MarkAsReadyToHide();
    task->Finish();
    Frame();
    EXPECT_TRUE(Loaded());
    EXPECT_NE(SceneLoader::CurrentState(), SceneLoader::State::WaitingForReady);
    EXPECT_FALSE(screen->IsShown()) << "this screen has no fade: gone at once";
}

TEST_F(Loading, a_second_load_while_loading_is_refused_and_a_missing_scene_is_reported_on_the_screen) {
    AddTask(1);  // never finishes
    SceneLoader::LoadScene(world, "test/startup/loaded_scene", true);
    {
        // The inner scope ends this capture before the next one starts, so the warning is counted
        // apart from the error below.
        engine::LogCapture log;
        SceneLoader::LoadScene(world, "scenes/game", true);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
    // Drops the load that can never finish, as otherwise the next one would be refused too. The
    // screen is then registered again for the new load.
    SceneLoader::ResetForTests();
    SceneLoader::SetLoadingScreen(screen);
    engine::LogCapture log;
    SceneLoader::LoadScene(world, "test/startup/no_such_scene", true);
    EXPECT_TRUE(SceneLoader::Failed());
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[Loading] The scene 'test/startup/no_such_scene'"));
    EXPECT_TRUE(screen->IsShown()) << "the player is not left with a blank game";
}

TEST_F(Loading, a_plain_load_shows_no_screen) {
    // Starts from a hidden screen, so that if it is seen afterwards the load must have brought it
    // up.
    screen->object().SetActive(false);
    SceneLoader::LoadScene(world, "test/startup/loaded_scene", false);
    EXPECT_TRUE(Loaded());
    EXPECT_FALSE(screen->IsShown());
}

// The authored screen fades over the menu, which has the game's name too: its own name goes as the fade
// starts, so one name shows through the fade, never two; a later showing has it again.
TEST(LoadingScreenTemplate, the_name_goes_when_the_fade_starts_and_comes_back_with_the_next_showing) {
    engine::World world;
    world.MakeCurrent();
    const engine::SceneObject* source = engine::Assets::Main().Template(engine::LoadingScreen::kTemplate);
    ASSERT_NE(source, nullptr);
    engine::SceneObject* object = engine::Instantiate(*source, nullptr, &world);
    // A failed instantiation gives a null screen as well, so the one assertion below covers both
    // failures.
    auto* screen = object ? object->GetComponent<engine::LoadingScreen>() : nullptr;
    ASSERT_NE(screen, nullptr);
    engine::SceneObject* title = world.Find(object->name() + "/Title");
    ASSERT_NE(title, nullptr);
    // With an empty list nothing would be hidden when the fade starts, so the test stops here with
    // the real cause.
    ASSERT_FALSE(screen->hiddenOnFade.empty());

    screen->Show();
    EXPECT_TRUE(title->activeInHierarchy());
    screen->Hide(0.4f);
    // 0.1 s of a 0.4 s fade: the cover must still be partly visible while the title is already
    // gone.
    world.Tick(0.1f);
    ASSERT_TRUE(screen->IsShown()) << "still fading";
    EXPECT_GT(screen->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(title->activeInHierarchy()) << "the name is gone while the cover fades";
    // Another full second, well past the 0.3 s that remain of the fade.
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    EXPECT_FALSE(screen->IsShown());

    screen->Show();
    EXPECT_TRUE(title->activeInHierarchy());
}

}  // namespace
