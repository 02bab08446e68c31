// The advertising service with the dummy provider, the dummy ad screen's own
// buttons, and the consent step of the loading sequence.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ad_dummy_handler.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/ump_loading_task.h"

namespace {

using engine::AdProvider;
using engine::AdsManager;
using engine::LoadingTask;

// Tests fill in settings first and then start a handler or the service with them. The destructor
// resets the static service so that its state does not carry over into the next test; its body
// runs while world and settings, to which Init was given a pointer, still exist.
class DummyAds : public ::testing::Test {
protected:
    engine::World world;
    engine::MonetizationSettings settings;

    DummyAds() { world.MakeCurrent(); }
    ~DummyAds() override { AdsManager::ResetForTests(); }

    // Call it after the ad types are set, since Link hands the settings over before the provider
    // starts. The result is checked straight after the call, so the callback has to run inside
    // InitProviderAsync; it refers to a local that is gone once this returns.
    engine::AdDummyHandler Started(bool verbose = false) {
        settings.verboseLogging = verbose;
        engine::AdDummyHandler handler(AdProvider::Dummy);
        handler.Link(settings);
        bool result = false;
        handler.InitProviderAsync([&](bool ok) { result = ok; });
        EXPECT_TRUE(result) << "the dummy provider always starts";
        return handler;
    }
};

TEST_F(DummyAds, a_new_handler_has_retry_counters_of_one_and_nothing_loaded) {
    engine::AdDummyHandler handler(AdProvider::Dummy);
    EXPECT_EQ(handler.interstitialRetryAttempt, 1);
    EXPECT_EQ(handler.rewardedRetryAttempt, 1);
    EXPECT_EQ(handler.ProviderType(), AdProvider::Dummy);
    EXPECT_FALSE(handler.IsInterstitialLoaded());
    EXPECT_FALSE(handler.IsRewardedVideoLoaded());
}

TEST_F(DummyAds, only_the_rewarded_video_on_the_dummy_still_makes_the_screen_that_banners_go_to_too) {
    settings.adsSettings.rewardedVideoType = AdProvider::Dummy;
    engine::AdDummyHandler handler = Started();
    engine::AdDummyController* screen = handler.DummyController();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsBannerShown() || screen->IsInterstitialShown() || screen->IsRewardedVideoShown());
    // No banner type was set to the dummy: the screen exists for the rewarded video's sake, and
    // the banner and interstitial calls use it all the same.
    handler.ShowBanner();
    EXPECT_TRUE(screen->IsBannerShown());
    handler.ShowInterstitial(nullptr);
    EXPECT_TRUE(screen->IsInterstitialShown());
    handler.HideBanner();
    EXPECT_FALSE(screen->IsBannerShown());
}

TEST_F(DummyAds, no_ad_type_on_the_dummy_makes_no_screen_and_a_show_is_logged_as_the_callers_error) {
    // The settings keep their defaults, under which no ad type is on the dummy, so the start
    // succeeds without a screen.
    engine::AdDummyHandler handler = Started();
    EXPECT_EQ(handler.DummyController(), nullptr);
    engine::LogCapture log;
    handler.ShowRewardedVideo(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(DummyAds, loaded_flags_turn_on_at_the_first_request_and_stay_on_after_a_show) {
    settings.adsSettings.interstitialType = AdProvider::Dummy;
    settings.adsSettings.rewardedVideoType = AdProvider::Dummy;
    engine::AdDummyHandler handler = Started();
    EXPECT_FALSE(handler.IsRewardedVideoLoaded());
    handler.RequestRewardedVideo();
    EXPECT_TRUE(handler.IsRewardedVideoLoaded());
    EXPECT_FALSE(handler.IsInterstitialLoaded()) << "each type by its own request";
    // Showing and closing the video does not use up its loaded flag, which is still true below
    // without a second request.
    handler.ShowRewardedVideo(nullptr);
    handler.DummyController()->CloseRewardedVideo(true);
    EXPECT_TRUE(handler.IsRewardedVideoLoaded());
    handler.RequestInterstitial();
    handler.ShowInterstitial(nullptr);
    EXPECT_TRUE(handler.IsInterstitialLoaded());
}

TEST_F(DummyAds, the_screens_buttons_close_their_panels_and_report_once) {
    settings.adsSettings.interstitialType = AdProvider::Dummy;
    settings.adsSettings.rewardedVideoType = AdProvider::Dummy;
    engine::AdDummyHandler handler = Started();
    engine::AdDummyController* screen = handler.DummyController();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> reports;
    // Builds a callback that notes the ad's name and outcome. The name is captured by value
    // because this lambda's parameter is gone by the time a button calls back; reports outlives
    // both.
    auto record = [&](const char* ad) { return [&, ad](bool watched) { reports.push_back(std::string(ad) + (watched ? " watched" : " closed")); }; };

    handler.ShowInterstitial(record("interstitial"));
    EXPECT_TRUE(reports.empty()) << "nothing is reported while the panel is up";
    // Closing an interstitial counts as watched, whereas the video's close button reports false
    // and its reward button true.
    screen->interstitialCloseButton->onClick.Invoke();
    EXPECT_FALSE(screen->IsInterstitialShown());

    handler.ShowRewardedVideo(record("video"));
    screen->rewardedVideoCloseButton->onClick.Invoke();
    EXPECT_FALSE(screen->IsRewardedVideoShown());
    handler.ShowRewardedVideo(record("video"));
    screen->rewardedVideoGetRewardButton->onClick.Invoke();
    screen->rewardedVideoGetRewardButton->onClick.Invoke();  // the panel is gone; nothing more
    EXPECT_EQ(reports, (std::vector<std::string>{"interstitial watched", "video closed", "video watched"}));
}

TEST_F(DummyAds, verbose_logging_tells_the_start_and_off_it_says_nothing) {
    settings.adsSettings.bannerType = AdProvider::Dummy;
    {
        // The inner block ends this capture before the next one starts, so the quiet and the
        // verbose start are checked on separate lines.
        engine::LogCapture log;
        Started(false);
        EXPECT_TRUE(log.Lines().empty());
    }
    engine::LogCapture log;
    Started(true);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"[AdsManager]: Dummy Ads is trying to initialize!",
                                        "[AdsManager]: Dummy Ads initialization complete"}));
}

