/*
 * Starts the platform services from the authored modules: it installs systems in the world, copies
 * templates under the initializer's object and passes settings to the engine's services. The
 * modules read the root object and transform that Initializer publishes, so these must be set
 * before any CreateComponent runs. RegisterInitModules fills the registry that ProjectInitSettings
 * consults, and a module class absent from it is not started.
 */
#include "game/core/init_modules.h"

#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/scene_loader.h"
#include "engine/platform/ump_loading_task.h"
#include "engine/save/save_system.h"
#include "engine/tween/tween_system.h"
#include "game/core/haptic.h"
#include "game/core/initializer.h"
#include "game/core/register_module.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/system_message.h"

namespace Kestova {

namespace {
// Prefers the world that holds the initializer and falls back to the current one when no
// initializer is active. The result can be null, so the callers that add a system test it.
engine::World* StartWorld() {
    if (engine::SceneObject* root = Initializer::RootObject()) return &root->world();
    return engine::World::Current();
}

// A copy of the template under the initializer, named as the template.
engine::SceneObject* MakeService(const engine::SceneObject& source) {
    engine::SceneObject* copy = engine::Instantiate(source, Initializer::Transform(), StartWorld());
    if (copy) copy->SetName(source.name());
    return copy;
}
}  // namespace

void InitializerInitModule::Reflect(engine::Fields& f) {
    f("manualControlMode", manualControlMode)("systemMessagesTemplate", systemMessagesTemplate);
    f("loadingScreenTemplate", loadingScreenTemplate);
}

void InitializerInitModule::CreateComponent() {
    // Only ever switches manual control on; an unticked field leaves the loader's present mode
    // alone.
    if (manualControlMode) engine::SceneLoader::SetManualControl(true);
    if (const engine::SceneObject* source = loadingScreenTemplate.Get()) {
        // The component is looked for on the template before copying, so an unsuitable template
        // leaves no stray object in the scene. A copy that fails ends in the same error branch.
        engine::SceneObject* copy = source->GetComponent<engine::LoadingScreen>() ? MakeService(*source) : nullptr;
        if (copy)
            engine::SceneLoader::SetLoadingScreen(copy->GetComponent<engine::LoadingScreen>());
        else
            engine::LogError("[Initializer] The linked loading screen has no LoadingScreen component; loads show none.");
    }
    if (const engine::SceneObject* source = systemMessagesTemplate.Get()) {
        if (source->GetComponent<SystemMessage>())
            MakeService(*source);
        else
            engine::LogError("The Linked System Message prefab doesn't have the SystemMessage component attached to it.");
    } else {
        // A missing message template is worth a warning, while a missing loading screen above is
        // accepted silently.
        engine::LogWarning(
            "The System Message prefab isn't linked. This may affect the user experience while playing your game.");
    }
}

void SaveControllerInitModule::CreateComponent() {
    if (engine::World* world = StartWorld()) world->GetOrAddSystem<engine::SaveStoreSystem>();
}

void TweenInitModule::CreateComponent() {
    if (engine::World* world = StartWorld()) world->GetOrAddSystem<engine::TweenSystem>();
}

void AudioInitModule::CreateComponent() {
    // Clips render over the first frames of the menu rather than before the first frame.
    engine::AudioController::InitDeferred(audioClips);
    if (engine::World* world = StartWorld()) world->GetOrAddSystem<engine::AudioSystem>();
}

void MonetizationInitModule::CreateComponent() {
    // The settings are dereferenced for the consent task below, so a null link has to stop here;
    // the other modules still run.
    if (!monetizationSettings) {
        engine::LogError("[AdsManager]: The monetization module has no settings linked; ads stay off.");
        return;
    }
    engine::AdsManager::Init(monetizationSettings, Initializer::Transform());
    // Added while the modules run in Initializer::OnCreated, ahead of the game scene request made
    // in OnStart.
    engine::SceneLoader::AddTask(std::make_unique<engine::UMPLoadingTask>(*monetizationSettings));
}

// The number ranks the entries in InitModuleRegistry::ByOrder, highest first; equal ones, such as
// the four at 0, are sorted by path. It does not set the start order, which is the array order in
// ProjectInitSettings.
void RegisterInitModules() {
    InitModuleRegistry::Register<InitializerInitModule>({"Initializer Settings", true, 999});
    InitModuleRegistry::Register<SaveControllerInitModule>({"Save Controller", true, 900});
    InitModuleRegistry::Register<TweenInitModule>({"Tween", true, 800});
    InitModuleRegistry::Register<AudioInitModule>({"Audio Controller", true, 0});
    InitModuleRegistry::Register<CurrencyInitModule>({"Currencies", false, 0});
    InitModuleRegistry::Register<HapticInitModule>({"Haptic", false, 0});
    InitModuleRegistry::Register<MonetizationInitModule>({"Monetization", false, 0});
}

}  // namespace Kestova
