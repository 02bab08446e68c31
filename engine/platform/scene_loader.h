#pragma once
// The loading facility: loads a scene behind a loading screen after the
// start-up loading tasks have run.
//
//     SceneLoader::SetManualControl(true);               // keep the screen until the game says so
//     SceneLoader::AddTask(std::make_unique<MyTask>());  // runs before the scene loads
//     SceneLoader::LoadScene(world, "scenes/game", true);
//     ...                                                // in the game scene's first frame:
//     SceneLoader::MarkAsReadyToHide();
//
// States: idle -> running tasks (each activated in turn; the next one starts
// when the previous finished) -> loading (the scene is built in the world's
// system update of the frame the last task finished in, so tasks that finish
// at once cost no frame) -> waiting for ready (manual control only) -> hiding
// (the screen fades out over kHideDuration, unscaled) -> idle.
// MarkAsReadyToHide before the scene has loaded is remembered. A second
// LoadScene while one is under way is refused with a warning.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/loading_task.h"

namespace engine {

class LoadingScreen;
class Transform;

class SceneLoader {
public:
    SceneLoader() = delete;

    enum class State { Idle, RunningTasks, Loading, WaitingForReady, Hiding };

    static constexpr float kHideDuration = 0.3f;  // seconds, unscaled

    // While on, the loading screen stays after the scene loaded until MarkAsReadyToHide.
    static void SetManualControl(bool manual) { manualControl_ = manual; }
    static bool ManualControl() { return manualControl_; }
    // The screen shown while loading, made from a template by the start-up;
    // may be null (loads then show nothing).
    static void SetLoadingScreen(LoadingScreen* screen);
    static LoadingScreen* Screen();

    // Runs before the next scene load, in the order added.
    static void AddTask(std::unique_ptr<LoadingTask> task);
    static const std::vector<std::unique_ptr<LoadingTask>>& Tasks() { return tasks_; }

    // Starts loading the scene asset into the world, with the loading screen
    // when withLoadingScreen (and one is set), else by a plain load.
    static void LoadScene(World& world, const std::string& sceneName, bool withLoadingScreen);
    // The game's first frame: it is ready to be seen.
    static void MarkAsReadyToHide();

    static State CurrentState() { return state_; }
    // The scene load failed (logged); the loading screen stays with the message.
    static bool Failed() { return failed_; }
    // Forgets the tasks, the screen and the state (tests).
    static void ResetForTests();

private:
    friend class SceneLoaderSystem;
    // canBuild: the scene may be built now (not inside a component's hook).
    static void Advance(World& world, bool canBuild);
    static void StartHiding();

    static inline State state_ = State::Idle;
    static inline bool manualControl_ = false;
    static inline bool readyToHide_ = false;
    static inline bool withScreen_ = false;
    static inline bool failed_ = false;
    static inline std::string sceneName_;
    static inline std::vector<std::unique_ptr<LoadingTask>> tasks_;
    static inline std::size_t nextTask_ = 0;
};

// Drives the loader in the world's frame; added by LoadScene.
class SceneLoaderSystem final : public WorldSystem {
public:
    void Update(World& world) override { SceneLoader::Advance(world, true); }
};

}  // namespace engine
