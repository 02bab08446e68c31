// The settings panel: the authored page on the main canvas (its toggles,
// links, closing gestures and layout), and the panel fitting and the
// universal sound toggle on small objects built for the case.
#include <gtest/gtest.h>

#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/back_button.h"
#include "engine/render/texture.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "game/ui/settings_buttons.h"
#include "game/ui/ui_settings.h"
#include "pages_fixture.h"

namespace pages_tests {
namespace {

using engine::AudioController;
using engine::AudioType;
using Kestova::Haptic;
using Kestova::UIController;
using Kestova::UISettings;

// The authored main canvas with the null audio device open (so the button
// sound can be seen starting) and the haptic facade on the null back-end.
class SettingsPage : public PagesFixture {
protected:
    // The base runs first because it installs the main save store, which the vibration test later
    // reads the haptic setting back from. The wrapper factory is set before Haptic::Init so that
    // initialisation finds the null back-end.
    void SetUp() override {
        PagesFixture::SetUp();
        engine::audio::OpenDevice(true);
        Haptic::SetWrapperFactory([] { return std::make_unique<Kestova::NullHapticWrapper>(); });
        Haptic::Init();
    }
    // The base destroys the canvas first, while the audio device and the haptic facade are still
    // up. The ads manager is reset because some tests hand it settings, which must not carry over
    // into the next test.
    void TearDown() override {
        PagesFixture::TearDown();
        engine::audio::CloseDevice();
        AudioController::Shutdown();
        Haptic::ResetForTests();
        engine::AdsManager::ResetForTests();
    }
    // Half a second outlasts the slide, which the show test finds finished after 0.36 s. A failed
    // assert here leaves just this helper; the calling test goes on.
    void Open() {
        UIController::ShowPage<UISettings>();
        Run(0.5f);
        ASSERT_TRUE(UIController::IsDisplayed<UISettings>());
    }
    // Counts the voices playing at this moment, not the sounds started so far, so the tests read
    // it straight after the press, before running more frames.
    int SoundsPlaying() { return engine::audio::Device()->mixer().playingVoices(); }
    // Takes a raw screen point and, unlike Tap, does not refresh the layout, so frames must have
    // run since the page was shown.
    void TapAt(glm::vec2 p) {
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Down, p});
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Up, p});
    }
    // Null stands for a missing row as well as for a row without the component, so callers assert
    // the result before using it. Needs Start() first, since the lookup begins at the copied
    // canvas.
    template <class T>
    T* Row(const std::string& name) {
        engine::SceneObject* object = Find("UISettings/Panel/Content/" + name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Judges by the picture on display, not by the toggle's isActive, so a toggle that changed
    // state without redrawing is caught. One with no image reads as off.
    static bool ShowsOn(const Kestova::SettingsToggleBase& toggle) {
        return toggle.imageRef && toggle.imageRef->sprite == toggle.activeSprite;
    }
};

TEST_F(SettingsPage, a_press_on_the_dimmed_background_closes_silently_the_close_button_with_the_sound) {
    Start();
    Open();
    TapAt({540.0f, 60.0f});  // above the panel
    // Zero here also gives the second half its baseline: the one voice counted after the close
    // button is that button's own.
    EXPECT_EQ(SoundsPlaying(), 0);
    Run(0.5f);
    EXPECT_FALSE(UIController::IsDisplayed<UISettings>());

    Open();
    Tap("UISettings/Panel/CloseButton");
    EXPECT_EQ(SoundsPlaying(), 1);
    Run(0.5f);
    EXPECT_FALSE(UIController::IsDisplayed<UISettings>());
}

TEST_F(SettingsPage, the_back_button_closes_the_panel_and_leaves_the_menu_under_it_alone) {
    Start();
    // No frames are run for the menu itself; the half second in Open() serves both pages.
    UIController::ShowPage<Kestova::UIMainMenu>();
    Open();
    engine::BackButton::Press();
    EXPECT_EQ(SoundsPlaying(), 0);
    Run(0.5f);
    EXPECT_FALSE(UIController::IsDisplayed<UISettings>());
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
}

TEST_F(SettingsPage, a_show_slides_the_panel_up_and_dims_the_background_to_three_tenths) {
    Start();
    UISettings* page = UIController::GetPage<UISettings>();
    ASSERT_NE(page, nullptr);
    UIController::ShowPage<UISettings>();
    // One short frame starts the slide but barely moves it, so the panel must still be far below
    // its resting place.
    world.Tick(0.01f);
    EXPECT_LT(page->panelRectTransform->anchoredPosition().y, -1500.0f) << "starts below the screen";
    Run(0.35f);
    // Exact equality is meant: the slide has to land on its end value, not merely come near it.
    // The same holds for the hidden position below.
    EXPECT_EQ(page->panelRectTransform->anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(page->backgroundImage->color.a, 0.3f);
    UIController::HidePage<UISettings>();
    Run(0.35f);
    EXPECT_EQ(page->panelRectTransform->anchoredPosition(), glm::vec2(0.0f, UISettings::kHiddenPanelY));
    EXPECT_FLOAT_EQ(page->backgroundImage->color.a, 0.0f);
}

TEST_F(SettingsPage, the_vibration_toggle_switches_the_saved_setting_and_follows_changes_made_elsewhere) {
    Start();
    Open();
    auto* toggle = Row<Kestova::SettingsHapticToggleButton>("VibrationToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(ShowsOn(*toggle));
    Tap("UISettings/Panel/Content/VibrationToggle");
    EXPECT_FALSE(Haptic::IsActive());
    // Read through the store rather than the facade, to show that the change reached the saved
    // object. The next check shows that no write is left pending.
    EXPECT_FALSE(store.GetSaveObject<Kestova::HapticSave>("haptic")->IsActive);
    EXPECT_FALSE(store.saveRequired()) << "a setting is written at once";
    EXPECT_FALSE(ShowsOn(*toggle));
    EXPECT_EQ(SoundsPlaying(), 1);

    // No frame runs between this change and the check, so the toggle has to follow the change at
    // once rather than poll for it on a later update.
    Haptic::SetIsActive(true);  // not through the panel
    EXPECT_TRUE(ShowsOn(*toggle));
}

TEST_F(SettingsPage, music_and_sound_toggles_set_their_own_volume_and_ignore_the_other_kind) {
    Start();
    Open();
    auto* music = Row<Kestova::SettingsSoundToggleButton>("MusicToggle");
    auto* sound = Row<Kestova::SettingsSoundToggleButton>("SoundToggle");
    ASSERT_TRUE(music && sound);
    Tap("UISettings/Panel/Content/MusicToggle");
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1.0f);
    EXPECT_FALSE(ShowsOn(*music));
    EXPECT_TRUE(ShowsOn(*sound));

    // A stale picture shows whether a change of the other kind is looked at.
    music->isActive = true;
    // Music is at volume 0 while isActive was just forced to true. Had the music toggle re-read
    // its state on this change, it would have fallen back to false.
    AudioController::SetVolume(AudioType::Sound, 0.0f);
    EXPECT_TRUE(music->isActive) << "the music toggle ignores the sound volume";
    EXPECT_FALSE(ShowsOn(*sound));
    // Half volume counts as on, so the flag stays true. The drop to 0 after it proves that the
    // toggle does listen to its own kind.
    AudioController::SetVolume(AudioType::Music, 0.5f);
    EXPECT_TRUE(music->isActive);
    AudioController::SetVolume(AudioType::Music, 0.0f);
    EXPECT_FALSE(music->isActive);
    EXPECT_FALSE(ShowsOn(*music));
}

TEST_F(SettingsPage, without_monetization_settings_the_privacy_and_terms_rows_hide_and_take_no_room) {
    Start();
    Open();
    EXPECT_FALSE(Find("UISettings/Panel/Content/PrivacyButton")->activeSelf());
    EXPECT_FALSE(Find("UISettings/Panel/Content/TermsButton")->activeSelf());
    // The content's size delta is negative: the part of the panel's height that the rows do not
    // get. Its absolute value is therefore the fixed share added to the rows, 150 for each visible
    // one.
    const float column = std::abs(Rect("UISettings/Panel/Content").sizeDelta().y);
    // Music, sound, vibration and the contact link.
    EXPECT_FLOAT_EQ(Rect("UISettings/Panel").sizeDelta().y, column + 4 * 150.0f);
    EXPECT_FLOAT_EQ(Rect("UISettings/Panel/Content/ContactButton").anchoredPosition().y, -3 * 150.0f)
        << "the contact link moves up under vibration";
}

TEST_F(SettingsPage, the_privacy_and_terms_rows_open_the_links_of_active_monetization_settings) {
    engine::MonetizationSettings settings;
    settings.privacyLink = "https://kestova.example/privacy";
    settings.termsOfUseLink = "https://kestova.example/terms";
    // Has to come before Start(): the rows settle whether they show while the canvas starts, as
    // the next test sees without ever opening the page.
    engine::AdsManager::Init(&settings);
    Start();
    Open();
    auto* privacy = Row<Kestova::SettingsPrivacyButton>("PrivacyButton");
    auto* terms = Row<Kestova::SettingsTermsButton>("TermsButton");
    ASSERT_TRUE(privacy && terms);
    EXPECT_TRUE(privacy->object().activeSelf());
    EXPECT_EQ(privacy->url, settings.privacyLink);
    EXPECT_EQ(terms->url, settings.termsOfUseLink);
    // All six rows show now, so the rows take 900 where the test without settings has 600.
    EXPECT_FLOAT_EQ(Rect("UISettings/Panel").sizeDelta().y,
                    std::abs(Rect("UISettings/Panel/Content").sizeDelta().y) + 6 * 150.0f);

    // Opened after the page is up, so that the captured lines come from the tap. The opening of
    // the link is observed through its log line.
    engine::LogCapture log;
    Tap("UISettings/Panel/Content/PrivacyButton");
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info, "OpenURL https://kestova.example/privacy"));
    EXPECT_EQ(SoundsPlaying(), 1);
}

