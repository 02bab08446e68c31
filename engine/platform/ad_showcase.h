#pragma once
// The example scene's wiring of the advertising service (assets/examples/ads):
// three buttons that show the banner, an interstitial and a rewarded video of
// the configured providers, so the dummy ad screen can be seen and tried.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/monetization_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

class AdShowcase : public Component {
public:
    // Authored
    const MonetizationSettings* settings = nullptr;  // used when the service is not started yet
    Ref<Button> bannerButton;        // shows the banner, or hides it when shown
    Ref<Button> interstitialButton;
    Ref<Button> rewardedVideoButton;
    Ref<Text> resultText;            // the last ad's result

    void Reflect(Fields& f) override;

protected:
    void OnCreated() override;

private:
    bool bannerShown_ = false;
};

}  // namespace engine
