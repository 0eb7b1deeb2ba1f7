// The slide steps' objects: parts slid out and in, the charger and the ignition leads.
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

std::vector<StepEntry> SlideSteps() {
    return {};
}

}  // namespace scenes::workshop
