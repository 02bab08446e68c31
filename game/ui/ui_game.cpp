/*
 * Runs the level screen from its first wiring to the slide of the part buttons. Init connects the
 * buttons, and showing or hiding the page switches the coin panel and level number and reports to
 * UIController within the same call. InitPartButtons groups the vehicle's parts by kind, gives
 * each button its group and brings the panel in; the two hide methods send it out. All three move
 * it through SlidePartButtons, which keeps one tween in buttonsSlide_ and refreshes the buttons'
 * touch offsets on each step.
 */
#include "game/ui/ui_game.h"

#include "game/ui/button_sound.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/ui/arriving_image.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/rover_part.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_level_number_text.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/vehicle/rover_part_button.h"

namespace Kestova {

void UIGame::Reflect(engine::Fields& f) {
    f("levelText", levelText)("canvasRect", canvasRect)("buttonsParent", buttonsParent)("playButton", playButton);
    f("replayButton", replayButton)("safeAreaRectTransform", safeAreaRectTransform)("coinsPanel", coinsPanel);
    f("restartButton", restartButton)("mainMenuButton", mainMenuButton)("partButtons", partButtons);
}

void UIGame::Init() {
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get()) panel->Init();
    if (engine::RectTransform* rect = safeAreaRectTransform.Get()) NotchSaveArea::RegisterRectTransform(*rect);

    // playButton refers to the scene object, because the page also switches that object on and
    // off, so its Button has to be looked up here.
    engine::Button* play = playButton ? playButton->GetComponent<engine::Button>() : nullptr;
    if (play)
        play->onClick.Subscribe([this] { PlayButton(); });
    else
        engine::LogWarning("[UIGame] The play button has no Button component; it cannot be pressed.");
    if (engine::Button* restart = restartButton.Get()) restart->onClick.Subscribe([this] { RestartLevel(); });
    if (engine::Button* menu = mainMenuButton.Get()) menu->onClick.Subscribe([this] { MainMenuButton(); });
}

void UIGame::PlayShowAnimation() {
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get()) panel->Activate();
    UILevelNumberText::Show(true);
    UIController::OnPageOpened(this);
}

void UIGame::PlayHideAnimation() {
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get()) panel->Disable();
    UILevelNumberText::Hide(true);
    UIController::OnPageClosed(this);
}

void UIGame::UpdateLevelText(int levelNumber) {
    engine::Text* text = levelText.Get();
    if (!text) return;
    // Filled in place rather than formatted: short enough to stay off the heap on every level load.
    std::string label(UILevelNumberText::LEVEL_LABEL);
    // The mark is three characters long, hence the 3. Just the first mark is replaced, and a label
    // without one is shown unchanged.
    if (std::size_t at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, std::to_string(levelNumber));
    text->SetText(std::move(label));
}

void UIGame::SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void UIGame::ShowPlayButton() {
    SetObjectActive(playButton, true);
    SetObjectActive(replayButton, false);
}

void UIGame::HidePlayButton() { SetObjectActive(playButton, false); }

void UIGame::PlayButton() {
    PlayButtonSound();
    LevelController::LaunchVehicle();
}

void UIGame::RestartLevel() {
    if (GameController::LevelFinished()) return;  // the finish ended the attempt; its complete screen follows
    PlayButtonSound();
    GameController::ReplayCurrentLevel();
}

void UIGame::MainMenuButton() {
    if (GameController::LevelFinished()) return;  // the finish ended the attempt; its complete screen follows
    PlayButtonSound();
    GameController::ReturnToMainMenu();
}

// Two checks hold the player here after a finish: the pending complete-screen call below, and
// LevelFinished inside MainMenuButton. The result is true whether or not the menu is opened.
bool UIGame::OnBackButton() {
    // Once the finish is reached the level is won and its screen is on the way: no leaving now.
    if (!GameController::CompleteScreenCall().IsActive()) MainMenuButton();
    return true;
}

