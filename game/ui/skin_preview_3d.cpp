#include "game/ui/skin_preview_3d.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "game/economy/skin_store_database.h"

namespace Kestova::SkinStore {

void SkinPreview3D::Reflect(engine::Fields& f) {
    f("previewCamera", previewCamera)("templateParent", templateParent)("spawnPosition", spawnPosition);
    f("turnSpeed", turnSpeed);
}

void SkinPreview3D::Init() { transform().SetPosition(spawnPosition); }

const engine::Texture* SkinPreview3D::Texture() const { return texture_.get(); }

std::shared_ptr<const engine::Texture> SkinPreview3D::SharedTexture() const { return texture_; }

void SkinPreview3D::SpawnProduct(const SkinStoreProductData& data) {
    if (engine::SceneObject* old = spawnedModel.Get()) world().Destroy(old);
    spawnedModel.Reset();
    const engine::SceneObject* source = data.PreviewTemplate();
    engine::Transform* parent = templateParent.Get();
    if (!source || !parent) return;
    engine::SceneObject* model = engine::Instantiate(*source, parent, &world());
    if (!model) return;
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    model->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    model->transform().SetLocalScale(glm::vec3(1.0f));
    spawnedModel = model;
}

void SkinPreview3D::OnUpdate() {
    if (engine::Transform* table = templateParent.Get())
        table->Rotate({0.0f, turnSpeed * world().time().unscaledDeltaTime, 0.0f});
}

void SkinPreview3D::OnDestroyed() { texture_.reset(); }

}  // namespace Kestova::SkinStore