TEST_F(SettingsPage, inactive_settings_or_an_empty_link_hide_the_row_and_an_empty_link_does_nothing) {
    engine::MonetizationSettings settings;
    settings.isModuleActive = false;
    settings.privacyLink = "https://kestova.example/privacy";
    engine::AdsManager::Init(&settings);
    Start();
    auto* privacy = Row<Kestova::SettingsPrivacyButton>("PrivacyButton");
    auto* terms = Row<Kestova::SettingsTermsButton>("TermsButton");
    ASSERT_TRUE(privacy && terms);
    EXPECT_FALSE(privacy->object().activeSelf()) << "settings not active";
    EXPECT_FALSE(terms->object().activeSelf()) << "no link";
    engine::LogCapture log;
    // Called directly because a hidden row cannot be tapped. The click must leave no log line at
    // all, not even the refusal warning that the contact link gives in the next test.
    privacy->OnClick();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SoundsPlaying(), 0);
}

TEST_F(SettingsPage, an_authored_link_opens_only_as_http_https_or_mailto) {
    Start();
    auto* link = Row<Kestova::SettingsLinkButton>("ContactButton");
    ASSERT_NE(link, nullptr);
    // rfind with start position 0 can match at the very beginning alone, so this is a "starts
    // with" check.
    EXPECT_EQ(link->url.rfind("mailto:", 0), 0u);
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a\nb"}) {
        // A fresh capture on every pass makes each address raise its own warning; one shared
        // capture would let the first warning satisfy the later checks.
        engine::LogCapture log;
        link->url = bad;
        link->OnClick();
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Warning, "OpenURL: refused")) << bad;
    }
}

