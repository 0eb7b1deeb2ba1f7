#include "foundation/core/Global.h"

Global* G::O = nullptr;

void Global::Awake() {
    G::O = this;
}

// The run ends with the persistent scene; clearing here keeps a torn-down world (a test's) from
// leaving a dangling registry behind for the next one.
void Global::OnDestroy() {
    if (G::O == this) {
        G::O = nullptr;
    }
}
