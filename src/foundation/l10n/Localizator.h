// Puts a `Generic` text into the text field of its object when it starts. A key without a text is a
// warning, not a failure: the field keeps what the scene gave it.
#pragma once

#include "foundation/core/BrennObject.h"

#include <string>

class Localizator final : public engine::ComponentOf<Localizator, BrennObject> {
public:
    /// The `Generic` key.
    std::string genericTextID;

    /// Sets the text from the key, when there are a key, a text field and the text service.
    void Localize();

protected:
    void Start() override;
};
