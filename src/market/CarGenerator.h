// Turns a car's data (a reference `Cars` row, a save `Garage` or `Search` row, or a CarMeta) into a
// visible 3D car: it picks the model, shows it, paints the body in the car's colour with an optional
// body texture and normal map, and gives damaged parts their look: a crashed lamp, a rust layer on a
// panel that the body shop scrapes and paints, or rusty wheels.
//
// The component sits on the object whose children are the car models. A model that is not yet a
// child is loaded from "models/" + its `prefab_name` and added, so a studio or a workshop holds only
// the car it shows. Writes nothing to the save.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MetricsTypes {
struct Garage;
}
namespace Torvane::Meta {
class CarMeta;
}

class CarGenerator final : public engine::ComponentOf<CarGenerator> {
public:
    /// The parent of the models: this component's own object once it wakes.
    engine::Handle<engine::Object> allCars;
    /// What the last FindObjectByName found.
    engine::Handle<engine::Object> dummy;
    /// The rust look. Its main texture is the rust picture: rusty wheels and parts show it, and on a
    /// panel it becomes the layer that is scraped off, over the bare metal of the material's colour.
    std::shared_ptr<engine::Material> rust;
    engine::TexturePtr rustTexture;
    /// The body paint made for the current car.
    std::shared_ptr<engine::Material> clone;
    /// The colour of the last paint slot that a rust layer replaced.
    engine::Color partColor;
    /// `Car_colors` ids whose texture and normal map go on the body; 0 for none.
    int overwriteTexture = 0;
    int overwriteNormal = 0;

    // Builders. Each returns the model it showed, or the parent of the models when there is no model
    // of that name (nothing else happens then).
    engine::Object& GetCarViaDictID(int carID);
    engine::Object& GetCarViaMetricsIDNew(int garageID);
    engine::Object& GetCarViaMetaNew(const MetricsTypes::Garage& row);
    engine::Object& GetCarViaSearchIDNew(int searchID);
    engine::Object& GetCarViaMeta(const Torvane::Meta::CarMeta& meta);
    engine::Object& GetCarViaMetricsID(int legacyCarID);

    /// The descendant of `car` with that name (with twins, the last one met); also kept in `dummy`.
    engine::Object* FindObjectByName(engine::Object& car, std::string_view name);
    /// Paints the body: a copy of the model's first paint, given the body texture and normal map
    /// chosen and the colour (six hex digits; text that is no colour keeps the paint's own).
    void SetCarColor(engine::Object& car, const std::string& color);
    /// Every slot of `paint`'s name under `parent` gets `clone`.
    void AddPaintToChildObjects(engine::Object& parent, const engine::Material& paint);
    /// Gives the part's paint slot the rust layer that the body shop works on.
    void AddRustPaint(engine::Object& car, engine::Object& part);
    /// Every slot of the part but its tyre rubber gets the rust look.
    void AddRustPaintToTires(engine::Object& part);
    /// Shows one breakage of types 1 to 3 on the car.
    void AddBreakage(engine::Object& car, int breakageID);

protected:
    void Awake() override;

private:
    // What a save row asks the car to look like.
    struct RowLook {
        int dictCarID;
        std::string color;
        int texture;
        int normal;
        std::optional<int> backstage;
        std::vector<int> breakages;
        bool logFaults;
    };

    engine::Object& ChooseModel(const std::string& prefabName);
    engine::Object& BuildFromRow(const RowLook& look);
    static std::optional<int> GarageBackstage();
    void ApplySurface(int texture, int normal);
    void ShowCrash(engine::Object& car, engine::Object& part, const std::string& name, bool tryCrashed);
};

/// A colour written as HTML writes one ("#RGB", "#RRGGBB" or "#RRGGBBAA"), or nothing.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);
