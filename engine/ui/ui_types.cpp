// The interface's kinds, as authored files name them.
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"

namespace engine {

// Ties each type name written in authored files to the C++ class it stands for. The strings are
// what those files spell, so a class can be renamed freely while its string has to stay. The order
// of the lines matters for Text, which is entered under two names.
void RegisterUiTypes(TypeRegistry& registry) {
    // The only kind added as a transform rather than a component; it also passes a second string,
    // "rect".
    registry.AddTransform<RectTransform>("RectTransform", "rect");
    registry.AddComponent<Canvas>("Canvas");
    registry.AddComponent<WorldText>("WorldText");
    registry.AddComponent<CanvasScaler>("CanvasScaler");
    registry.AddComponent<CanvasGroup>("CanvasGroup");
    registry.AddComponent<GraphicRaycaster>("GraphicRaycaster");
    registry.AddComponent<Image>("Image");
    registry.AddComponent<RawImage>("RawImage");
    // The alias first: the last name registered is the one messages and copies use.
    registry.AddComponent<Text>("TextLabel");
    // Has to stay below the TextLabel line; swapped, messages and copies would say TextLabel.
    registry.AddComponent<Text>("Text");
    registry.AddComponent<Shadow>("Shadow");
    registry.AddComponent<RectMask>("RectMask");
    registry.AddComponent<Button>("Button");
    registry.AddComponent<EventTrigger>("EventTrigger");
    registry.AddComponent<SafeAreaPanel>("SafeAreaPanel");
    registry.AddComponent<ScrollView>("ScrollView");
    registry.AddComponent<Scrollbar>("Scrollbar");
    registry.AddComponent<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace engine
