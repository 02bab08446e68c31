#pragma once
// Start-up of the reusable services before any game code runs. The first
// scene holds one Initializer; at its creation it keeps its object alive for
// the whole run and runs the init modules of its ProjectInitSettings in list
// order (save store, value animations, audio, currencies, haptics,
// advertising, loading screen and system messages). On its first frame it
// asks the loading facility for the game scene, once per run.
//
// A second Initializer (a later scene holding one too) does nothing.
// Destroying the first clears IsInititalized, so a new one would run the
// modules again.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "game/core/init_module.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Kestova {

class Initializer;

class ProjectInitSettings : public engine::Asset {
public:
    // Authored; empty entries are skipped silently.
    std::vector<const InitModule*> modules;

    const std::vector<const InitModule*>& Modules() const { return modules; }
    // Runs each module's CreateComponent in array order. A module of a class
    // without a RegisterModuleAttribute is logged and skipped.
    void Init(Initializer& initializer) const;

    void Reflect(engine::Fields& f) override { f("modules", modules); }
};

class Initializer : public engine::Component {
public:
    // Authored
    const ProjectInitSettings* initSettings = nullptr;
    std::string gameScene = "scenes/game";  // the scene asset asked for on the first frame

    static engine::SceneObject* RootObject() { return rootObject; }
    // Parent of the service objects modules create (messages, loading screen).
    static engine::Transform* Transform() { return rootTransform; }
    static const ProjectInitSettings* InitSettings() { return initSettingsInUse; }
    static bool IsInititalized() { return isInititalized; }
    static bool IsStartInitialized() { return isStartInitialized; }

    // Requests the game scene once per run: behind the loading screen when
    // loadingScene, else by a plain load.
    static void Init(bool loadingScene);
    // True when the module list in use holds a module of exactly that class.
    static bool IsModuleInitialized(std::type_index moduleType);
    template <class T>
    static bool IsModuleInitialized() {
        return IsModuleInitialized(typeid(T));
    }

    // Forgets every static, as if no initializer had run (tests).
    static void ResetForTests();

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static inline Initializer* instance = nullptr;
    static inline engine::SceneObject* rootObject = nullptr;
    static inline engine::Transform* rootTransform = nullptr;
    static inline const ProjectInitSettings* initSettingsInUse = nullptr;
    static inline bool isInititalized = false;
    static inline bool isStartInitialized = false;
    static inline std::string gameSceneInUse;
};

}  // namespace Kestova
