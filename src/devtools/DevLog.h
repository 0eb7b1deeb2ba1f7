// The developer screens' log: every line goes to the engine log and, when the screen has one, to a
// panel that shows the last few lines, so that a developer (or the test player) sees at once what a
// control did. The trade windows' events have no other listener than this.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <string>

namespace engine {
class Text;
class World;
}  // namespace engine

namespace devtools {

class DevLog final : public engine::ComponentOf<DevLog> {
public:
    engine::Handle<engine::Text> text;
    size_t lines = 4;

    /// Writes `line` to the engine log and to the screen's panel, if any.
    static void Write(engine::World& world, const std::string& line);
    /// Every line written on this screen, oldest first.
    const std::deque<std::string>& history() const { return history_; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Add(const std::string& line);
    std::deque<std::string> history_;
};

}  // namespace devtools
