#pragma once
// Completion notices without arguments ("the page has closed", "the
// animation ended"). An empty callback means "nobody to tell"; callers test
// it before calling.
#include <functional>

namespace Kestova {

using SimpleCallback = std::function<void()>;
using SimpleBoolCallback = std::function<void(bool)>;
using SimpleIntCallback = std::function<void(int)>;
using SimpleFloatCallback = std::function<void(float)>;

}  // namespace Kestova
