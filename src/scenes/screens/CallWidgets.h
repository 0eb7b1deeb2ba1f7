// The pieces the call screens and the two ringing popups share: the action buttons with their
// inactive look-alikes, the speech bubbles with a face beside them, and the caller card.
#pragma once

#include "engine/ui/Button.h"
#include "scenes/Ui.h"

#include <string>

namespace scenes::calls {

enum class ButtonStyle { Main, Secondary, Gain, Loss };

/// A button of the theme with its pressed state and the press sound; its label is "ButtonText".
/// `cost`, when above 0, shows an energy badge with that number at the right end.
engine::Button& ActionButton(engine::Object& parent, const std::string& name, const engine::RectPlacement& at,
                             const std::string& label, ButtonStyle style, int cost = 0);
/// The greyed twin of an action that is used up; it takes no taps.
engine::Object& InactiveButton(engine::Object& parent, const std::string& name,
                               const engine::RectPlacement& at, const std::string& label, int cost = 0);

/// One line of the dialog: a face and a bubble with its text ("Text"). The player's lines sit on
/// the right, the other party's on the left.
struct Bubble {
    engine::Object& block;
    engine::Object& face;
    engine::Object& bubble;
    engine::Object& text;
};
Bubble SpeechBubble(engine::Object& parent, const std::string& name, const engine::RectPlacement& at,
                    bool player);

/// The fields of a caller card, for the popup component's references.
struct CallerCardParts {
    engine::Object& window;
    engine::Object& frame;
    engine::Object& face;
    engine::Object& name;
    engine::Object& hint;
    engine::Object& calls;
    engine::Object& purchases;
    engine::Object& time;
};
/// A popup window (dimmed background, frame) holding a caller card under the title.
CallerCardParts CallerCardWindow(engine::World& world, const std::string& name, const std::string& title);

}  // namespace scenes::calls
