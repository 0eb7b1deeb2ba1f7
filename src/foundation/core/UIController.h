// The base of screen controllers (the heads-up display and the like): a BrennObject that adds
// nothing, so that controllers and widgets are told apart by type.
#pragma once

#include "foundation/core/BrennObject.h"

class UIController : public engine::ComponentOf<UIController, BrennObject> {};
