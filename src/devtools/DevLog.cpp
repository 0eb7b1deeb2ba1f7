/*
 * Sends each line to the engine log and, if the world holds a `DevLog`, appends it to that panel's
 * history and redraws the visible tail. Callers need no panel of their own, since the static
 * `Write` looks one up at every call.
 */
#include "devtools/DevLog.h"

#include "engine/scene/World.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace devtools {

void DevLog::Write(engine::World& world, const std::string& line) {
    spdlog::info("{}", line);
    if (auto* log = world.FindObjectOfType<DevLog>()) {
        log->Add(line);
    }
}

void DevLog::Add(const std::string& line) {
    history_.push_back(line);
    std::string shown;
    // Index of the oldest visible line: 6 lines with a limit of 4 start at 2. The comparison
    // guards the unsigned subtraction, which would wrap round to a huge index for a short history.
    const size_t first = history_.size() > lines ? history_.size() - lines : 0;
    for (size_t k = first; k < history_.size(); ++k) {
        shown += (k == first ? "" : "\n") + history_[k];
    }
    if (text) {
        text->SetText(shown);
    }
}

void DevLog::RemapReferences(const engine::CloneMap& map) {
    map.Remap(text);
}

}  // namespace devtools
