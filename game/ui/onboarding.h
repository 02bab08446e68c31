#pragma once
// First-run hints. On level 1 a hand shows the drag from the first tray slot
// whose part can go somewhere onto a free mount point it may use, over and
// over, until the player places a part; once PLAY shows it taps at PLAY until
// the vehicle is launched. The first time a part button is offered, a ring
// pulses around it until it is pressed. Each hint is done once and for good:
// the record "onboarding" keeps which are done.
//
// Nothing here is a tween: every frame the hint is chosen again from what the
// screen shows, and the hand and the rings are placed from the live on-screen
// positions (the slot and the mount point through the main camera, the
// buttons' drawn rectangles). So the hints follow the camera and any layout,
// start over after a restart, vanish the frame their moment ends (a part
// placed mid-gesture, PLAY pressed, the level lost, a page over the game),
// and leave nothing running on pooled or reused objects. The hints' canvas
// has no raycaster and its images take no pointer input: touches go through.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/save_object.h"

namespace Kestova {

// Which hints are done; saved under "onboarding".
class OnboardingSave : public ISaveObject {
public:
    bool dragDone = false;        // a part was placed on level 1
    bool playDone = false;        // level 1's vehicle was launched
    bool partButtonDone = false;  // a part button was pressed

    void Flush() override {}
    void Reflect(engine::Fields& f) override {
        f("dragDone", dragDone)("playDone", playDone)("partButtonDone", partButtonDone);
    }
};

enum class OnboardingHint { None, Drag, Play, PartButton };

// What the screen shows this frame, as far as the hints care.
struct OnboardingScene {
    bool firstLevel = false;       // level 1 is loaded
    bool gameOnTop = false;        // the game screen is displayed and no other screen is
    bool launched = false;         // the vehicle was launched and has not finished
    bool trayTarget = false;       // a part waits in the tray with a free point it may go to
    bool pointerHeld = false;      // a finger is down (the player is doing something)
    bool playShown = false;
    bool partButtonShown = false;
};

// The hint to show; None when its moment is not now or it is done.
OnboardingHint ChooseOnboardingHint(const OnboardingSave& done, const OnboardingScene& scene);

class OnboardingController : public engine::Component {
public:
    static inline const std::string SAVE_KEY = "onboarding";

    // Authored
    engine::Ref<engine::Image> hand;        // the pointing hand; its sprite is drawn at creation
    engine::Ref<engine::Image> pulseRing;   // hugs the part button
    engine::Ref<engine::Image> pulseWave;   // grows away from the part button and fades
    engine::Color handSkin{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color handShade{0.93f, 0.87f, 0.82f, 1.0f};
    engine::Color handOutline{0.23f, 0.16f, 0.12f, 1.0f};
    engine::Color handCuff{0.25f, 0.66f, 0.96f, 1.0f};
    int handTextureSize = 256;  // pixels of the drawn hand

    // Timing, in seconds of unscaled time.
    static constexpr float kDragCycle = 2.6f;   // appear, press, carry, lift, fade, rest
    static constexpr float kTapCycle = 1.1f;    // one tap at PLAY
    static constexpr float kPulseCycle = 1.0f;  // one wave off the part button
    static constexpr float kFadeIn = 0.25f;

    OnboardingHint Shown() const { return shown_; }
    // Screen point (pixels from the top-left) the fingertip is on; meaningful while the hand shows.
    glm::vec2 FingertipOnScreen() const { return fingertip_; }
    // The ends of the drag the hand shows (pixels from the top-left).
    glm::vec2 DragFrom() const { return dragFrom_; }
    glm::vec2 DragTo() const { return dragTo_; }
    // The progress record; null before the component was created.
    const OnboardingSave* Progress() const { return save_; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnLateUpdate() override;

private:
    OnboardingScene LookAtScene();
    void HookPartButtons();
    void OnPartButtonPressed();
    void MarkDone(bool& flag);
    void ShowHand(glm::vec2 fingertip, float scale, float alpha);
    void ShowPulse(float time);
    void HideAll();
    // Moves an image's pivot onto the screen point (pixels from the top-left).
    void PlaceAt(engine::Image& image, glm::vec2 screen) const;

    OnboardingSave* save_ = nullptr;
    engine::Ref<engine::Canvas> canvas_;
    OnboardingHint shown_ = OnboardingHint::None;
    float time_ = 0.0f;  // seconds since the shown hint (or its drag) began
    int dragSlot_ = -1;      // the tray slot the drag starts from this frame; -1: none
    int lastDragSlot_ = -1;  // the one of the frame before: a new slot starts the drag over
    bool buttonsHooked_ = false;
    glm::vec2 fingertip_{0.0f};
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragTo_{0.0f};
    engine::Rect2D pulseTarget_;  // the part button's drawn rectangle, pixels from the top-left
    engine::Color ringColor_, waveColor_;
};

}  // namespace Kestova
