// Checked references to objects and components.
//
// A handle names a slot in the world's registry and the generation the slot had when the handle was
// made. Once the target is destroyed the slot's generation moves on and every old handle reads as
// empty; using an empty handle throws, so a stale reference fails loudly instead of touching freed
// memory.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

class Object;
class Component;

/// Thrown when an empty or stale handle is used.
class StaleHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A slot and generation; slot 0 is never used, so a default reference is empty.
struct SlotRef {
    uint32_t slot = 0;
    uint32_t generation = 0;
    friend bool operator==(const SlotRef&, const SlotRef&) = default;
};

namespace detail {
Object* ResolveObject(SlotRef ref);
Component* ResolveComponent(SlotRef ref);
SlotRef RefOf(const Object* object);
SlotRef RefOf(const Component* component);
[[noreturn]] void ThrowStale(const char* what);
}  // namespace detail

/// A checked reference to an `Object` or to a component of type T.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ref_(target ? detail::RefOf(target) : SlotRef{}) {}
    Handle(T& target) : ref_(detail::RefOf(&target)) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : ref_(other.ref()) {}

    /// The target, or nullptr once it is gone.
    T* Get() const {
        if (ref_.slot == 0) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Object>) {
            return detail::ResolveObject(ref_);
        } else {
            return static_cast<T*>(detail::ResolveComponent(ref_));
        }
    }
    /// The target; throws `StaleHandleError` when it is gone.
    T& operator*() const {
        T* t = Get();
        if (!t) {
            detail::ThrowStale(ref_.slot == 0 ? "empty handle used" : "handle to a destroyed target used");
        }
        return *t;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { ref_ = {}; }

    SlotRef ref() const { return ref_; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.ref_ == b.ref_; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.IsEmpty(); }

private:
    SlotRef ref_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(h.ref().slot) << 32) | h.ref().generation);
    }
};
