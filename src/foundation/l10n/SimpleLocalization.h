// Puts `prefix` + a `Generic` text + `postfix` into the text field of its object when it starts.
// A missing key fails like any other lookup. The drop-down options also read their key from here.
#pragma once

#include "engine/scene/Component.h"

#include <string>

class SimpleLocalization final : public engine::ComponentOf<SimpleLocalization> {
public:
    std::string GenericKey;
    std::string prefix;
    std::string postfix;

protected:
    void Start() override;
};
