#pragma once
// The contract every pool honours. A pool lends out copies of one template
// object: an object is lent while it is active and is back in the pool as soon
// as its user deactivates it; there is no release call.
#include <string>

namespace engine {
class SceneObject;
}

namespace Kestova {

class IPool {
public:
    virtual ~IPool() = default;

    // Unique name; the registry key is its StringHash.
    virtual const std::string& Name() const = 0;
    // Validates and registers the pool; does nothing once it succeeded.
    virtual void Init() = 0;
    // Activates and returns the first available object in creation order, or
    // a new copy; null when a capped pool is exhausted or the pool is broken.
    // The pointer stays valid until the object is destroyed (Clear).
    virtual engine::SceneObject* GetPooledObject() = 0;
    // Pre-creates inactive objects until the pool holds count (a target total).
    virtual void CreatePoolObjects(int count) = 0;
    // Deactivates every object, first moving it back under the pool's
    // container (or the scene root) when resetParent is true.
    virtual void ReturnToPoolEverything(bool resetParent) = 0;
    // Destroys every object and empties the pool; it stays registered.
    virtual void Clear() = 0;
};

}  // namespace Kestova
