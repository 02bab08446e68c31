#pragma once
// Environment skins: the room's walls take the material of the selected
// skin, at start-up (Init) and after every selection while the walls'
// component is enabled.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/event.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/skin_data.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace Kestova::Rolvane {

class EnvironmentSkinData : public AbstractSkinData {
public:
    const engine::Texture* previewSprite = nullptr;  // picture of the skin
    const engine::Material* material = nullptr;      // given to every wall

    const engine::Texture* PreviewSprite() const { return previewSprite; }
    const engine::Material* Material() const { return material; }

    void Reflect(engine::Fields& f) override;
};

// Skin 0 is the default (unlocked and selected on the first run).
class EnvironmentSkinsDatabase : public GenericSkinsDatabase<EnvironmentSkinData> {};

// Gives every renderer of the list the skin's material (in list order); a
// skin without a material (its file failed to load, and said so) changes nothing.
void ApplyWallSkin(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const EnvironmentSkinData& skin);

// The walls of a preview model (the store's turntable): they show the skin
// they are given, and follow no selection.
class WallsPreview : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> wallRenderers;

    void Apply(const EnvironmentSkinData& skin) { ApplyWallSkin(wallRenderers, skin); }
    void Reflect(engine::Fields& f) override { f("wallRenderers", wallRenderers); }
};

class WallsBehaviour : public engine::Component {
public:
    // Authored: the wall meshes that take the skin's material.
    std::vector<engine::Ref<engine::MeshRenderer>> wallRenderers;

    // Applies the currently selected environment skin (last step of the game's start-up).
    static void Init();
    static WallsBehaviour* Instance() { return instance; }

    void OnWallSkinSelected(const EnvironmentSkinData& skinData);

    void Reflect(engine::Fields& f) override { f("wallRenderers", wallRenderers); }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnNewProductSelected(const ISkinData* skinData);

    static inline WallsBehaviour* instance = nullptr;
    engine::SubscriptionId selectedSubscription_ = 0;
};

}  // namespace Kestova::Rolvane
