/*
 * Chooses a camera pose for the screen's shape from the authored list. OnEnabled stores the choice
 * in a static copy that readers get without an instance, so this component must be enabled before
 * they read it. The choice is made once per enabling and does not follow a later change of screen
 * size.
 */
#include "game/world/camera_aspect_setuper.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"

namespace Kestova::Rolvane {

CameraAspectSetuper* CameraAspectSetuper::instance = nullptr;
CameraAspectSetuper::AspectRatioSettings CameraAspectSetuper::currentSettings;

void CameraAspectSetuper::AspectRatioSettings::Reflect(engine::Fields& f) {
    f("ratioLabel", ratioLabel)("aspectRatio", aspectRatio)("startPosition", startPosition)(
        "startRotation", startRotation)("targetOffset", targetOffset)("targetRotationOffset", targetRotationOffset);
}

void CameraAspectSetuper::Reflect(engine::Fields& f) { f("settings", settings); }

CameraAspectSetuper::AspectRatioSettings CameraAspectSetuper::AspectRatioSettings::GetInterpolatedSettings(
    const AspectRatioSettings& smaller, const AspectRatioSettings& bigger, float k) {
    // At k = 0 the result is the smaller entry's pose, at 1 the bigger one's. The result's
    // aspectRatio is not blended and keeps its default 0. Angles blend number by number, so 350 to
    // 10 passes through 180.
    k = std::clamp(k, 0.0f, 1.0f);
    AspectRatioSettings result;
    result.ratioLabel = "interpolated";
    auto blend = [k](const glm::vec3& a, const glm::vec3& b) { return a + (b - a) * k; };
    result.startPosition = blend(smaller.startPosition, bigger.startPosition);
    result.startRotation = blend(smaller.startRotation, bigger.startRotation);
    result.targetOffset = blend(smaller.targetOffset, bigger.targetOffset);
    result.targetRotationOffset = blend(smaller.targetRotationOffset, bigger.targetRotationOffset);
    return result;
}

CameraAspectSetuper::AspectRatioSettings CameraAspectSetuper::GetSettings() {
    glm::ivec2 screen = engine::Camera::screenSize();
    return GetSettings(static_cast<float>(screen.x) / static_cast<float>(screen.y));
}

CameraAspectSetuper::AspectRatioSettings CameraAspectSetuper::GetSettings(float a) {
    // Reorders the member itself. The search below relies on widest first, and the stable sort
    // lets the earlier of two equal ratios win an exact match.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const AspectRatioSettings& x, const AspectRatioSettings& y) { return x.aspectRatio > y.aspectRatio; });
    if (settings.empty()) {
        engine::LogError("[Camera] No aspect ratio settings are authored.");
        return {};
    }
    std::size_t i = 0;
    for (; i < settings.size(); ++i) {
        if (a == settings[i].aspectRatio) return settings[i];
        // Stops at the first entry narrower than the screen, so the one before it is wider.
        if (a > settings[i].aspectRatio) break;
    }
    if (i == settings.size()) return settings.back();  // narrower than every entry
    if (i == 0) return settings.front();               // wider than every entry
    // With entries 2.0 and 1.5 and a screen of 1.6, k is 0.1 / 0.5 = 0.2, mostly the narrower
    // pose. The divisor cannot be zero, as the screen lies strictly between the two ratios.
    const float r = settings[i].aspectRatio, rBigger = settings[i - 1].aspectRatio;
    return AspectRatioSettings::GetInterpolatedSettings(settings[i], settings[i - 1], (a - r) / (rBigger - r));
}

void CameraAspectSetuper::OnCreated() { instance = this; }

void CameraAspectSetuper::OnEnabled() { currentSettings = GetSettings(); }

void CameraAspectSetuper::OnDestroyed() {
    // A newer instance may have taken over already and must stay registered.
    if (instance == this) instance = nullptr;
}

}  // namespace Kestova::Rolvane
