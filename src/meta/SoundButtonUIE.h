// The sound mode and the stand-alone sound button. The mode cycles music and sounds (3), sounds only
// (2) and silence (1); the settings switch and this button both go through `UseSoundMode`, so the two
// agree on what each mode plays and on what is saved.
//
// The button shows the present mode by one of its children "Icon1" (silent), "Icon2" (sounds only)
// and "Icon3" (music and sounds); a press moves on to the next mode.
#pragma once

#include "foundation/core/UIElement.h"

namespace progress {

/// Plays by `mode` (music on only in 3, sounds off only in 1), restarts the music when the player has
/// just switched back to 3, and saves the mode as "sound_mode".
void UseSoundMode(int mode, bool changed);

}  // namespace progress

namespace Torvane::UI {

class SoundButtonUIE final : public engine::ComponentOf<SoundButtonUIE, UIElement> {
public:
    int currentMode = 3;

    /// Bound to the button: the next mode, shown and saved.
    void SwitchMode();

protected:
    void Start() override;

private:
    void ShowMode();
};

}  // namespace Torvane::UI