// Builds on the layout fixture, not on SettingsPage, so there is no audio device or haptic
// back-end here, and the ads manager is not reset by TearDown.
class SettingsLayout : public PageLayoutFixture {};

TEST_P(SettingsLayout, the_open_panel_lies_on_screen_with_its_texts_inside_their_rows) {
    engine::MonetizationSettings settings;
    // With both links set all six rows show, which makes the panel as tall as it gets in these
    // tests.
    settings.privacyLink = "https://kestova.example/privacy";
    settings.termsOfUseLink = "https://kestova.example/terms";
    engine::AdsManager::Init(&settings);
    // SetUp has already chosen 1080 by 1920, so the case's size is set over it, and before Start()
    // lays the canvas out.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Start();
    UIController::ShowPage<UISettings>();
    Run(0.5f);
    UIController::ShowPage<Kestova::UIMainMenu>();  // under it, as when opened from the menu
    // The on-screen check covers every vertex drawn, the menu's included, and the menu's skins
    // button waits off screen before sliding in. The menu must come to rest first.
    Run(1.0f);
    ExpectDrawnOnScreen("settings");
    ExpectTextsFit(*Find("UISettings"));
    // Done here because this fixture's TearDown does not do it, and while the local settings
    // object still exists.
    engine::AdsManager::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(Devices, SettingsLayout,
                         ::testing::Values(DeviceCase{"9:16 phone", 1080, 1920}, DeviceCase{"small phone", 720, 1280},
                                           DeviceCase{"3:4 tablet", 1536, 2048}),
                         [](const auto& info) {
                             // Named by size, for example "1080x1920", since the device labels
                             // hold spaces and colons, which GoogleTest does not accept in test
                             // names.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- rows built for the case ---------------------------------------------------

// A content column with rows of given heights under a panel, and a settings
// page pointing at them.
class PanelFitting : public ::testing::Test {
protected:
    engine::World world;

    PanelFitting() { world.MakeCurrent(); }
    // The height may be negative: it is a size delta, and the content column uses -40 to mean 40
    // less than its panel.
    engine::RectTransform& Rect(engine::SceneObject& object, float height) {
        auto& rect = object.UseTransform<engine::RectTransform>();
        rect.SetSizeDelta({700.0f, height});
        return rect;
    }
    engine::SceneObject* Row(engine::RectTransform& parent, float height, bool active = true) {
        engine::SceneObject* row = world.CreateObject("Row", &parent);
        Rect(*row, height);
        row->SetActive(active);
        return row;
    }
};

TEST_F(PanelFitting, two_visible_rows_of_120_and_a_hidden_one_in_a_column_of_height_minus_40_make_280) {
    engine::SceneObject* panelObject = world.CreateObject("Panel");
    engine::RectTransform& panel = Rect(*panelObject, 900.0f);
    engine::SceneObject* contentObject = world.CreateObject("Content", &panel);
    engine::RectTransform& content = Rect(*contentObject, -40.0f);
    Row(content, 120.0f);
    Row(content, 120.0f, false);
    Row(content, 120.0f);
    auto* page = world.CreateObject("Page")->AddComponent<UISettings>();
    page->panelRectTransform = &panel;
    page->contentRectTransform = &content;
    // 120 + 120 for the visible rows plus 40 for the column's margin makes 280. The hidden row
    // adds nothing, and the panel's starting height of 900 plays no part.
    page->RecalculatePanelSize();
    EXPECT_FLOAT_EQ(panel.sizeDelta().y, 280.0f);
    EXPECT_FLOAT_EQ(panel.sizeDelta().x, 700.0f) << "the width stays";

    // A group row counts by its own children: hidden with none active, its height once one is.
    engine::SceneObject* group = Row(content, 100.0f);
    group->AddComponent<Kestova::SettingsElementsGroup>();
    engine::SceneObject* member = Row(group->UseTransform<engine::RectTransform>(), 50.0f, false);
    page->RecalculatePanelSize();
    EXPECT_FLOAT_EQ(panel.sizeDelta().y, 280.0f);
    member->SetActive(true);
    page->RecalculatePanelSize();
    // 280 + 100: the group adds its own height, not the 50 of the member that made it count.
    EXPECT_FLOAT_EQ(panel.sizeDelta().y, 380.0f);
}

// A universal sound toggle made in code: a button with the toggle picture, the
// fields set before it wakes up.
class UniversalToggle : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;
    // Never loaded: the tests compare their addresses to tell which picture shows.
    engine::Texture on, off;
    Kestova::SettingsSoundToggleButton* toggle = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        engine::SceneObject* object = world.CreateObject("Toggle");
        // Inactive before the components go on, so the toggle wakes when a test activates it, with
        // its fields filled in and the volumes already chosen by that test.
        object->SetActive(false);
        object->UseTransform<engine::RectTransform>();
        object->AddComponent<engine::Button>();
        auto* image = world.CreateObject("Picture", &object->transform())->AddComponent<engine::Image>();
        toggle = object->AddComponent<Kestova::SettingsSoundToggleButton>();
        toggle->universal = true;
        toggle->imageRef = image;
        toggle->activeSprite = &on;
        toggle->disableSprite = &off;
    }
    void TearDown() override {
        // The event is shared by all toggles and outlives this world, so listeners left on it
        // would carry over into the next test.
        AudioController::OnVolumeChanged.Clear();
        engine::SaveStore::SetMain(nullptr);
    }
    bool ShowsOn() const { return toggle->imageRef->sprite == &on; }
};

TEST_F(UniversalToggle, with_music_on_and_sound_off_it_shows_off_and_a_click_turns_both_on) {
    AudioController::SetVolume(AudioType::Music, 1.0f);
    AudioController::SetVolume(AudioType::Sound, 0.0f);
    toggle->object().SetActive(true);
    // Waking up fills the list for a universal toggle; SetUp leaves it alone.
    EXPECT_EQ(toggle->availableAudioTypes, (std::vector<AudioType>{AudioType::Music, AudioType::Sound}));
    EXPECT_FALSE(toggle->isActive);
    EXPECT_FALSE(ShowsOn());

    // From off, a click sets both kinds to 1, music included though it was there already; from on,
    // the next click sets both to 0. Invoking the event directly needs no canvas or pointer.
    toggle->Button()->onClick.Invoke();
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1.0f);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1.0f);
    EXPECT_TRUE(ShowsOn());

    toggle->Button()->onClick.Invoke();
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
    EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 0.0f);
    EXPECT_FALSE(ShowsOn());
    // Either kind coming back on elsewhere is looked at; only both on shows on.
    AudioController::SetVolume(AudioType::Sound, 1.0f);
    EXPECT_FALSE(ShowsOn());
    AudioController::SetVolume(AudioType::Music, 1.0f);
    EXPECT_TRUE(ShowsOn());
}

TEST_F(UniversalToggle, with_no_audio_types_counts_as_on) {
    toggle->object().SetActive(true);
    // Cleared after activation, because waking up fills the list. With no type left to be off,
    // State() is true even with the music at 0.
    toggle->availableAudioTypes.clear();
    AudioController::SetVolume(AudioType::Music, 0.0f);
    EXPECT_TRUE(toggle->State());
}

}  // namespace
}  // namespace pages_tests
