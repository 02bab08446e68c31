#pragma once
// A prop whose state is set up again each time level population places it.
namespace Kestova {

class IInitialized {
public:
    virtual ~IInitialized() = default;
    virtual void Init() = 0;
};

}  // namespace Kestova
