#pragma once
// A perspective camera. It looks along its object's forward (+z), with its
// up (+y); the game's camera sits at negative z looking at the track.
// Cameras draw in order of depth (lowest first); each clears as its
// clearFlags say, then draws the enabled renderers of active objects whose
// layer is in its cullingMask.
//
// Screen conventions -- two on purpose, pick by name:
//   "Screen point"  pixels from the BOTTOM-left (x right, y up), as camera
//                   maths usually has it: WorldToScreenPoint, ScreenPointToRay.
//   "Pointer position" pixels from the TOP-left (x right, y down), as pointer
//                   events, scripts and the 2D draw list use:
//                   WorldToPointerPosition, PointerPositionToRay.
//   Viewport points run 0..1 from the bottom-left.
// Sizes are those of the camera's picture: the logical screen
// (Camera::screenSize(), set by the host), or its target texture when it has one.
//
// Target texture: a camera given one (SetTargetTexture) draws into it instead
// of the screen -- same clearing, culling and order by depth -- and the
// picture's aspect is the texture's. Cameras with a target draw in the same
// frame as the others, before the interface, so a raw image showing the
// texture shows this frame's picture.
#include <cstdint>
#include <memory>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/ray.h"

namespace engine {

enum class CameraClear {
    Color,    // clear colour and depth
    Depth,    // keep what earlier cameras drew, clear depth
    Nothing,  // draw over everything
};

class RenderTexture;
class RenderFeature;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // world units
    float farClip = 1000.0f;    // world units
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::Color;
    float depth = 0.0f;               // draw order: lower first
    std::int32_t cullingMask = -1;    // bit n: draw objects on layer n
    // Pipeline features whose passes run on this camera's picture every frame
    // (render_pipeline.h); a camera without any draws just its renderers.
    std::vector<Ref<RenderFeature>> features;

    // The first enabled camera (in the order cameras were enabled) on an object
    // tagged "MainCamera", else the first enabled camera; of World::Current().
    // Null when there is none. Valid until that camera is disabled.
    static Camera* Main();

    // The logical screen the game sees, in pixels (default 1080 x 1920).
    static glm::ivec2 screenSize();
    static void SetScreenSize(glm::ivec2 pixels);  // sides below 1 become 1

    // Draw into the texture from now on (null: the screen again). The camera
    // shares ownership, so the texture lives at least as long as it is the target.
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    RenderTexture* targetTexture() const { return target_.get(); }
    // The picture's size in pixels: the target texture's, else the screen's.
    glm::ivec2 pixelSize() const;

    float aspect() const;  // picture width / height
    glm::mat4 viewMatrix() const;        // world to camera space (+z forward)
    glm::mat4 projectionMatrix() const;  // camera space to clip space (GL depth range -1..1)
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // x, y in pixels from the bottom-left; z = distance in front of the
    // camera along its forward, world units (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y 0..1 from the bottom-left; z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // Pixels from the top-left, for pointer events and scripts.
    glm::vec2 WorldToPointerPosition(const glm::vec3& world) const;
    // The world point at screen point (x, y from the bottom-left) and z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    // From the near plane through the point, unit direction.
    Ray ScreenPointToRay(glm::vec2 pixelsFromBottomLeft) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    Ray PointerPositionToRay(glm::vec2 pixelsFromTopLeft) const;

    // Flips between the two pixel conventions for the current screen height.
    static glm::vec2 PointerToScreen(glm::vec2 pixelsFromTopLeft);
    static glm::vec2 ScreenToPointer(glm::vec2 pixelsFromBottomLeft);

    void Reflect(Fields& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::shared_ptr<RenderTexture> target_;
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, const char*> values[] = {
        {CameraClear::Color, "color"}, {CameraClear::Depth, "depth"}, {CameraClear::Nothing, "nothing"}};
};

}  // namespace engine
