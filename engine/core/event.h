#pragma once
// Events: the owner keeps an Event, listeners subscribe a handler and get a
// token back; unsubscribing that token removes exactly that handler. Handlers
// may subscribe or unsubscribe while the event is being raised: removals take
// effect at once (a removed handler is not called again), additions are
// called from the next raise on.
#include <cstdint>
#include <functional>
#include <iterator>
#include <type_traits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

// A handler with an identity: copies of one Delegate are the same handler,
// so it can be added to an event and later removed from it again, the way a
// listener hands the same callback to subscribe and to unsubscribe.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    Delegate(F f) : fn_(std::make_shared<std::function<void(Args...)>>(std::move(f))) {}

    void operator()(Args... args) const {
        if (fn_) (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Delegate& other) const { return fn_ == other.fn_; }
    const void* identity() const { return fn_.get(); }

private:
    std::shared_ptr<std::function<void(Args...)>> fn_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        SubscriptionId id = ++nextId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Adds a delegate; adding the same delegate twice makes it run twice.
    void Add(const Delegate<Args...>& handler) {
        if (!handler) return;
        SubscriptionId id = Subscribe([handler](Args... args) { handler(args...); });
        delegates_.push_back({id, handler.identity()});
    }
    // Removes one subscription of this delegate (the latest), if any.
    void Remove(const Delegate<Args...>& handler) {
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
            if (it->second == handler.identity()) {
                SubscriptionId id = it->first;
                delegates_.erase(std::next(it).base());
                Unsubscribe(id);
                return;
            }
        }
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
            // A second owner, not a copy of the function (which may allocate):
            // a subscription made by the handler may move the entries.
            std::shared_ptr<Handler> handler = handlers_[i].handler;
            (*handler)(args...);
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
        delegates_.clear();
        for (auto& entry : handlers_) entry.id = 0;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> handler;
    };

    void Compact() {
        if (!dirty_) return;
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    std::vector<std::pair<SubscriptionId, const void*>> delegates_;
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
