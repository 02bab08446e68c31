/*
 * Fills the engine's type registry with the game's classes, each paired with the string by which
 * authored files refer to it. The code is one straight run of template calls with no branches:
 * data assets go through AddAsset, scene components through AddComponent, and the init modules get
 * one further call at the end. It keeps no state of its own, since everything lands in the shared
 * registry. Registration has to come before the loading of authored files that use these names. A
 * new kind needs its header in the include list and its own line in the function.
 */
#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/core/haptic.h"
#include "game/core/init_modules.h"
#include "game/core/initializer.h"
#include "game/core/pool_scene_holder.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/economy/environment_skins.h"
#include "game/economy/rewards.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skin_store_database.h"
#include "game/economy/skins_controller.h"
#include "game/ui/skin_preview_3d.h"
#include "game/ui/ui_currency_button.h"
#include "game/ui/ui_skin_items_grid.h"
#include "game/ui/ui_skin_store.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game/ui/arriving_image.h"
#include "game/ui/currency_cloud.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/onboarding.h"
#include "game/ui/overlay.h"
#include "game/ui/system_message.h"
#include "game/ui/tween_behavior.h"
#include "game/ui/centred_row.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/ui/ui_level_number_text.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/settings_buttons.h"
#include "game/ui/ui_settings.h"
#include "game/vehicle/body_part_behavior.h"
#include "game/vehicle/fan_booster_behavior.h"
#include "game/vehicle/rocket_booster_behavior.h"
#include "game/vehicle/rover_part_button.h"
#include "game/vehicle/wings_booster_behavior.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/ui_touch_handler.h"
#include "game/vehicle/wheel_part_behavior.h"
#include "game/world/bedside_drawer_behavior.h"
#include "game/world/camera_aspect_setuper.h"
#include "game/world/camera_controller.h"
#include "game/world/screen_jolt.h"
#include "game/ui/floating_text_behaviors.h"
#include "game/ui/floating_text_controller.h"
#include "game/world/wave_controller.h"
#include "game/world/wave_feature.h"
#include "game/world/coin_behavior.h"
#include "game/world/cup_pyramid_behavior.h"
#include "game/world/finish_behavior.h"
#include "game/world/ground_renderer.h"
#include "game/world/road_block_behavior.h"

