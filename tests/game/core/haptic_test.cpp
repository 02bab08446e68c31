// The haptic facade with the recording null back-end, and the Android
// back-end against a recording Java bridge that stands for the device.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/core/android_haptic_wrapper.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "common/recording_java_bridge.h"

namespace {

using Kestova::AndroidHapticWrapper;
using Kestova::Haptic;
using Kestova::HapticEvent;
using Kestova::HapticPattern;
using Kestova::NullHapticWrapper;
using testing_support::RecordingJavaBridge;

// The facade started as the init module starts it, over a fresh save store,
// with the null back-end so every request that gets through is visible.
class HapticFacade : public ::testing::Test {
protected:
    engine::SaveStore store;
    // Not owned: it points at the wrapper handed to the facade and stays null until the factory
    // has run.
    NullHapticWrapper* backEnd = nullptr;

    void SetUp() override {
        engine::SaveStore::SetMain(&store);
        // The facade is static, so whatever an earlier test left in it is reset before this test's
        // factory goes in.
        Haptic::ResetForTests();
        Haptic::SetWrapperFactory([this] {
            auto wrapper = std::make_unique<NullHapticWrapper>();
            // Taken before the move, after which the unique pointer would give null.
            backEnd = wrapper.get();
            return std::unique_ptr<Kestova::BaseHapticWrapper>(std::move(wrapper));
        });
    }
    void TearDown() override {
        Haptic::ResetForTests();
        // The store is a member of this fixture, so the static pointer to it must not outlive the
        // test.
        engine::SaveStore::SetMain(nullptr);
    }
};

TEST_F(HapticFacade, init_reads_the_saved_setting_starts_the_back_end_and_registers_the_light_pattern) {
    // Written before Init, like a value from an earlier session. The setting is on by default, so
    // only a saved false can show that it was read.
    store.GetSaveObject<Kestova::HapticSave>("haptic")->IsActive = false;
    Haptic::Init();
    EXPECT_FALSE(Haptic::IsActive());
    EXPECT_TRUE(Haptic::IsInitialized());
    ASSERT_NE(backEnd, nullptr);
    // The back-end is started and the pattern registered although the setting is off, so turning
    // it on later needs no second Init.
    EXPECT_EQ(backEnd->initCount, 1);
    EXPECT_EQ(backEnd->registered, std::vector<std::string>{"light"});
}

TEST_F(HapticFacade, with_the_setting_off_no_request_reaches_the_back_end) {
    Haptic::Init();
    Haptic::SetIsActive(false);
    // The setting has to stop all three forms of request: a preset, a pattern and an id. Init
    // registered "light", so its silence is due to the setting and not to an unknown id.
    Haptic::Play(Haptic::HAPTIC_HARD);
    Haptic::Play(Haptic::PATTERN_LIGHT);
    Haptic::Play(std::string("light"));
    EXPECT_TRUE(backEnd->requests.empty());
}

TEST_F(HapticFacade, turning_it_on_again_is_saved_at_once_and_announced) {
    Haptic::Init();
    Haptic::SetIsActive(false);
    std::vector<bool> announced;
    // Subscribed after the first change, so that only the second one is recorded.
    Haptic::StateChanged.Subscribe([&](bool value) { announced.push_back(value); });
    store.Save();  // clears the flag the first change raised
    ASSERT_FALSE(store.saveRequired());

    Haptic::SetIsActive(true);
    // Asked from the store by its key, to see the saved object and not the facade's own answer.
    EXPECT_TRUE(store.GetSaveObject<Kestova::HapticSave>("haptic")->IsActive);
    EXPECT_TRUE(store.saveRequired());
    EXPECT_EQ(announced, std::vector<bool>{true});

    // Requests get through again at once, without another Init.
    Haptic::Play(Haptic::HAPTIC_MEDIUM);
    ASSERT_EQ(backEnd->requests.size(), 1u);
    EXPECT_FLOAT_EQ(backEnd->requests[0].duration, 0.08f);
    EXPECT_FLOAT_EQ(backEnd->requests[0].intensity, 0.4f);
}

TEST_F(HapticFacade, a_zero_duration_sends_nothing) {
    Haptic::Init();
    // Full intensity, so only the zero duration can hold the request back.
    Haptic::Play(0.0f, 1.0f);
    EXPECT_TRUE(backEnd->requests.empty());
}

TEST_F(HapticFacade, the_state_change_is_logged_only_with_verbose_logging) {
    Haptic::Init();
    {
        // Kept in a block of its own, so that this capture ends before the next one starts.
        engine::LogCapture log;
        Haptic::SetIsActive(false);
        EXPECT_EQ(log.Count(engine::LogLevel::Info), 0u);
    }
    Haptic::EnableVerboseLogging();
    engine::LogCapture log;
    // The setting is already off from the block above, yet this call is logged too: the message
    // follows each call, not each real change.
    Haptic::SetIsActive(false);
    Haptic::SetIsActive(true);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"[Haptic]: Haptic state changed: Disabled",
                                        "[Haptic]: Haptic state changed: Active"}));
}

