#pragma once
// Readable names for parameterised cases, the same from build to build:
// CaseName("9:16 phone") is "9_16_phone", CaseName(-5, "x", 0.5) is
// "minus5_x_0_5". Letters and digits stay, a minus sign becomes "minus",
// anything else one '_'.
#include <sstream>
#include <string>
#include <string_view>

namespace kestova_test {

inline std::string CaseNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) out += c;
        else if (c == '-') out += "minus";
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "empty" : out;
}

template <class... Parts>
std::string CaseName(const Parts&... parts) {
    std::string name;
    auto add = [&name](const auto& part) {
        std::ostringstream text;
        text << part;
        if (!name.empty()) name += '_';
        name += CaseNamePart(text.str());
    };
    (add(parts), ...);
    return name;
}

}  // namespace kestova_test
