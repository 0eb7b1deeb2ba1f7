// The component base of the game's own behaviours: finding descendants by object name, one-off
// delayed actions and a log line that names its object.
//
// Screens find their parts by name rather than by references set in the scene. The registry of
// descendants is built on the first read and then kept: a descendant added later is missing from it,
// and an entry whose object has since been destroyed stays (its handle reads empty).
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

/// The short name of a type ("WearIndicatorUIE" for `Torvane::UI::WearIndicatorUIE`), as used for
/// object names, traces and messages.
template <class T>
std::string ShortTypeName() {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    if (auto angle = name.find('<'); angle != std::string::npos) {
        auto colon = name.rfind("::", angle);
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

class BrennObject;

class BrennBehavior : public engine::Component {
public:
    /// Every descendant of a root by object name; among equal names the last in depth-first,
    /// pre-order wins. The root itself is not listed.
    class Children {
    public:
        explicit Children(engine::Object& root);
        /// The object of that name; a name that was never recorded throws `std::out_of_range`, a
        /// destroyed one `engine::StaleHandleError`.
        engine::Object& operator[](const std::string& name) const;
        /// The object of that name, or nullptr when it is missing or destroyed.
        engine::Object* Find(const std::string& name) const;
        bool Contains(const std::string& name) const { return map_.contains(name); }
        size_t size() const { return map_.size(); }
        engine::Object& root() const { return *root_; }

    private:
        void Record(engine::Object& object);
        engine::Handle<engine::Object> root_;
        std::unordered_map<std::string, engine::Handle<engine::Object>> map_;
    };

    /// The registry of this object's descendants, built on the first read.
    Children& children();

    /// The component T of the descendant named after T's short type name.
    template <class T>
    T* GetChild() {
        return GetChild<T>(ShortTypeName<T>());
    }
    /// The component T of the descendant of that name (nullptr when it lacks one); throws
    /// `std::runtime_error` "No child with name '<name>'" when no descendant has the name.
    template <class T>
    T* GetChild(const std::string& childName) {
        engine::Object* found = children().Find(childName);
        if (!found) {
            ThrowNoChild(childName);
        }
        return found->GetComponent<T>();
    }
    /// The same over the first match of a depth-first search below `parent`.
    template <class T>
    T* GetChild(const std::string& childName, engine::Object& parent) {
        engine::Object* found = GetChild(childName, &parent);
        if (!found) {
            ThrowNoChild(childName);
        }
        return found->GetComponent<T>();
    }
    /// The registry's object of that name; a missing name is the registry's key-not-found error.
    engine::Object& GetChild(const std::string& childName);
    /// The first descendant of `parent` with that name, depth-first, each name compared before its
    /// children are searched; nullptr when there is none or no parent.
    static engine::Object* GetChild(const std::string& childName, engine::Object* parent);

    /// The registry's object of that name with its BrennObject, which is added when it has none;
    /// nullptr when no descendant has the name.
    BrennObject* GetBrennChild(const std::string& childName);
    /// The same over the first match of a depth-first search below `parent`.
    static BrennObject* GetBrennChild(const std::string& childName, engine::Object* parent);
    static BrennObject* GetBrennChild(const std::string& childName, BrennObject* parent);
    /// The BrennObject on this component's own object, or nullptr; looked up once and kept.
    BrennObject* brennObject();

    /// (width, height, 0) of an object's rectangle; else the size of its mesh renderer's world box;
    /// else zero.
    static engine::Vec3 GetSize(const engine::Object& obj);
    static engine::Vec3 GetSize(const engine::Transform& transform);
    engine::Vec3 GetSize() const { return GetSize(object()); }
    engine::Vec3 size() const { return GetSize(); }

    /// Calls `action` once after `delay` seconds of game time. The wait is a routine of this
    /// component: stopping it, or deactivating or destroying the object first, means the action never
    /// runs.
    engine::RoutineId PerformWithDelay(float delay, std::function<void()> action);

    /// Writes "<b>" + object name + "</b>: " + the arguments joined by ", " to the log; an empty
    /// argument (a null pointer, an empty optional) is written "null".
    template <class... A>
    void print(const A&... args) const {
        WriteLog({LogText(args)...});
    }

protected:
    BrennBehavior() = default;
    // A copy (of a cloned subtree) builds its own registry over its own descendants.
    BrennBehavior(const BrennBehavior& other) : Component(other) {}

    [[noreturn]] static void ThrowNoChild(const std::string& childName);

private:
    engine::Routine Perform(float delay, std::function<void()> action);
    void WriteLog(const std::vector<std::string>& parts) const;

    template <class T>
    static std::string LogText(const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return "null";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (std::is_pointer_v<T>) {
                if (value == nullptr) {
                    return "null";
                }
            }
            return std::string(std::string_view(value));
        } else if constexpr (std::is_pointer_v<T>) {
            return value == nullptr ? "null" : LogText(*value);
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            return value.has_value() ? LogText(*value) : "null";
        } else {
            return fmt::format("{}", value);
        }
    }

    std::optional<Children> children_;
    engine::Handle<engine::Component> brennObject_;
};
