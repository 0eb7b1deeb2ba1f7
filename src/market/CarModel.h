// What a car model carries besides its meshes: the data the model builder reads (`CarSettings`), the
// colour a rusted panel had (`PartOriginalColor`), and a marker with no behaviour (`CarHandler`).
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

/// Data of one car model. The builder fills it in when it loads the model: `paint` holds the model's
/// body paint materials, the first being the one that the car's colour replaces.
class CarSettings final : public engine::ComponentOf<CarSettings> {
public:
    std::vector<std::shared_ptr<engine::Material>> paint;
    /// The photo backdrop (`Car_backstages` id) that a picture of this model uses.
    int dict_backstage_id = 1;
};

/// Added to a panel when it gets the rust layer: `material` is its paint from before, whose colour is
/// the colour to spray back.
class PartOriginalColor final : public engine::ComponentOf<PartOriginalColor> {
public:
    std::shared_ptr<engine::Material> material;
};

/// Marks a model or a studio; does nothing.
class CarHandler final : public engine::ComponentOf<CarHandler> {};
