#pragma once
// The screen shown while the game starts: a full-screen cover with the
// game's name, a progress bar and a status line. Authored as the template
// "ui/loading_screen"; the loading facility shows, fills and fades it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

class LoadingScreen : public Component {
public:
    static constexpr const char* kTemplate = "ui/loading_screen";

    // Authored
    Ref<CanvasGroup> canvasGroup;  // faded on hide
    Ref<Image> progressFill;       // a filled image: its fill amount is the progress
    Ref<Text> statusText;
    // Switched off when the fade starts and on again at the next Show: the game's name (and its line),
    // which would otherwise show through the fading cover beside the name of the screen beneath it.
    std::vector<Ref<SceneObject>> hiddenOnFade;

    void Reflect(Fields& f) override;

    void Show();
    // 0..1.
    void SetProgress(float progress);
    void SetStatus(const std::string& status);
    // Fades out over seconds (unscaled), then deactivates its object; hiddenOnFade goes at once.
    void Hide(float seconds);

    bool IsShown() const { return object().activeSelf(); }
    float Progress() const { return progress_; }

private:
    void ShowTitles(bool shown);

    TweenCase fade_;
    float progress_ = 0.0f;
};

}  // namespace engine
