// Transient messages and the loading panel.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/ui/system_message.h"

namespace ui_tests {
namespace {

using Kestova::SystemMessage;

// Checks how transient messages and the loading panel take turns on one canvas. Make builds the
// canvas, wires the component to it and ticks once; the tests then call the static SystemMessage
// functions and read the panels, texts and alpha directly. Time moves only through Run, in steps
// of 0.02 s, so each test places its checks just before and after a message's end or fade. The
// pointers to the canvas parts belong to the fixture and follow the latest Make call.
class SystemMessageTest : public ::testing::Test {
protected:
    SystemMessageTest() {
        world.MakeCurrent();
        engine::Screen::SetSize(1080, 1920);
        world.time().timeScale = 0.0f;  // messages run in unscaled time
    }

    // Creates the object below the parent and gives it a RectTransform, which Make later obtains
    // by casting the panel's and the icon's transform.
    engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject* object = world.CreateObject(name, &parent->transform());
        object->UseTransform<engine::RectTransform>();
        return object;
    }

    // The message canvas as authored, brought to its first frame.
    SystemMessage* Make(const char* name = "System Message") {
        engine::SceneObject* root = world.CreateObject(name);
        root->UseTransform<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        scaler = root->AddComponent<engine::CanvasScaler>();
        // Differs from the 0 expected on a 9:16 screen, so a test can tell whether the component
        // has adjusted the scaler.
        scaler->matchWidthOrHeight = 0.5f;
        panel = Child(root, "Message Panel");
        text = Child(panel, "Message")->AddComponent<engine::Text>();
        loadingPanel = Child(root, "Loading Panel");
        status = Child(loadingPanel, "Status")->AddComponent<engine::Text>();
        icon = Child(loadingPanel, "Icon");
        // The component's references are filled in before the tick below, which gives it its first
        // frame with everything in place.
        auto* message = root->AddComponent<SystemMessage>();
        message->messagePanelRectTransform = dynamic_cast<engine::RectTransform*>(&panel->transform());
        message->messageText = text;
        message->loadingPanelObject = loadingPanel;
        message->loadingStatusText = status;
        message->loadingIconRectTransform = dynamic_cast<engine::RectTransform*>(&icon->transform());
        world.Tick(0.02f);
        return message;
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole
        // number, as 1.0 / 0.02 may in floats, does not lose a frame.
        int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) world.Tick(0.02f);
    }
    // Valid only for the instance in charge: a later one has no canvas group, as the second test
    // shows, and would be dereferenced as null.
    float Alpha(SystemMessage* message) const { return message->MessagePanelCanvasGroup()->alpha; }

    engine::World world;
    engine::CanvasScaler* scaler = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* loadingPanel = nullptr;
    engine::Text* status = nullptr;
    engine::SceneObject* icon = nullptr;
};

// Without Make there is no instance. The text still reaches the info log next to one error, and as
// both lists are compared exactly, the ShowLoadingPanel call must add nothing to either.
TEST_F(SystemMessageTest, a_message_before_the_module_exists_is_only_logged) {
    engine::LogCapture log;
    SystemMessage::ShowMessage("No connection", 2.0f);
    SystemMessage::ShowLoadingPanel();
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"[System Message]: No connection"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "[System Message]: ShowMessage() method has called, but module isn't initialized!"}));
}

TEST_F(SystemMessageTest, the_first_instance_starts_hidden_and_later_ones_stay_inert) {
    SystemMessage* first = Make();
    EXPECT_EQ(SystemMessage::Instance(), first);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_NE(first->MessagePanelCanvasGroup(), nullptr);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);  // a 9:16 phone

    // A tablet shape, so a second instance that did adjust its scaler would be working from a
    // different screen.
    engine::Screen::SetSize(1536, 2048);
    SystemMessage* second = Make("Second");
    EXPECT_EQ(SystemMessage::Instance(), first);
    EXPECT_EQ(second->MessagePanelCanvasGroup(), nullptr);
    // panel and scaler now refer to the second canvas, since Make overwrote them; its panel was
    // never hidden and its scaler keeps the authored 0.5.
    EXPECT_TRUE(panel->activeSelf());  // untouched
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
}

