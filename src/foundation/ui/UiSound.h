// The one-shot sounds of the controls, played through the sound service of the persistent scene.
// Without that service (a developer scene, a test) the controls stay silent.
#pragma once

#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"

#include <string>

inline void PlayUiSound(const std::string& clipName) {
    if (G::O) {
        if (auto* audio = G::O->SimpleAudioManager.Get()) {
            audio->PlayOneShot(clipName);
        }
    }
}