namespace Kestova {

// The string is independent of the C++ class name. Renaming a class and keeping its string leaves
// authored files working, while changing a string cuts off the files that still hold the old one.
void RegisterGameTypes() {
    // Taken by reference so that the calls below fill the one shared registry and not a local
    // copy.
    auto& registry = engine::TypeRegistry::Get();
    // AddAsset is for classes built on engine::Asset, which are data loaded and shared by name;
    // AddComponent is for classes that are attached to scene objects. A class has to go through
    // the call that matches its base.
    registry.AddAsset<LevelDatabase>("LevelDatabase");
    registry.AddAsset<Level>("Level");
    registry.AddAsset<RoverPart>("RoverPart");
    registry.AddComponent<SavableItem>("SavableItem");
    registry.AddAsset<CurrenciesDatabase>("CurrenciesDatabase");
    registry.AddComponent<GameController>("GameController");
    registry.AddComponent<LevelController>("LevelController");
    registry.AddComponent<RoverPartBehavior>("RoverPartBehavior");
    registry.AddComponent<BodyPartBehavior>("BodyPartBehavior");
    registry.AddComponent<WheelPartBehavior>("WheelPartBehavior");
    registry.AddComponent<SpikedWheelsPart>("SpikedWheelsPart");
    registry.AddComponent<FanBoosterBehavior>("FanBoosterBehavior");
    registry.AddComponent<RocketBoosterBehavior>("RocketBoosterBehavior");
    registry.AddComponent<WingsBoosterBehavior>("WingsBoosterBehavior");
    registry.AddComponent<RoverPartButton>("RoverPartButton");
    // ArrivingImage derives from engine::Image but needs a name of its own. An object authored as
    // a plain image would draw the same, yet it would have no arrival offset and would take
    // presses at its drawn place only.
    registry.AddComponent<ArrivingImage>("ArrivingImage");
    registry.AddComponent<SnapPoint>("SnapPoint");
    registry.AddComponent<RoverBehavior>("RoverBehavior");
    registry.AddComponent<SlotsController>("SlotsController");
    registry.AddComponent<UITouchHandler>("UITouchHandler");
    registry.AddComponent<OnboardingController>("OnboardingController");
    registry.AddComponent<GroundRenderer>("GroundRenderer");
    registry.AddComponent<CoinBehavior>("CoinBehavior");
    registry.AddComponent<CupPyramidBehavior>("CupPyramidBehavior");
    registry.AddComponent<RoadBlockBehavior>("RoadBlockBehavior");
    registry.AddComponent<BedsideDrawerBehavior>("BedsideDrawerBehavior");
    registry.AddComponent<FinishBehavior>("FinishBehavior");
    registry.AddComponent<CameraController>("CameraController");
    // The namespace qualifies the C++ type only and is left out of the string. Classes from
    // Kestova, Rolvane and SkinStore therefore share one flat set of names, and two classes with
    // the same short name would need different strings.
    registry.AddComponent<Rolvane::CameraAspectSetuper>("CameraAspectSetuper");
    registry.AddComponent<Rolvane::WaveController>("WaveController");
    registry.AddComponent<Rolvane::WaveFeature>("WaveFeature");
    // This init module is registered apart from the others, which stand together at the end of the
    // function. A change that concerns the module kinds has to cover both places.
    registry.AddAsset<CurrencyInitModule>("CurrencyInitModule");
    registry.AddComponent<PoolSceneHolder>("PoolSceneHolder");
    registry.AddComponent<UIController>("UIController");
    // Only the component and its tuning fields come from authored data. Its canvas, its caption
    // and the default icon templates are created in code when it is initialised, so they need no
    // entries here.
    registry.AddComponent<CurrencyCloud>("CurrencyCloud");
    registry.AddComponent<NotchSaveArea>("NotchSaveArea");
    registry.AddComponent<SwapOverlayPanel>("SwapOverlayPanel");
    registry.AddComponent<SystemMessage>("SystemMessage");
    registry.AddComponent<ScaleTweenBehavior>("ScaleTweenBehavior");
    registry.AddComponent<RotateTweenBehavior>("RotateTweenBehavior");
    registry.AddComponent<AnchoredPositionTweenBehavior>("AnchoredPositionTweenBehavior");
    registry.AddComponent<ColorTweenBehavior>("ColorTweenBehavior");
    registry.AddComponent<FadeTweenBehavior>("FadeTweenBehavior");
    registry.AddComponent<CurrencyUIPanelSimple>("CurrencyUIPanelSimple");
    registry.AddComponent<UILevelNumberText>("UILevelNumberText");
    registry.AddComponent<UIGame>("UIGame");
    registry.AddComponent<UIMainMenu>("UIMainMenu");
    registry.AddComponent<UIComplete>("UIComplete");
    // The row's spacing, backing and padding are read through its Reflect method, so a file that
    // names this type can set those three fields.
    registry.AddComponent<CentredRow>("CentredRow");
    registry.AddComponent<ScreenJolt>("ScreenJolt");
    registry.AddComponent<UIGameOver>("UIGameOver");
    registry.AddComponent<FloatingTextController>("FloatingTextController");
    registry.AddComponent<FloatingTextHitBehavior>("FloatingTextHitBehavior");
    registry.AddComponent<FollowingTextBehavior>("FollowingTextBehavior");
    registry.AddAsset<SkinsHandler>("SkinsHandler");
    registry.AddAsset<Rolvane::EnvironmentSkinsDatabase>("EnvironmentSkinsDatabase");
    registry.AddComponent<SkinsController>("SkinsController");
    // Spelled with a "u", unlike the Behavior names elsewhere in the list. The string is plain
    // text that no compiler checks against the class name, so the spelling has to be kept exactly
    // as the files have it.
    registry.AddComponent<Rolvane::WallsBehaviour>("WallsBehaviour");
    registry.AddComponent<Rolvane::WallsPreview>("WallsPreview");
    registry.AddAsset<SkinStore::SkinStoreDatabase>("SkinStoreDatabase");
    registry.AddComponent<SkinStore::SkinStoreController>("SkinStoreController");
    registry.AddComponent<SkinStore::UISkinStore>("UISkinStore");
    registry.AddComponent<SkinStore::UISkinStoreTab>("UISkinStoreTab");
    registry.AddComponent<SkinStore::UISkinItemsGrid>("UISkinItemsGrid");
    registry.AddComponent<SkinStore::UISkinItem>("UISkinItem");
    registry.AddComponent<SkinStore::SkinPreview3D>("SkinPreview3D");
    registry.AddComponent<SkinStore::DummySkinPreview3D>("DummySkinPreview3D");
    registry.AddComponent<UICurrencyButton>("UICurrencyButton");
    registry.AddComponent<CurrencyReward>("CurrencyReward");
    registry.AddComponent<SkinReward>("SkinReward");
    registry.AddComponent<CurrencyRewardsHolder>("CurrencyRewardsHolder");
    registry.AddComponent<UISettings>("UISettings");
    registry.AddComponent<SettingsElementsGroup>("SettingsElementsGroup");
    registry.AddComponent<SettingsHapticToggleButton>("SettingsHapticToggleButton");
    registry.AddComponent<SettingsSoundToggleButton>("SettingsSoundToggleButton");
    registry.AddComponent<SettingsLinkButton>("SettingsLinkButton");
    registry.AddComponent<SettingsPrivacyButton>("SettingsPrivacyButton");
    registry.AddComponent<SettingsTermsButton>("SettingsTermsButton");
    registry.AddComponent<SettingsPanelButton>("SettingsPanelButton");
    // Start-up: the initializer, its module list and every module kind, each with its marker.
    registry.AddComponent<Initializer>("Initializer");
    // The settings and the modules are data assets, whereas the Initializer just above is a
    // component that sits in a scene. Moving one of these to AddComponent would treat shared data
    // as a part of a scene object.
    registry.AddAsset<ProjectInitSettings>("ProjectInitSettings");
    registry.AddAsset<InitializerInitModule>("InitializerInitModule");
    registry.AddAsset<SaveControllerInitModule>("SaveControllerInitModule");
    registry.AddAsset<TweenInitModule>("TweenInitModule");
    registry.AddAsset<AudioInitModule>("AudioInitModule");
    registry.AddAsset<HapticInitModule>("HapticInitModule");
    registry.AddAsset<MonetizationInitModule>("MonetizationInitModule");
    // The calls above give the module classes their names as assets; this separate call completes
    // the set-up of the module kinds. Dropping it would leave the modules known as assets but
    // without that second step.
    RegisterInitModules();
}

}  // namespace Kestova
