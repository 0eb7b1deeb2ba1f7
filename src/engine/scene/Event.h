// Multicast events with listeners that may be added or removed while the event is being raised.
//
// A listener may name an owner component; it is dropped once that owner is destroyed, so a callback
// never reaches a dead object. Listeners bound to a member function can be removed by naming the same
// owner and member again, which is how most game code unsubscribes.
#pragma once

#include "engine/scene/Handle.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
/// Identifies "this member function on this object", so that it can be removed again.
struct ListenerKey {
    const void* instance = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    bool valid = false;

    template <class T, class M>
    static ListenerKey Of(const T* instance, M member) {
        static_assert(sizeof(M) <= sizeof(ListenerKey::member));
        ListenerKey key;
        key.instance = instance;
        std::memcpy(key.member, &member, sizeof(M));
        key.valid = true;
        return key;
    }
    bool operator==(const ListenerKey& o) const {
        return valid && o.valid && instance == o.instance &&
               std::memcmp(member, o.member, sizeof(member)) == 0;
    }
};
/// Reports an exception thrown by a callback, with the owner's path when there is one.
void ReportCallbackError(const Component* owner, const char* where, const std::exception_ptr& error);
}  // namespace detail

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // Copies (of a cloned component) start with the same listeners.
    Event(const Event& other) : listeners_(other.listeners_), nextId_(other.nextId_) {}
    Event& operator=(const Event& other) {
        listeners_ = other.listeners_;
        nextId_ = other.nextId_;
        return *this;
    }

    /// Adds a free listener; it lives until removed.
    ListenerId AddListener(Function fn) { return Add(std::move(fn), {}, {}); }
    /// Adds a listener that dies with `owner`.
    ListenerId AddListener(const Component* owner, Function fn) {
        return Add(std::move(fn), Handle<Component>(const_cast<Component*>(owner)), {});
    }
    /// Adds `instance->member(args...)`; removable with `RemoveListener(instance, member)`.
    template <class T, class R, class... P>
    ListenerId AddListener(T* instance, R (T::*member)(P...)) {
        Handle<Component> owner;
        if constexpr (std::is_base_of_v<Component, T>) {
            owner = Handle<Component>(static_cast<Component*>(instance));
        }
        return Add([instance, member](Args... a) { (instance->*member)(a...); }, owner,
                   detail::ListenerKey::Of(instance, member));
    }

    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id) {
                l.removed = true;
            }
        }
        Compact();
    }
    template <class T, class R, class... P>
    void RemoveListener(T* instance, R (T::*member)(P...)) {
        auto key = detail::ListenerKey::Of(instance, member);
        for (auto& l : listeners_) {
            if (l.key == key) {
                l.removed = true;
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) {
            l.removed = true;
        }
        Compact();
    }

    /// Calls every listener present when the raise began and not removed since, in the order added.
    /// An exception in one listener is reported and the others still run.
    void Invoke(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            auto listener = listeners_[i];  // copy: the list may change under the call
            if (listener.removed) {
                continue;
            }
            if (listener.hasOwner && !listener.owner) {
                listeners_[i].removed = true;
                continue;
            }
            try {
                (*listener.fn)(args...);
            } catch (...) {
                detail::ReportCallbackError(listener.owner.Get(), "event listener", std::current_exception());
            }
        }
        --raising_;
        Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) {
            n += !l.removed && (!l.hasOwner || l.owner);
        }
        return n;
    }

private:
    struct Listener {
        ListenerId id = 0;
        std::shared_ptr<Function> fn;
        Handle<Component> owner;
        bool hasOwner = false;
        detail::ListenerKey key;
        bool removed = false;
    };

    ListenerId Add(Function fn, Handle<Component> owner, detail::ListenerKey key) {
        Listener l;
        l.id = ++nextId_;
        l.fn = std::make_shared<Function>(std::move(fn));
        l.hasOwner = owner.ref().slot != 0;
        l.owner = owner;
        l.key = key;
        ListenerId id = l.id;
        listeners_.push_back(std::move(l));
        return id;
    }
    void Compact() {
        if (raising_ == 0) {
            std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        }
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
