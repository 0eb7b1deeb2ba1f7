/*
 * Switches vibration off on desktop builds when the component starts.
 */
#include "foundation/core/Variables.h"

void Variables::Start() {
    if (IsDesktopPlatform()) {
        vibrationEnabled = false;
    }
}