TEST_F(DummyAds, the_service_routes_each_type_to_its_provider_and_keeps_unbuilt_providers_off) {
    settings.adsSettings.bannerType = AdProvider::AdMob;
    settings.adsSettings.rewardedVideoType = AdProvider::Dummy;
    // Capturing starts before Init because the warning about the provider is logged there.
    engine::LogCapture log;
    AdsManager::Init(&settings);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Warning, "AdMob provider is not part of this build"));
    EXPECT_EQ(AdsManager::GetProvider(AdProvider::AdMob), nullptr);
    ASSERT_NE(AdsManager::GetProvider(AdProvider::Dummy), nullptr);

    AdsManager::ShowBanner();  // AdMob: off, no screen touched
    auto* dummy = static_cast<engine::AdDummyHandler*>(AdsManager::GetProvider(AdProvider::Dummy));
    EXPECT_FALSE(dummy->DummyController()->IsBannerShown());

    EXPECT_FALSE(AdsManager::IsRewardedVideoLoaded());
    AdsManager::RequestRewardedVideo();
    EXPECT_TRUE(AdsManager::IsRewardedVideoLoaded());
    AdsManager::ShowRewardedVideo();
    EXPECT_TRUE(dummy->DummyController()->IsRewardedVideoShown());

    // Starts as true so that a false value proves the callback ran. The interstitial type was left
    // at its default, and the check right after the call needs the report to come before
    // ShowInterstitial returns.
    bool reported = true;
    AdsManager::ShowInterstitial([&](bool watched) { reported = watched; });
    EXPECT_FALSE(reported) << "a disabled type reports at once that nothing was watched";
}

// ---- the consent step ------------------------------------------------------------

struct ConsentCase {
    // The verbose flag decides whether a skip is logged, the UMP flag which text is used. The list
    // holds the lines of a single activation.
    bool verbose, umpEnabled;
    std::vector<std::string> logged;
};

class ConsentTask : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentTask, finishes_at_once_as_skipped_and_completes_only_once) {
    engine::MonetizationSettings settings;
    settings.verboseLogging = GetParam().verbose;
    settings.adsSettings.isUMPEnabled = GetParam().umpEnabled;
    engine::UMPLoadingTask task(settings);
    EXPECT_FALSE(task.IsActive());
    EXPECT_FALSE(task.IsFinished());
    std::vector<LoadingTask::CompleteStatus> completions;
    // Subscribed before Activate, since the task completes inside that call and a later subscriber
    // would miss it.
    task.OnTaskCompleted.Subscribe([&](LoadingTask::CompleteStatus s) { completions.push_back(s); });

    engine::LogCapture log;
    task.Activate();
    // The second activation raises no second completion but does log again, which is why the row's
    // lines are expected twice over.
    task.Activate();
    EXPECT_TRUE(task.IsFinished());
    EXPECT_EQ(task.Status(), LoadingTask::CompleteStatus::Skipped);
    EXPECT_EQ(completions, std::vector<LoadingTask::CompleteStatus>{LoadingTask::CompleteStatus::Skipped});
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), GetParam().logged.begin(), GetParam().logged.end());
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ConsentTask,
    ::testing::Values(ConsentCase{false, true, {}}, ConsentCase{false, false, {}},
                      ConsentCase{true, true, {"[AdsManager]: AdMob package can't be found. UMP task is skipped."}},
                      ConsentCase{true, false, {"[AdsManager]: UMP is disabled. Task is skipped."}}),
    [](const auto& info) {
        // Both flags go into the name, so the four rows get distinct names such as
        // verbose_ump_off; GoogleTest refuses duplicates.
        return std::string(info.param.verbose ? "verbose" : "quiet") + (info.param.umpEnabled ? "_ump_on" : "_ump_off");
    });

}  // namespace