TEST_F(HapticFacade, without_a_back_end_init_warns_and_every_play_does_nothing) {
    // Replaces the factory from SetUp; the null result stands for a platform without haptics. The
    // backEnd pointer stays null in this test.
    Haptic::SetWrapperFactory([] { return std::unique_ptr<Kestova::BaseHapticWrapper>(); });
    engine::LogCapture log;
    Haptic::Init();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[Haptic]: Unsupported platform"));
    EXPECT_FALSE(Haptic::IsInitialized());
    Haptic::Play(Haptic::HAPTIC_LIGHT);
    Haptic::Play(Haptic::PATTERN_LIGHT);
    // The one line is the warning from Init, so neither request logged anything.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(HapticFacade, the_init_module_turns_on_verbose_logging_before_init) {
    Kestova::HapticInitModule module;
    // Set before CreateComponent, because that call is what starts the facade.
    module.verboseLogging = true;
    module.CreateComponent();
    EXPECT_TRUE(Haptic::IsVerboseLogging());
    EXPECT_TRUE(Haptic::IsInitialized());
    EXPECT_EQ(module.ModuleName(), "Haptic");
}

// ---- Android ---------------------------------------------------------------------

// A device on the given API level, the wrapper already initialised.
class AndroidHaptics : public ::testing::Test {
protected:
    // Declared before the wrapper, which is constructed over it, so that it exists first and is
    // destroyed last.
    RecordingJavaBridge java;
    AndroidHapticWrapper wrapper{java};

    // The wrapper learns the API level in Init, so setting sdkInt alone would not reach it. A test
    // may call this again to move to another level.
    void Start(std::int32_t sdk) {
        java.sdkInt = sdk;
        wrapper.Init();
        // Drops the calls made by Init, so that a test sees only those of its own request.
        java.calls.clear();
    }
};

TEST_F(AndroidHaptics, init_takes_the_vibrator_from_the_activity_and_reads_the_api_level) {
    wrapper.Init();
    // The order counts: the activity must be there before the vibrator can be asked of it. The $
    // is Java's way to name a nested class.
    EXPECT_EQ(java.calls, (std::vector<std::string>{
                              "FindClass org.kestova.engine.GameActivity",
                              "GetStaticField org.kestova.engine.GameActivity.currentActivity",
                              "Call activity.getSystemService(String \"vibrator\")",
                              "FindClass android.os.Build$VERSION",
                              "GetStaticField android.os.Build$VERSION.SDK_INT",
                          }));
    EXPECT_TRUE(wrapper.HasVibrationService());
    // The bridge reports level 30 unless a test sets another one.
    EXPECT_EQ(wrapper.SdkVersion(), 30);
}

// The calls are the full list expected after Init, in order, so one call too many fails the case
// as well.
struct OneShotCase {
    std::int32_t sdk;
    float duration, intensity;
    std::vector<std::string> calls;
};

class AndroidOneShot : public AndroidHaptics, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(AndroidOneShot, a_single_buzz_becomes_the_calls_of_its_api_level) {
    Start(GetParam().sdk);
    wrapper.Play(GetParam().duration, GetParam().intensity);
    EXPECT_EQ(java.calls, GetParam().calls);
}

// Durations turn from seconds into milliseconds, 0.12 into 120. Intensities outside 0..1 are held
// to the range, so 7.0 gives 255 and -2.0 gives 1. The levels lie on both sides of 26; on 25 the
// intensity is dropped, since the old call takes a length alone.
INSTANTIATE_TEST_SUITE_P(
    Levels, AndroidOneShot,
    ::testing::Values(
        // The hard preset on API 30: 120 ms at amplitude 153.
        OneShotCase{30, 0.12f, 0.6f,
                    {"FindClass android.os.VibrationEffect",
                     "CallStatic android.os.VibrationEffect.createOneShot(long 120, int 153)",
                     "Call vibrator.vibrate(Object effect)"}},
        // Intensity 0 still buzzes (amplitude 1); a negative one too.
        OneShotCase{26, 0.05f, 0.0f,
                    {"FindClass android.os.VibrationEffect",
                     "CallStatic android.os.VibrationEffect.createOneShot(long 50, int 1)",
                     "Call vibrator.vibrate(Object effect)"}},
        OneShotCase{26, 0.08f, -2.0f,
                    {"FindClass android.os.VibrationEffect",
                     "CallStatic android.os.VibrationEffect.createOneShot(long 80, int 1)",
                     "Call vibrator.vibrate(Object effect)"}},
        OneShotCase{31, 0.3f, 7.0f,
                    {"FindClass android.os.VibrationEffect",
                     "CallStatic android.os.VibrationEffect.createOneShot(long 300, int 255)",
                     "Call vibrator.vibrate(Object effect)"}},
        // Before API 26 there is no VibrationEffect: the legacy vibrate(long).
        OneShotCase{25, 0.12f, 0.6f, {"Call vibrator.vibrate(long 120)"}}),
    [](const auto& info) { return "api" + std::to_string(info.param.sdk) + "_case" + std::to_string(info.index); });

