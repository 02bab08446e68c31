/*
 * Serves ad requests by instantiating a screen from a template and forwarding the show and hide
 * calls to its AdDummyController. InitProviderAsync has to run after Link, which supplies the
 * settings it reads, and before a Show call can display anything. The Show methods go through
 * HasScreen, which logs an error when there is no controller.
 */
#include "engine/platform/ad_dummy_handler.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"

namespace engine {

AdDummyHandler::~AdDummyHandler() = default;

void AdDummyHandler::InitProviderAsync(std::function<void(bool)> onInitialized) {
    const bool verbose = monetizationSettings && monetizationSettings->verboseLogging;
    if (verbose) LogInfo("[AdsManager]: Dummy Ads is trying to initialize!");
    // Without settings, or when no ad type uses Dummy, no screen is made and no error is logged;
    // the callback below still gets true.
    if (adsSettings && adsSettings->UsesProvider(AdProvider::Dummy)) {
        const SceneObject* source = Assets::Main().Template(AdDummyController::kTemplate);
        SceneObject* screen = source ? Instantiate(*source, parent_) : nullptr;
        // A screen without a parent is a root object, so the world is asked to keep it when scenes
        // change.
        if (screen && !parent_)
            if (World* world = World::Current()) world->KeepAcrossScenes(screen);
        AdDummyController* controller = screen ? screen->GetComponent<AdDummyController>() : nullptr;
        if (controller) {
            controller->Init(*adsSettings);
            dummyController = controller;
        } else {
            LogError(Format("[AdsManager]: The dummy ad screen '{0}' could not be made.", AdDummyController::kTemplate));
        }
    }
    if (verbose) LogInfo("[AdsManager]: Dummy Ads initialization complete");
    // Runs before this method returns, and reports true even if the screen could not be made; that
    // failure shows up only in the log.
    if (onInitialized) onInitialized(true);
}

bool AdDummyHandler::HasScreen(const char* operation) const {
    if (dummyController) return true;
    LogError(Format("[AdsManager]: {0} asked of the dummy provider, which has no dummy screen (not initialised, "
                    "or no ad type uses it).",
                    operation));
    return false;
}

void AdDummyHandler::ShowBanner() {
    if (HasScreen("ShowBanner")) dummyController->ShowBanner();
}

void AdDummyHandler::HideBanner() {
    // Skips HasScreen on purpose: with no screen there is nothing to hide, so no error is logged.
    if (dummyController) dummyController->HideBanner();
}

void AdDummyHandler::ShowInterstitial(AdvertisementCallback callback) {
    if (HasScreen("ShowInterstitial")) dummyController->ShowInterstitial(std::move(callback));
}

void AdDummyHandler::ShowRewardedVideo(AdvertisementCallback callback) {
    if (HasScreen("ShowRewardedVideo")) dummyController->ShowRewardedVideo(std::move(callback));
}

}  // namespace engine
