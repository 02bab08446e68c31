/*
 * Takes the program from its first scene to the game scene. OnCreated claims the shared static
 * state, publishes the root object and runs the modules; OnStart then requests the game scene.
 * Each step has its own flag, and destroying the owner clears only the first, so a later
 * Initializer runs the modules again but does not request the scene again.
 */
#include "game/core/initializer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/scene_loader.h"
#include "engine/ui/event_system.h"
#include "game/core/register_module.h"

namespace Kestova {

std::vector<const RegisterModuleAttribute*> InitModuleRegistry::ByOrder() {
    std::vector<const RegisterModuleAttribute*> out;
    for (const auto& [type, attribute] : Entries()) out.push_back(&attribute);
    std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
        return a->Order != b->Order ? a->Order > b->Order : a->Path < b->Path;
    });
    return out;
}

void ProjectInitSettings::Init(Initializer&) const {
    for (const InitModule* module : modules) {
        if (!module) continue;
        // Looked up by the object's actual class, so a class derived from a registered module
        // needs its own registration. A refused module does not stop those after it.
        if (!InitModuleRegistry::Find(typeid(*module))) {
            engine::LogError("[Initializer] The module '" + module->assetName() + "' is of the kind " +
                             engine::TypeRegistry::Get().NameOf(typeid(*module)) +
                             ", which is not a registered init module; skipped.");
            continue;
        }
        // Modules are shared data assets; starting a service does not change the asset's authored values.
        const_cast<InitModule*>(module)->CreateComponent();
    }
}

void Initializer::Reflect(engine::Fields& f) { f("initSettings", initSettings)("gameScene", gameScene); }

void Initializer::OnCreated() {
    if (isInititalized) return;
    // Set before the modules run, so another Initializer created by one of them returns at the
    // check above.
    isInititalized = true;
    instance = this;
    initSettingsInUse = initSettings;
    // The modules reach the root object and transform through the static getters, so both are
    // published before initSettings->Init.
    rootObject = &object();
    rootTransform = &transform();
    gameSceneInUse = gameScene;
    // The pointer input of the interface, ready before any module builds one.
    engine::EventSystem::Of(world());
    world().KeepAcrossScenes(&object());
    if (initSettings)
        initSettings->Init(*this);
    else
        engine::LogError("[Initializer] No init settings are linked; no service was started.");
}

void Initializer::OnStart() { Init(true); }

void Initializer::OnDestroyed() {
    // An Initializer that never became the owner must not wipe the owner's state when it goes.
    if (instance != this) return;
    instance = nullptr;
    isInititalized = false;
    rootObject = nullptr;
    rootTransform = nullptr;
}

void Initializer::Init(bool loadingScene) {
    if (isStartInitialized) return;
    engine::World* world = rootObject ? &rootObject->world() : engine::World::Current();
    // Leaves before the flag is set, so a call made without a world does not use up the single
    // request.
    if (!world) return;
    isStartInitialized = true;
    engine::SceneLoader::LoadScene(*world, gameSceneInUse.empty() ? "scenes/game" : gameSceneInUse, loadingScene);
}

// Answers from the module list in use, not from a record of what ran: a listed module counts even
// before its turn comes.
bool Initializer::IsModuleInitialized(std::type_index moduleType) {
    if (!initSettingsInUse) return false;
    for (const InitModule* module : initSettingsInUse->Modules())
        if (module && std::type_index(typeid(*module)) == moduleType) return true;
    return false;
}

// Goes further than OnDestroyed by also clearing the scene request flag, the settings and the
// scene name.
void Initializer::ResetForTests() {
    instance = nullptr;
    rootObject = nullptr;
    rootTransform = nullptr;
    initSettingsInUse = nullptr;
    isInititalized = false;
    isStartInitialized = false;
    gameSceneInUse.clear();
}

}  // namespace Kestova
