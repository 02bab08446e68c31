#pragma once
// Events: the owner keeps an Event, listeners subscribe a handler and get a
// token back; unsubscribing that token removes exactly that handler. Handlers
// may subscribe or unsubscribe while the event is being raised: removals take
// effect at once (a removed handler is not called again), additions are
// called from the next raise on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        SubscriptionId id = ++nextId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    // Removes the handler subscribed under the id; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : handlers_) {
            if (entry.id == id) {
                entry.id = 0;
                dirty_ = true;
            }
        }
        if (raising_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++raising_;
        std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].id == 0) continue;
            // Copy: the handler may unsubscribe itself while running.
            Handler handler = handlers_[i].handler;
            handler(args...);
        }
        --raising_;
        if (raising_ == 0) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : handlers_)
            if (entry.id != 0) ++n;
        return n;
    }

    void Clear() {
        for (auto& entry : handlers_) entry.id = 0;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    void Compact() {
        if (!dirty_) return;
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    SubscriptionId nextId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

// Unsubscribes on destruction, so a listener cannot outlive its handler's
// owner. The event must outlive the connection.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    template <class... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        SubscriptionId id = event.Subscribe(std::move(handler));
        release_ = [&event, id] { event.Unsubscribe(id); };
    }
    ScopedSubscription(ScopedSubscription&& other) noexcept : release_(std::move(other.release_)) {
        other.release_ = nullptr;
    }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            release_ = std::move(other.release_);
            other.release_ = nullptr;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (release_) release_();
        release_ = nullptr;
    }

private:
    std::function<void()> release_;
};

}  // namespace engine