void UIGame::InitPartButtons(const std::vector<RoverPartBehavior*>& parts) {
    HidePlayButton();
    SetObjectActive(replayButton, true);
    SlidePartButtons({0.0f, 0.0f}, kPartButtonsSlideDuration, true);

    struct Group {
        const RoverPart* kind;
        std::vector<RoverPartBehavior*> parts;
    };
    // A vector searched in order keeps the groups in the order their kinds first appear. Parts of
    // kinds A, B, A give A with two parts and B with one; with three buttons, the first gets A,
    // the second B and the third is switched off.
    std::vector<Group> groups;
    for (RoverPartBehavior* part : parts) {
        if (!part || !part->Data() || !part->Data()->HasButton()) continue;
        // Kinds are compared by address, so two parts share a button only when Data() returns the
        // same RoverPart for both.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.kind == part->Data(); });
        if (it == groups.end()) groups.push_back({part->Data(), {part}});
        else it->parts.push_back(part);
    }
    // Too many kinds is not fatal: the loop below runs over the buttons, so the groups past the
    // last button simply get none.
    if (groups.size() > partButtons.size())
        engine::LogWarning(engine::Format("[UIGame] {0} part kinds want a button but only {1} buttons exist.",
                                          groups.size(), partButtons.size()));
    for (std::size_t i = 0; i < partButtons.size(); ++i) {
        RoverPartButton* button = partButtons[i].Get();
        // An empty slot still uses up its index, which keeps button i matched to group i.
        if (!button) continue;
        bool used = i < groups.size();
        button->object().SetActive(used);
        if (used) button->Init(groups[i].kind, groups[i].parts);
    }
}

void UIGame::HidePartButtons() {
    if (engine::RectTransform* panel = buttonsParent.Get())
        SlidePartButtons({0.0f, -panel->size().y}, kPartButtonsSlideDuration, false);
    SetObjectActive(replayButton, false);
}

void UIGame::HidePartButtonsImmediately() {
    // A zero duration takes the direct path in SlidePartButtons, which also stops a slide still
    // running, so nothing moves the panel back afterwards.
    if (engine::RectTransform* panel = buttonsParent.Get()) SlidePartButtons({0.0f, -panel->size().y}, 0.0f, false);
    SetObjectActive(replayButton, false);
}

void UIGame::SlidePartButtons(glm::vec2 to, float duration, bool arriving) {
    engine::RectTransform* panel = buttonsParent.Get();
    if (!panel) return;
    // One slide at a time: an older one would keep pulling the panel back.
    buttonsSlide_.Kill();
    // Already there (hidden again when a level loads): nothing to animate.
    if (duration <= 0.0f || panel->anchoredPosition() == to) {
        // Sets the exact target and clears the touch offsets, since a panel at rest is drawn where
        // it should be pressed.
        panel->SetAnchoredPosition(to);
        UpdateArrivalOffsets(to, false);
        return;
    }
    // Set before the first tween step, so the offsets are already right for a touch that comes
    // before the panel has moved.
    UpdateArrivalOffsets(to, arriving);
    // The tween's callbacks run over later frames, so they hold Refs and test them instead of
    // keeping bare pointers to the panel and the page.
    engine::Ref<engine::RectTransform> target = panel;
    engine::Ref<UIGame> self = this;
    buttonsSlide_ = engine::Tween::AnchoredPosition(
                        &panel->object(), [target] { return target ? target->anchoredPosition() : glm::vec2(0.0f); },
                        to, duration,
                        [target, self, to, arriving](const glm::vec2& p) {
                            if (target) target->SetAnchoredPosition(p);
                            // The remaining distance shrinks with each step, so the offset must be
                            // worked out again after the panel has moved.
                            if (self) self->UpdateArrivalOffsets(to, arriving);
                        })
                        .SetEase(engine::Ease::SineOut);
}

void UIGame::UpdateArrivalOffsets(glm::vec2 to, bool arriving) {
    engine::RectTransform* panel = buttonsParent.Get();
    glm::vec2 offset(0.0f);
    // The height check also guards the division below. Without a panel, or when not arriving, the
    // offset stays zero and the loop clears any earlier one.
    if (arriving && panel && panel->size().y > 0.0f) {
        // Reference pixels to screen pixels; the interface's y runs up, the screen's down.
        const float scale = panel->GetScreenRect().height / panel->size().y;
        // For example, a panel 200 high that is drawn 400 pixels high has a scale of 2. At y -200
        // on its way to 0 it has 200 still to go, which gives an offset of -400, upwards on the
        // screen.
        const glm::vec2 ahead = to - panel->anchoredPosition();
        offset = {ahead.x * scale, -ahead.y * scale};
    }
    for (const auto& ref : partButtons) {
        RoverPartButton* button = ref.Get();
        engine::Button* face = button ? button->button.Get() : nullptr;
        // Faces drawn by another kind of graphic are passed over, as are empty slots and buttons
        // without a face.
        if (auto* image = face ? dynamic_cast<ArrivingImage*>(face->graphic()) : nullptr) image->SetArrivalOffset(offset);
    }
}

glm::vec2 UIGame::CanvasSize() const {
    engine::RectTransform* rect = canvasRect.Get();
    return rect ? rect->size() : glm::vec2(0.0f);
}

}  // namespace Kestova
