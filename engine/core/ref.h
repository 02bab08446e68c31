#pragma once
// Ref<T>: a safe handle to a scene object, a transform or a component. It
// answers null once its target is destroyed instead of touching freed memory,
// so it is the way to keep a reference across frames.
#include <memory>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is
// destroyed (the object's memory is freed later, at a safe point of the frame).
struct Life {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            life_ = target->LifeToken();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or null when there is none or it was destroyed.
    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    // True when the handle was set to something that has since been destroyed.
    bool IsDestroyed() const { return life_ && !life_->alive; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace engine
