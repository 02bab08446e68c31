/*
 * Puts the selected environment skin's material on the room's walls. Init pulls the current
 * selection from the skins controller, while the SkinSelected subscription, held from OnEnabled to
 * OnDisabled, delivers later ones. Both end in OnWallSkinSelected and ApplyWallSkin.
 */
#include "game/economy/environment_skins.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/economy/skins_controller.h"

namespace Kestova::Rolvane {

void EnvironmentSkinData::Reflect(engine::Fields& f) {
    AbstractSkinData::Reflect(f);
    f("previewSprite", previewSprite)("material", material);
}

void WallsBehaviour::OnCreated() { instance = this; }

void WallsBehaviour::OnDestroyed() {
    // A newer component may have taken the slot in its OnCreated; only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void WallsBehaviour::OnEnabled() {
    selectedSubscription_ =
        SkinsController::SkinSelected.Subscribe([this](const ISkinData* skin) { OnNewProductSelected(skin); });
}

void WallsBehaviour::OnDisabled() {
    SkinsController::SkinSelected.Unsubscribe(selectedSubscription_);
    selectedSubscription_ = 0;
}

void WallsBehaviour::Init() {
    SkinsController* skins = SkinsController::Instance();
    if (!instance || !skins) return;
    // With no selection, or a record of another type, the cast gives null and the walls stay as
    // they are.
    if (auto* skin = dynamic_cast<const EnvironmentSkinData*>(skins->GetSelectedSkin<EnvironmentSkinsDatabase>()))
        instance->OnWallSkinSelected(*skin);
}

void WallsBehaviour::OnNewProductSelected(const ISkinData* skinData) {
    // The event can carry a skin of another kind; the cast stops it here.
    if (auto* skin = dynamic_cast<const EnvironmentSkinData*>(skinData)) OnWallSkinSelected(*skin);
}

void ApplyWallSkin(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const EnvironmentSkinData& skin) {
    if (!skin.material) return;
    for (const auto& wall : renderers)
        if (engine::MeshRenderer* renderer = wall.Get()) renderer->SetMaterial(skin.material);
}

void WallsBehaviour::OnWallSkinSelected(const EnvironmentSkinData& skinData) { ApplyWallSkin(wallRenderers, skinData); }

}  // namespace Kestova::Rolvane
