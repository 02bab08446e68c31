#pragma once
// Sizes shared by interface panels, in reference pixels.
#include <array>

#include <glm/vec2.hpp>

namespace Kestova {

class UIHelper {
public:
    static constexpr float PANEL_HEIGHT = 115.0f;
    // Panel width by the number of characters it shows (0 to 5).
    static constexpr std::array<glm::vec2, 6> PANEL_SIZES = {
        glm::vec2{200, 115}, glm::vec2{215, 115}, glm::vec2{240, 115},
        glm::vec2{268, 115}, glm::vec2{285, 115}, glm::vec2{300, 115}};

    // The entry for that many characters; counts outside the table take the widest.
    static glm::vec2 GetPanelSize(int charactersCount) {
        if (charactersCount >= 0 && charactersCount < static_cast<int>(PANEL_SIZES.size()))
            return PANEL_SIZES[static_cast<std::size_t>(charactersCount)];
        return PANEL_SIZES.back();
    }
};

}  // namespace Kestova
