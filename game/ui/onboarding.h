#pragma once
// First-run hints. On level 1 a hand shows the drag from the first tray slot
// whose part can go somewhere onto a free mount point it may use, over and
// over, until the player places a part; once PLAY shows it taps at PLAY until
// the vehicle is launched. The first time a part button is offered, a ring
// pulses around it until it is pressed. The first time a button that must be
// held shows (the fan's: the kinds listed in holdParts), it carries a HOLD tag,
// and a ring round it fills while it is held; once it has been held for
// kHoldToLearn the tag goes. Each hint is done once and for good: the record
// "onboarding" keeps which are done.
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
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/save_object.h"

namespace Kestova {

class RoverPart;
class RoverPartButton;

// Which hints are done; saved under "onboarding".
class OnboardingSave : public ISaveObject {
public:
    bool dragDone = false;        // a part was placed on level 1
    bool playDone = false;        // level 1's vehicle was launched
    bool partButtonDone = false;  // a part button was pressed
    bool holdDone = false;        // a button that must be held was held for a while

    void Flush() override {}
    void Reflect(engine::Fields& f) override {
        f("dragDone", dragDone)("playDone", playDone)("partButtonDone", partButtonDone)("holdDone", holdDone);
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
    bool holdButtonShown = false;  // a button of a kind that must be held is shown in the drive
};

// The hint to show; None when its moment is not now or it is done.
OnboardingHint ChooseOnboardingHint(const OnboardingSave& done, const OnboardingScene& scene);
// Whether the HOLD tag shows. It may show beside the hint above: the two teach different buttons.
bool ShowsHoldHint(const OnboardingSave& done, const OnboardingScene& scene);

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
    // Part kinds whose button does its work only while held; their button is taught with the HOLD tag.
    std::vector<const RoverPart*> holdParts;
    engine::Ref<engine::RectTransform> holdTag;  // "HOLD", shown above the button
    engine::Ref<engine::Image> holdGauge;        // a ring round the button, filled by the time held

    // Timing, in seconds of unscaled time.
    static constexpr float kDragCycle = 2.6f;   // appear, press, carry, lift, fade, rest
    static constexpr float kTapCycle = 1.1f;    // one tap at PLAY
    static constexpr float kPulseCycle = 1.0f;  // one wave off the part button
    static constexpr float kFadeIn = 0.25f;
    // A hold this long (seconds) shows the player knows the button is held; a tap does not teach it.
    static constexpr float kHoldToLearn = 0.5f;

    OnboardingHint Shown() const { return shown_; }
    // Screen point (pixels from the top-left) the fingertip is on; meaningful while the hand shows.
    glm::vec2 FingertipOnScreen() const { return fingertip_; }
    // The ends of the drag the hand shows (pixels from the top-left).
    glm::vec2 DragFrom() const { return dragFrom_; }
    glm::vec2 DragTo() const { return dragTo_; }
    // The progress record; null before the component was created.
    const OnboardingSave* Progress() const { return save_; }
    // Whether the HOLD tag shows this frame, and the gauge's fill (0..1).
    bool HoldHintShown() const { return holdShown_; }
    float HoldGaugeFill() const { return heldFor_ / kHoldToLearn; }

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
    // The HOLD tag and gauge on the hold button, and the time it has been held.
    void UpdateHoldHint(const OnboardingScene& scene);
    void HideAll();
    // Moves an image's (a rect's) pivot onto the screen point (pixels from the top-left).
    void PlaceAt(engine::Image& image, glm::vec2 screen) const;
    void PlaceAt(engine::RectTransform& rect, glm::vec2 screen) const;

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
    engine::Ref<RoverPartButton> holdButton_;  // the shown button of a hold kind, this frame
    engine::Rect2D holdTarget_;                // its face's drawn rectangle, pixels from the top-left
    float heldFor_ = 0.0f;   // seconds it has been held without letting go
    float holdTime_ = 0.0f;  // seconds the tag has shown
    bool holdShown_ = false;
    engine::Color ringColor_, waveColor_;
};

}  // namespace Kestova
