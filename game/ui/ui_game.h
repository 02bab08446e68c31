#pragma once
// The page shown while a level is played, in the build and the drive phase:
// the level caption, the coin counter, the play button of the build phase,
// the replay and main-menu buttons, and the sliding panel of part buttons.
// It has no animation of its own: it reports opened and closed at once, so a
// hide request's follow-up runs before HidePage returns.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/ui/ui_page.h"

namespace Kestova {

class RoverPartBehavior;
class RoverPartButton;

class UIGame : public UIPage {
public:
    // Authored
    engine::Ref<engine::Text> levelText;  // the shared level label
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::RectTransform> buttonsParent;  // the sliding panel of part buttons
    engine::Ref<engine::SceneObject> playButton;       // its Button launches the vehicle
    engine::Ref<engine::SceneObject> replayButton;
    engine::Ref<engine::RectTransform> safeAreaRectTransform;
    engine::Ref<CurrencyUIPanelSimple> coinsPanel;
    // The buttons whose clicks run RestartLevel and MainMenuButton.
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> mainMenuButton;
    // The part control buttons in display order; their number bounds the part
    // kinds with a button on one vehicle.
    std::vector<engine::Ref<RoverPartButton>> partButtons;

    // Seconds the part-button panel takes to slide in or out.
    static constexpr float kPartButtonsSlideDuration = 0.5f;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    // Back (Escape) does what MENU does, except in the moments after the finish.
    bool OnBackButton() override;

    // "LEVEL 7": the number in plain decimal.
    void UpdateLevelText(int levelNumber);
    // Build phase, every mount point taken: play button on, replay button off.
    void ShowPlayButton();
    void HidePlayButton();

    // Button actions.
    void PlayButton();
    void RestartLevel();
    void MainMenuButton();

    // Drive phase: play button off, replay button on, the part-button panel
    // slides up. The parts with a button kind are grouped by kind (groups in
    // order of first appearance); group i goes to partButtons[i], the other
    // buttons are deactivated.
    void InitPartButtons(const std::vector<RoverPartBehavior*>& parts);
    // The panel slides below the screen's bottom edge; the replay button goes.
    void HidePartButtons();
    // The same without the slide: the panel is below the edge when this returns.
    void HidePartButtonsImmediately();

    // Reference pixels; zero without a canvas rect.
    glm::vec2 CanvasSize() const;

    void Reflect(engine::Fields& f) override;

private:
    // `arriving`: the panel slides in, and the buttons take a finger at their resting places meanwhile.
    void SlidePartButtons(glm::vec2 to, float duration, bool arriving);
    // Tells each part button's face how far its resting place is from where it is drawn (zero unless arriving).
    void UpdateArrivalOffsets(glm::vec2 to, bool arriving);
    static void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active);

    engine::TweenCase buttonsSlide_;
};

}  // namespace Kestova
