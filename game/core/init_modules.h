#pragma once
// The start-up modules of the platform services and of the start-up itself.
// The currency and haptic modules live beside their services.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/platform/monetization_settings.h"
#include "game/core/init_module.h"

namespace Kestova {

// The loading screen and the system messages.
class InitializerInitModule : public InitModule {
public:
    // Authored
    bool manualControlMode = false;  // the loading screen stays until the game says it is ready
    engine::Ref<engine::SceneObject> systemMessagesTemplate;  // carries a SystemMessage
    engine::Ref<engine::SceneObject> loadingScreenTemplate;   // carries an engine::LoadingScreen; may be empty

    std::string ModuleName() const override { return "Initializer Settings"; }
    void CreateComponent() override;
    void Reflect(engine::Fields& f) override;
};

// The save store the host opened: ticked by the world for its automatic saves.
class SaveControllerInitModule : public InitModule {
public:
    std::string ModuleName() const override { return "Save Controller"; }
    void CreateComponent() override;
};

// The value-animation facility of the world.
class TweenInitModule : public InitModule {
public:
    std::string ModuleName() const override { return "Tween"; }
    void CreateComponent() override;
};

// The audio player with its clip set, its saved volumes and the device feed.
class AudioInitModule : public InitModule {
public:
    const engine::AudioClips* audioClips = nullptr;  // null: the default set

    std::string ModuleName() const override { return "Audio Controller"; }
    void CreateComponent() override;
    void Reflect(engine::Fields& f) override { f("audioClips", audioClips); }
};

// The advertising service and its consent step in the loading sequence.
class MonetizationInitModule : public InitModule {
public:
    const engine::MonetizationSettings* monetizationSettings = nullptr;

    std::string ModuleName() const override { return "Monetization"; }
    void CreateComponent() override;
    void Reflect(engine::Fields& f) override { f("monetizationSettings", monetizationSettings); }
};

// Marks every module class of the game (explicit registration, from RegisterGameTypes).
void RegisterInitModules();

}  // namespace Kestova
