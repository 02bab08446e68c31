#pragma once
// The start-up step that asks for consent to personalised ads through the
// AdMob network's consent platform. This build carries no AdMob, so the step
// always finishes at once as skipped.
#include "engine/platform/loading_task.h"
#include "engine/platform/monetization_settings.h"

namespace engine {

class UMPLoadingTask : public LoadingTask {
public:
    // The settings must outlive the task (assets live for the whole run).
    explicit UMPLoadingTask(const MonetizationSettings& settings) : settings(settings) {}

protected:
    void OnTaskActivated() override;

private:
    const MonetizationSettings& settings;
};

}  // namespace engine
