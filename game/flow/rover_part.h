#pragma once
// One part kind of the game (bodies, wheels, boosters): its templates and the
// look of its control button. Authored data asset, shared and never changed.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/flow/level_enums.h"

namespace Kestova {

class RoverPart : public engine::Asset {
public:
    RoverPartType type = RoverPartType::Body;
    engine::Ref<engine::SceneObject> partObject;    // template of the mounted part
    engine::Ref<engine::SceneObject> buildVisuals;  // template of the tray model
    bool hasButton = false;
    bool isToggle = false;
    std::string buttonSprite;  // image name of the control button icon
    std::string toggleSprite;  // no run-time reader
    engine::Color iconColor;
    engine::Color shadowColor;
    engine::Color additionalColor;
    bool hasCooldown = false;
    float cooldownTime = 0.0f;  // seconds
    bool isPerSecond = false;   // no run-time reader

    RoverPartType Type() const { return type; }
    engine::SceneObject* PartObject() const { return partObject.Get(); }
    engine::SceneObject* BuildVisuals() const { return buildVisuals.Get(); }
    bool HasButton() const { return hasButton; }
    bool IsToggle() const { return isToggle; }
    const std::string& ButtonSprite() const { return buttonSprite; }
    const std::string& ToggleSprite() const { return toggleSprite; }
    const engine::Color& IconColor() const { return iconColor; }
    const engine::Color& ShadowColor() const { return shadowColor; }
    const engine::Color& AdditionalColor() const { return additionalColor; }
    bool HasCooldown() const { return hasCooldown; }
    float CooldownTime() const { return cooldownTime; }
    bool IsPerSecond() const { return isPerSecond; }

    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova
