/*
 * Keeps one saved sound mode in step with the audio and the button's icon. Start reads the mode
 * back from the save and SwitchMode moves on to the next; both redraw the icons and then call
 * UseSoundMode, which applies and stores it. Here only a press passes `changed` as true, so
 * start-up does not call StartMusic.
 */
#include "meta/SoundButtonUIE.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/data/DataManager.h"
#include "meta/ProgressRules.h"

#include <string>

namespace progress {

void UseSoundMode(int mode, bool changed) {
    if (G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->ApplySoundMode(mode);
        if (changed && mode == 3) {
            G::O->SimpleAudioManager->StartMusic();
        }
    }
    // Saved outside the check, so the choice is kept even when there is no audio manager.
    G::O->Metrics->SetVariable("sound_mode", mode);
}

}  // namespace progress

namespace Torvane::UI {

void SoundButtonUIE::Start() {
    currentMode = progress::SoundModeOf(static_cast<int>(G::O->Metrics->GetVariable("sound_mode").number));
    ShowMode();
    progress::UseSoundMode(currentMode, false);
}

void SoundButtonUIE::SwitchMode() {
    currentMode = progress::NextSoundMode(currentMode);
    ShowMode();
    progress::UseSoundMode(currentMode, true);
}

void SoundButtonUIE::ShowMode() {
    for (int mode = 1; mode <= 3; ++mode) {
        if (engine::Transform* icon = transform().Find("Icon" + std::to_string(mode))) {
            icon->object().SetActive(mode == currentMode);
        }
    }
}

}  // namespace Torvane::UI
