/*
 * Turns event names into text and writes traces to the log, unless the filter lists this device
 * under the event's type.
 */
#include "foundation/core/EventsServer.h"

#include "foundation/core/DeviceServices.h"

#include <spdlog/spdlog.h>

#include <algorithm>

std::string ToString(PlayerEvent::EventName name) {
    switch (name) {
        case PlayerEvent::EventName::NewLevel:
            return "NewLevel";
    }
    // A value without a case is written as its number, so 7 cast to the enum gives "7".
    return std::to_string(int(name));
}

void EventsServer::WriteTrace(const std::string& typeName, const std::string& text) const {
    if (auto it = traceFilter.find(typeName); it != traceFilter.end()) {
        const std::string id = DeviceServices::DeviceId(World());
        if (std::find(it->second.begin(), it->second.end(), id) != it->second.end()) {
            return;
        }
    }
    spdlog::info("{}", text);
}
