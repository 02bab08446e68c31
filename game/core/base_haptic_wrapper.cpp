/*
 * Gives the haptic back-ends a shared log prefix and a barrier that stops exceptions from a
 * platform call before they reach game code.
 */
#include "game/core/base_haptic_wrapper.h"

#include <exception>

#include "engine/core/log.h"

namespace Kestova {

void BaseHapticWrapper::Log(const std::string& message) { engine::LogInfo("[Haptic]: " + message); }

void BaseHapticWrapper::Try(const std::function<void()>& action, const std::string& errorMessage) {
    try {
        action();
    } catch (const std::exception& error) {
        engine::LogError("[Haptic]: " + errorMessage);
        engine::LogError(error.what());
    } catch (...) {
        // A thrown value that isn't a std::exception carries no text to log.
        engine::LogError("[Haptic]: " + errorMessage);
        engine::LogError("unknown error");
    }
}

}  // namespace Kestova
