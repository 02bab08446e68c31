/*
 * Carries one scene load at a time through its states, all kept in statics shared by the whole
 * program. LoadScene records the request and calls Advance at once; the system it adds to the
 * world calls Advance again on each update. Advance falls through its states in order, so one call
 * can go from the first task to a built scene and on to hiding if nothing holds it up.
 */
#include "engine/platform/scene_loader.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/platform/loading_screen.h"

namespace engine {

namespace {
Ref<LoadingScreen> screen;
}  // namespace

void SceneLoader::SetLoadingScreen(LoadingScreen* loadingScreen) { screen = loadingScreen; }

LoadingScreen* SceneLoader::Screen() { return screen.Get(); }

void SceneLoader::AddTask(std::unique_ptr<LoadingTask> task) {
    if (task) tasks_.push_back(std::move(task));
}

void SceneLoader::LoadScene(World& world, const std::string& sceneName, bool withLoadingScreen) {
    // Only these two states refuse a request; while the screen waits or fades, a new load takes
    // over.
    if (state_ == State::RunningTasks || state_ == State::Loading) {
        LogWarning(Format("[Loading] '{0}' asked for while '{1}' is loading; ignored.", sceneName, sceneName_));
        return;
    }
    sceneName_ = sceneName;
    withScreen_ = withLoadingScreen && screen;
    // A ready mark counts only if it is made after this call; an earlier one is wiped here.
    readyToHide_ = false;
    failed_ = false;
    if (withScreen_) {
        screen->Show();
        screen->SetStatus("Loading...");
    }
    state_ = State::RunningTasks;
    world.GetOrAddSystem<SceneLoaderSystem>();
    // Tasks that finish at once let the scene load in this very frame.
    Advance(world, !world.inFrame());
}

void SceneLoader::Advance(World& world, bool canBuild) {
    if (state_ == State::RunningTasks) {
        while (nextTask_ < tasks_.size()) {
            LoadingTask& task = *tasks_[nextTask_];
            // An unfinished task is met again on the next update, so it must not be activated
            // twice.
            if (!task.IsActive()) task.Activate();
            if (!task.IsFinished()) return;
            // The index is not rewound by a new load, so finished tasks stay in the list but do
            // not run again.
            ++nextTask_;
            // Tasks fill the first half of the bar: with four tasks, the first one done gives 0.5
            // * 1 / 4 = 0.125.
            if (withScreen_) screen->SetProgress(0.5f * nextTask_ / tasks_.size());
        }
        state_ = State::Loading;
        // Inside a component's hook the scene is built by the system update
        // that follows, never halfway through the hook.
        if (!canBuild) return;
    }
    if (state_ == State::Loading) {
        if (!Assets::Main().LoadScene(sceneName_, world)) {
            LogError(Format("[Loading] The scene '{0}' could not be loaded.", sceneName_));
            failed_ = true;
            state_ = State::Idle;
            if (withScreen_) screen->SetStatus("The game could not be loaded.");
            return;
        }
        if (withScreen_) screen->SetProgress(1.0f);
        state_ = State::WaitingForReady;
    }
    if (state_ == State::WaitingForReady && (!manualControl_ || readyToHide_)) StartHiding();
    // Without a screen, or once it is no longer shown, the loader goes idle; until then each
    // update asks again.
    if (state_ == State::Hiding && !(screen && screen->IsShown())) state_ = State::Idle;
}

void SceneLoader::StartHiding() {
    state_ = State::Hiding;
    if (withScreen_ && screen) screen->Hide(kHideDuration);
}

void SceneLoader::MarkAsReadyToHide() {
    readyToHide_ = true;
    if (state_ == State::WaitingForReady) StartHiding();
}

void SceneLoader::ResetForTests() {
    state_ = State::Idle;
    manualControl_ = false;
    readyToHide_ = false;
    withScreen_ = false;
    failed_ = false;
    sceneName_.clear();
    tasks_.clear();
    nextTask_ = 0;
    screen.Reset();
}

}  // namespace engine