// The message is fully opaque through its whole second, is fading at 1.1 s, and is gone by 1.5 s.
// The panel stays active during the fade and is switched off only at its end.
TEST_F(SystemMessageTest, a_message_shows_for_its_duration_then_fades_out) {
    SystemMessage* message = Make();
    SystemMessage::ShowMessage("Saved", 1.0f);
    EXPECT_EQ(text->GetText(), "Saved");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Alpha(message), 1.0f);

    Run(1.0f);
    EXPECT_EQ(Alpha(message), 1.0f);
    Run(0.1f);
    EXPECT_LT(Alpha(message), 1.0f);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.4f);
    EXPECT_EQ(Alpha(message), 0.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SystemMessageTest, a_second_message_replaces_the_text_and_restarts_the_time) {
    SystemMessage* message = Make();
    SystemMessage::ShowMessage("First", 1.0f);
    Run(0.8f);
    SystemMessage::ShowMessage("Second", 1.0f);
    EXPECT_EQ(text->GetText(), "Second");

    // 1.6 s after the first message and 0.8 s into the second. Had the first timer survived, the
    // panel would have faded out by now.
    Run(0.8f);  // the first message's time is long over
    EXPECT_EQ(Alpha(message), 1.0f);
    // 1.1 s into the second message, so its own fade has begun.
    Run(0.3f);
    EXPECT_LT(Alpha(message), 1.0f);
    Run(0.5f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SystemMessageTest, a_new_message_during_the_fade_stays_up) {
    SystemMessage* message = Make();
    SystemMessage::ShowMessage("First", 0.2f);
    // 0.1 s past the first message's 0.2 s, so the fade is under way when the second one arrives.
    Run(0.3f);
    ASSERT_LT(Alpha(message), 1.0f);
    SystemMessage::ShowMessage("Second", 1.0f);
    Run(0.6f);  // the killed fade must not hide the new message
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Alpha(message), 1.0f);
}

TEST_F(SystemMessageTest, a_click_on_the_message_dismisses_it_quickly) {
    SystemMessage* message = Make();
    SystemMessage::ShowMessage("Tap me", 5.0f);
    // Make adds no EventTrigger to the text, so the one found here was added while the canvas came
    // up.
    auto* trigger = text->object().GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    engine::PointerEventData click;
    trigger->OnPointerClick(click);

    // Far short of the 5 s duration, so only the click can have ended the message.
    Run(0.3f);
    EXPECT_EQ(Alpha(message), 0.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SystemMessageTest, the_loading_panel_hides_the_message_blocks_new_ones_and_spins_its_icon) {
    SystemMessage* message = Make();
    SystemMessage::ShowMessage("Before", 5.0f);
    SystemMessage::ShowLoadingPanel();
    // The message goes at once when loading starts; no frame is run for a fade.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_TRUE(message->IsLoadingActive());

    SystemMessage::ShowMessage("Dropped", 1.0f);
    // A message sent during loading is dropped, not queued: even the text stays as it was.
    EXPECT_EQ(text->GetText(), "Before");
    EXPECT_FALSE(panel->activeSelf());

    SystemMessage::ChangeLoadingMessage("Restoring purchases");
    EXPECT_EQ(status->GetText(), "Restoring purchases");

    world.time().timeScale = 1.0f;
    Run(0.5f);
    // 25 frames turn the icon by -25 degrees, one degree a frame, and Euler angles read back as
    // 335 instead of a negative value.
    EXPECT_NEAR(icon->transform().localEulerAngles().z, 360.0f - 25.0f, 0.05f);

    SystemMessage::HideLoadingPanel();
    EXPECT_FALSE(loadingPanel->activeSelf());
    // Hiding the loading panel lifts the block, so the next message shows right away.
    SystemMessage::ShowMessage("After", 1.0f);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace ui_tests