TEST(AndroidHapticAmplitude, follows_the_intensity_in_254_steps) {
    for (auto [intensity, amplitude] : std::vector<std::pair<float, int>>{
             {-0.5f, 1}, {0.0f, 1}, {0.4f, 102}, {0.6f, 153}, {1.0f, 255}, {3.0f, 255}})
        EXPECT_EQ(AndroidHapticWrapper::Amplitude(intensity), amplitude) << intensity;
}

TEST(AndroidHapticPattern, a_late_event_gets_a_pause_and_an_overlapping_one_plays_back_to_back) {
    HapticPattern pattern{"knock", {HapticEvent{1.0f, 0.0f, 0.0f, 0.3f},   // 0 .. 0.3
                                    HapticEvent{0.6f, 0.0f, 0.5f, 0.1f},   // 0.2 s after the first ends
                                    HapticEvent{0.0f, 0.0f, 0.55f, 0.2f}}};  // starts before the second ends
    // The first event gives 300 ms. The second starts at 0.5 s, 0.2 s after that end, so a pause
    // of 200 goes before its 100. The third would start at 0.55 s, before the second ends at 0.6
    // s, so it follows without a pause and keeps its full 200.
    AndroidHapticWrapper::AndroidHapticPattern converted = AndroidHapticWrapper::Convert(pattern);
    EXPECT_EQ(converted.Pattern, (std::vector<std::int64_t>{300, 200, 100, 200}));
    // Runs in step with the lengths, one amplitude for each. The pause has 0, while the event of
    // intensity 0 gets 1 and so stays a buzz.
    EXPECT_EQ(converted.Amplitudes, (std::vector<std::int32_t>{255, 0, 153, 1}));

    // A single event that starts at once gives one entry in each array, with no pause at either
    // end.
    converted = AndroidHapticWrapper::Convert(Haptic::PATTERN_LIGHT);
    EXPECT_EQ(converted.Pattern, std::vector<std::int64_t>{300});
    EXPECT_EQ(converted.Amplitudes, std::vector<std::int32_t>{255});
}

TEST_F(AndroidHaptics, a_pattern_plays_as_a_waveform_without_repeat_and_as_legacy_arrays_before_26) {
    HapticPattern pattern{"double", {HapticEvent{1.0f, 0.0f, 0.0f, 0.1f}, HapticEvent{0.4f, 0.0f, 0.3f, 0.1f}}};
    // The first event ends at 0.1 s and the second starts at 0.3 s, hence the pause of 200 between
    // them. The intensity of 0.4 becomes 102, and the -1 stands for no repeat.
    Start(30);
    wrapper.RegisterPattern(pattern);
    wrapper.Play(std::string("double"));
    EXPECT_EQ(java.calls, (std::vector<std::string>{
                              "FindClass android.os.VibrationEffect",
                              "CallStatic android.os.VibrationEffect.createWaveform(long[] {100, 200, 100}, "
                              "int[] {255, 0, 102}, int -1)",
                              "Call vibrator.vibrate(Object effect)"}));

    // The same wrapper is initialised again, so that it picks up the older level.
    Start(24);
    wrapper.RegisterPattern(pattern);
    wrapper.Play(std::string("double"));
    EXPECT_EQ(java.calls, (std::vector<std::string>{"Call vibrator.vibrate(long[] {100, 200, 100}, int -1)"}));
}

TEST_F(AndroidHaptics, a_second_pattern_with_a_known_id_is_ignored) {
    Start(30);
    wrapper.RegisterPattern({"tap", {HapticEvent{1.0f, 0.0f, 0.0f, 0.1f}}});
    wrapper.RegisterPattern({"tap", {HapticEvent{1.0f, 0.0f, 0.0f, 0.9f}}});
    ASSERT_EQ(wrapper.RegisteredPatterns().size(), 1u);
    // The size alone would not tell which pattern stayed; 100 instead of 900 shows it was the
    // first. The registry holds lengths in milliseconds, so a pattern is converted when it is
    // registered, not when it is played.
    EXPECT_EQ(wrapper.RegisteredPatterns().begin()->second.Pattern, std::vector<std::int64_t>{100});
}

