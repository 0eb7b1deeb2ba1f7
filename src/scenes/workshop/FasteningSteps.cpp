// The fastening steps' objects: hold-to-turn bolts and rotary handles.
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

std::vector<StepEntry> FasteningSteps() {
    return {};
}

}  // namespace scenes::workshop
