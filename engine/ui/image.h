#pragma once
// Images: a sprite texture in the rect (Image), or any texture with a uv
// window (RawImage). Without a texture both draw plain colour.
//
// Image types:
//   simple   the sprite stretched over the rect (or fitted inside it, centred
//            on the pivot, with preserveAspect)
//   sliced   nine pieces: corners keep their size (the texture's 9-slice
//            border, in texture pixels, times borderScale reference pixels),
//            edges and centre stretch; corners shrink when the rect is too small
//   filled   only fillAmount (0..1) of the sprite shows: horizontally from the
//            left or right, vertically from the bottom or top, or radially
//            around the centre starting at fillOrigin (a cooldown ring)
#include <memory>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"

namespace engine {

class Texture;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills use Left/Right, vertical ones Bottom/Top; a radial fill
// starts at that side of the centre.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    const Texture* sprite = nullptr;
    ImageType type = ImageType::Simple;  // authored as "imageType" ("type" names the component kind)
    bool preserveAspect = false;
    bool fillCenter = true;    // sliced: draw the middle piece
    float borderScale = 1.0f;  // sliced: reference pixels per texture pixel of the border
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Top;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void Reflect(Fields& f) override;

    // A sprite made by code; the image keeps it alive.
    void SetSprite(std::shared_ptr<const Texture> texture);
    void SetSprite(const Texture* texture);
    void SetFillAmount(float amount) { fillAmount = amount; }

    void BuildMesh(UiMesh& mesh, const Color& drawColor) override;
    bool WriteMeshKey(MeshKey& key) const override;

private:
    void BuildSimple(UiMesh& mesh, const Color& c) const;
    void BuildSliced(UiMesh& mesh, const Color& c) const;
    void BuildFilled(UiMesh& mesh, const Color& c) const;
    std::shared_ptr<const Texture> ownedSprite_;
};

class RawImage : public Graphic {
public:
    const Texture* texture = nullptr;
    // Texture coordinates shown: x, y of the top-left corner (row 0 of the
    // texture is v = 0), width, height.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Reflect(Fields& f) override;
    // A texture made by code; the image keeps it alive.
    void SetTexture(std::shared_ptr<const Texture> t);
    void SetTexture(const Texture* t);

    void BuildMesh(UiMesh& mesh, const Color& drawColor) override;
    bool WriteMeshKey(MeshKey& key) const override;

private:
    std::shared_ptr<const Texture> ownedTexture_;
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {
        {ImageType::Simple, "simple"}, {ImageType::Sliced, "sliced"}, {ImageType::Filled, "filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {{FillMethod::Horizontal, "horizontal"},
                                                                    {FillMethod::Vertical, "vertical"},
                                                                    {FillMethod::Radial360, "radial360"}};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::pair<FillOrigin, const char*> values[] = {
        {FillOrigin::Left, "left"}, {FillOrigin::Right, "right"}, {FillOrigin::Bottom, "bottom"}, {FillOrigin::Top, "top"}};
};

}  // namespace engine
