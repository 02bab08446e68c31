#pragma once
// Authored camera poses for several screen shapes; picks the entry for this
// screen's aspect ratio, or blends the two nearest ones.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Kestova::Rolvane {

class CameraAspectSetuper : public engine::Component {
public:
    struct AspectRatioSettings {
        std::string ratioLabel = "new ratio";
        float aspectRatio = 0.0f;              // screen width / height
        glm::vec3 startPosition{0.0f};         // build-phase camera position (world)
        glm::vec3 startRotation{0.0f};         // build-phase Euler angles, degrees
        glm::vec3 targetOffset{0.0f};          // camera position relative to the vehicle
        glm::vec3 targetRotationOffset{0.0f};  // Euler angles relative to the vehicle's

        const std::string& RatioLabel() const { return ratioLabel; }
        float AspectRatio() const { return aspectRatio; }
        const glm::vec3& StartPosition() const { return startPosition; }
        const glm::vec3& StartRotation() const { return startRotation; }
        const glm::vec3& TargetOffset() const { return targetOffset; }
        const glm::vec3& TargetRotationOffset() const { return targetRotationOffset; }

        static AspectRatioSettings GetInterpolatedSettings(const AspectRatioSettings& smallerSettings,
                                                           const AspectRatioSettings& biggerSettings,
                                                           float interpolationCoef);
        void Reflect(engine::Fields& f);
    };

    std::vector<AspectRatioSettings> settings;

    // Sorts the entries (widest first) and picks or blends for the screen.
    AspectRatioSettings GetSettings();
    AspectRatioSettings GetSettings(float aspect);

    static CameraAspectSetuper* Instance() { return instance; }
    static const AspectRatioSettings& CurrentSettings() { return currentSettings; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    static CameraAspectSetuper* instance;
    static AspectRatioSettings currentSettings;
};

}  // namespace Kestova::Rolvane
