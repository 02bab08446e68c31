#pragma once
// The floating-text spawner: lends a text from the named pool, places it and
// activates it. Only the pools listed in poolNames are floating-text pools;
// any other name spawns nothing.
//   {"type": "FloatingTextController", "poolNames": ["HitText", "FollowingText"]}
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace Kestova {

class FloatingTextBaseBehavior;

class FloatingTextController : public engine::Component {
public:
    static FloatingTextController* instance;  // set at creation

    std::vector<std::string> poolNames;  // authored

    // A text from the pool registered under the name (or its StringHash), at
    // the world position and rotation, activated and shown in the colour;
    // null, after a warning, when the name is not a floating-text pool, the
    // pool is exhausted or its object carries no floating text. The pointer
    // is valid while the text is active (it goes back to its pool when deactivated).
    static FloatingTextBaseBehavior* SpawnFloatingText(std::string_view name, const std::string& text,
                                                       const glm::vec3& position, const glm::quat& rotation,
                                                       const engine::Color& color);
    static FloatingTextBaseBehavior* SpawnFloatingText(std::int32_t nameHash, const std::string& text,
                                                       const glm::vec3& position, const glm::quat& rotation,
                                                       const engine::Color& color);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    const std::string* NameOf(std::int32_t hash) const;
};

}  // namespace Kestova