TEST_F(AndroidHaptics, an_unregistered_pattern_does_nothing_and_logs_nothing) {
    // Started properly, so that the silence comes from the unknown id and not from a missing
    // vibrator.
    Start(30);
    engine::LogCapture log;
    wrapper.Play(std::string("never registered"));
    EXPECT_TRUE(java.calls.empty());
    EXPECT_TRUE(log.Lines().empty());
}

struct FailureCase {
    // Names the bridge call that is to fail. It also serves as the test's name, so it may hold
    // only letters, digits and underscores.
    std::string failOn;
    std::string message;  // the operation's line, after "[Haptic]: "
};

// AndroidHaptics is already a test class, so the parameter comes through the interface alone.
class AndroidFailures : public AndroidHaptics, public ::testing::WithParamInterface<FailureCase> {};

// Each failing call is logged through Try as the operation's message and then
// the error; nothing escapes and the game goes on.
TEST_P(AndroidFailures, a_failing_bridge_call_is_logged_and_goes_no_further) {
    wrapper.Init();
    wrapper.RegisterPattern({"buzz", {HapticEvent{1.0f, 0.0f, 0.0f, 0.1f}}});
    // Set after Init and the registration, so that only calls made by the request itself can fail.
    java.failOn = GetParam().failOn;
    engine::LogCapture log;
    // The expected message picks the request: one that speaks of a pattern plays the registered
    // id, any other the single buzz.
    if (GetParam().message.find("pattern") != std::string::npos)
        wrapper.Play(std::string("buzz"));
    else
        wrapper.Play(0.1f, 1.0f);
    std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[Haptic]: " + GetParam().message);
    // Looks only for the name of the failed call, as the rest of the error's wording is the
    // bridge's own.
    EXPECT_NE(errors[1].find(GetParam().failOn), std::string::npos) << errors[1];
}

// Run on the bridge's default level of 30, where a request first makes an effect and then plays
// it. "createOneShot" and "createWaveform" fail at the first step, "vibrate" at the second, when
// the effect already exists.
INSTANTIATE_TEST_SUITE_P(Calls, AndroidFailures,
                         ::testing::Values(FailureCase{"createOneShot", "Failed to play haptic!"},
                                           FailureCase{"vibrate", "Failed to play haptic!"},
                                           FailureCase{"createWaveform", "Failed to play pattern with ID: buzz!"}),
                         [](const auto& info) { return info.param.failOn; });

TEST_F(AndroidHaptics, without_a_vibrator_init_fails_logged_and_every_request_does_nothing) {
    // Set before Init, which is where the vibrator is fetched.
    java.noVibrator = true;
    engine::LogCapture log;
    wrapper.Init();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Haptic]: Failed to Initialize haptic module!"));
    EXPECT_FALSE(wrapper.HasVibrationService());
    // Init made calls before it failed; they are dropped so that the empty list below speaks for
    // the requests alone.
    java.calls.clear();
    // Registering must stay off the bridge too, just like both forms of Play after it.
    wrapper.RegisterPattern(Haptic::PATTERN_LIGHT);
    wrapper.Play(0.1f, 1.0f);
    wrapper.Play(std::string("light"));
    EXPECT_TRUE(java.calls.empty());
}

TEST_F(AndroidHaptics, a_missing_activity_class_fails_init_logged) {
    // With this class missing, Init cannot get to the activity, and without the activity there is
    // no vibrator to ask for.
    java.failOn = AndroidHapticWrapper::PLAYER_CLASS;
    engine::LogCapture log;
    wrapper.Init();
    std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // The operation's message and the error behind it, one line each.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[Haptic]: Failed to Initialize haptic module!");
    EXPECT_NE(errors[1].find("ClassNotFoundException"), std::string::npos);
    EXPECT_FALSE(wrapper.HasVibrationService());
}

// The facade picks the Android back-end by itself when the host has a Java bridge.
TEST_F(HapticFacade, a_host_with_a_java_bridge_gets_the_android_back_end) {
    RecordingJavaBridge java;
    engine::JavaBridge::SetCurrent(&java);
    // Takes out the recording factory from SetUp, which leaves the choice of back-end to the
    // facade. The bridge has to be current by now, because Init makes that choice.
    Haptic::SetWrapperFactory(nullptr);
    Haptic::Init();
    Haptic::Play(Haptic::HAPTIC_LIGHT);
    // The bridge is local to this test while the pointer is static. It is cleared before the
    // checks, since a failed ASSERT returns at once and would skip a later line.
    engine::JavaBridge::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<AndroidHapticWrapper*>(Haptic::Wrapper()), nullptr);
    // Stops the test here if nothing was called, because back() on an empty vector is undefined.
    ASSERT_FALSE(java.calls.empty());
    // The last call shows that the request went all the way to the device's vibrator and did not
    // end with the effect being made.
    EXPECT_EQ(java.calls.back(), "Call vibrator.vibrate(Object effect)");
}

}  // namespace
