/*
 * Completes the step as skipped as soon as it is activated; the settings only decide whether a
 * line is logged, and which.
 */
#include "engine/platform/ump_loading_task.h"

#include "engine/core/log.h"

namespace engine {

void UMPLoadingTask::OnTaskActivated() {
    if (settings.verboseLogging) {
        if (settings.adsSettings.isUMPEnabled)
            LogInfo("[AdsManager]: AdMob package can't be found. UMP task is skipped.");
        else
            LogInfo("[AdsManager]: UMP is disabled. Task is skipped.");
    }
    CompleteTask(CompleteStatus::Skipped);
}

}  // namespace engine
