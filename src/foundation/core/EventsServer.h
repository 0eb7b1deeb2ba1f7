// The typed event bus of the persistent root object (`G::O->EventsServer`).
//
// Each event type is a record derived from `GameEvent`; for each type the root object carries one
// host component, `EventHost<T>`, holding that type's listeners (bound in the scene or added in code).
// The bus finds the host of a type on its own object. With `debugTrace` on, every event is written to
// the log with its fields, so an event record lists its public fields in declaration order:
//
//     struct PlayerEvent : GameEvent {
//         ...
//         auto Fields() const { return std::tuple{EventField{"name", name}, EventField{"level", level}}; }
//     };
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "foundation/core/BrennBehavior.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

/// The bus's failure: a missing host or a host without its invoker.
class EventsServerException : public std::runtime_error {
public:
    EventsServerException() : std::runtime_error("events server failure") {}
    explicit EventsServerException(const std::string& message) : std::runtime_error(message) {}
    EventsServerException(const std::string& message, const std::exception& inner)
        : std::runtime_error(message + ": " + inner.what()) {}
};

/// The empty base of event records.
struct GameEvent {};

/// One public field of an event record, by name, for the trace.
template <class V>
struct EventField {
    const char* name;
    const V& value;
};
template <class V>
EventField(const char*, const V&) -> EventField<V>;

/// The host of one event type: its listeners, and the name of the source that raises it.
template <class T>
class EventHost : public engine::ComponentOf<EventHost<T>> {
public:
    using Listeners = engine::Event<const T&>;
    Listeners listeners;
    /// The text resource naming the source that raises the event; it must be set.
    std::string invoker;

protected:
    void Awake() override {
        if (invoker.empty()) {
            throw EventsServerException("Invoker is not defined for event '" + ShortTypeName<T>() + "'");
        }
    }
};

struct PlayerEvent : GameEvent {
    enum class EventName { NewLevel = 0 };
    EventName name = EventName::NewLevel;
    int level = 0;

    auto Fields() const { return std::tuple{EventField{"name", name}, EventField{"level", level}}; }
};
std::string ToString(PlayerEvent::EventName name);

struct TestEvent : GameEvent {
    std::string phase = "began";

    auto Fields() const { return std::tuple{EventField{"phase", phase}}; }
};

class PlayerEventHost final : public engine::ComponentOf<PlayerEventHost, EventHost<PlayerEvent>> {};
class TestEventHost final : public engine::ComponentOf<TestEventHost, EventHost<TestEvent>> {};

class EventsServer final : public engine::ComponentOf<EventsServer> {
public:
    /// Write every raised event to the log.
    bool debugTrace = false;
    /// Per event type name, the device ids on which traces of that type are not written.
    std::map<std::string, std::vector<std::string>> traceFilter;

    /// Adds a listener to the host of T; returns its id for `RemoveListener`.
    template <class T, class F>
    engine::ListenerId AddListener(F&& listener) {
        return HostOf<T>().listeners.AddListener(std::function<void(const T&)>(std::forward<F>(listener)));
    }
    /// Adds `instance->member(event)`, dropped once a component instance is destroyed.
    template <class T, class C>
    void AddListener(C* instance, void (C::*member)(const T&)) {
        HostOf<T>().listeners.AddListener(instance, member);
    }
    template <class T>
    void RemoveListener(engine::ListenerId id) {
        HostOf<T>().listeners.RemoveListener(id);
    }
    template <class T, class C>
    void RemoveListener(C* instance, void (C::*member)(const T&)) {
        HostOf<T>().listeners.RemoveListener(instance, member);
    }

    /// Traces the event when tracing is on, then calls every listener of its host in the order
    /// they were added (the scene's bindings come first, being made when the scene is built).
    template <class T>
    void Invoke(const T& event) {
        EventHost<T>& host = HostOf<T>();
        if (debugTrace) {
            TraceEvent(event);
        }
        host.listeners.Invoke(event);
    }

    /// "EVENT: " + the type's short name + a line break, then each field as name + ": " + value +
    /// three blanks; written unless the trace filter lists the type with this device's id.
    template <class T>
    void TraceEvent(const T& event) {
        std::string text = "EVENT: " + ShortTypeName<T>() + "\n";
        std::apply([&](const auto&... field) { ((text += FieldText(field)), ...); }, event.Fields());
        WriteTrace(ShortTypeName<T>(), text);
    }

private:
    template <class T>
    EventHost<T>& HostOf() {
        auto* host = object().template GetComponent<EventHost<T>>();
        if (!host) {
            throw EventsServerException("Event host of " + ShortTypeName<T>() + " is not detected");
        }
        return *host;
    }

    template <class V>
    static std::string FieldText(const EventField<V>& field) {
        return std::string(field.name) + ": " + ValueText(field.value) + "   ";
    }
    template <class V>
    static std::string ValueText(const V& value) {
        if constexpr (std::is_enum_v<V>) {
            return ToString(value);
        } else {
            return fmt::format("{}", value);
        }
    }
    void WriteTrace(const std::string& typeName, const std::string& text) const;
};
