/*
 * Appends a car's part materials to the model and returns their indices in a KitMaterials. A few
 * common ones go through slots in SharedMaterials and are reused once made, while the rest are
 * added anew on every call. The frame's age shifts colours and roughness, its suspension kit picks
 * the spring paint, and its engine kit picks the look of several engine bay parts.
 */
#include "bake/cars/kits/KitMaterials.h"

#include <algorithm>

namespace bake::cars::kits {
namespace {

using engine::Color;

// The returned index is a position in model.materials, so it holds only while earlier entries keep
// their places.
int Add(Model& model, const std::string& name, Color color, float metallic, float roughness) {
    model.materials.push_back({name, color, metallic, roughness});
    return static_cast<int>(model.materials.size() - 1);
}

// A negative slot means not made yet. Once it is filled, the name, colour and other values passed
// in are ignored, so the first caller decides the look. The slot holds an index into one model's
// list and must not be carried over to another model.
int Shared(Model& model, int& slot, const std::string& name, Color color, float metallic, float roughness) {
    if (slot < 0) {
        slot = Add(model, name, color, metallic, roughness);
    }
    return slot;
}

// Alpha comes out as 1 whatever the inputs hold, and t is not clamped here; the callers pass an
// age already held to 0..1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

KitMaterials AddKitMaterials(Model& model, SharedMaterials& shared, const CarFrame& frame) {
    // Age dulls metal and darkens plastic; the rust itself comes later, from the game.
    const float age = std::clamp(frame.age, 0.f, 1.f);
    // Runs from 0.15 for a new car to 0.5 for the oldest, so even at age 0 the worn materials are
    // a little rougher than their base figure.
    const float wear = 0.15f + 0.35f * age;
    const bool kit2109 = frame.suspension == SuspensionKit::Kit2109;
    const bool type2 = frame.engine == EngineKit::Type2;

    KitMaterials m;
    m.tire = Shared(model, shared.tire, "tire", Color(0.05f, 0.05f, 0.055f), 0, 0.9f);
    m.rim = Shared(model, shared.rim, "Rim", Color(0.72f, 0.73f, 0.75f), 1, 0.3f);
    m.chrome = Shared(model, shared.chrome, "Chrome", Color(0.9f, 0.9f, 0.92f), 1, 0.08f);
    m.blackPlastic =
        Shared(model, shared.blackPlastic, "Black Plastic", Color(0.06f, 0.06f, 0.065f), 0, 0.6f);
    m.rubber = Shared(model, shared.rubber, "Rubber", Color(0.04f, 0.04f, 0.045f), 0, 0.85f);

    // At age 0.5 wear is 0.325, giving colour (0.64, 0.63, 0.59) and roughness 0.43.
    m.steel = Add(model, "Zinc Steel", Mix(Color(0.78f, 0.78f, 0.74f), Color(0.5f, 0.48f, 0.44f), age), 1,
                  0.3f + wear * 0.4f);
    m.castIron = Add(model, "Cast Iron", Color(0.3f, 0.3f, 0.31f), 0.8f, 0.65f);
    m.disc = Add(model, "Brake Disc", Mix(Color(0.62f, 0.62f, 0.63f), Color(0.45f, 0.42f, 0.4f), age), 1,
                 0.35f + wear * 0.3f);
    // The colour switches at 0.55 rather than fading: below it the paint is plain red, from there
    // on a grey blue. That mix uses the whole age, so it starts already 55% of the way, at about
    // (0.23, 0.28, 0.38).
    m.caliper = Add(model, "Caliper Paint",
                    age < 0.55f ? Color(0.72f, 0.08f, 0.06f)
                                : Mix(Color(0.22f, 0.3f, 0.45f), Color(0.24f, 0.27f, 0.33f), age),
                    0.2f, 0.35f + wear * 0.3f);
    m.pad = Add(model, "Brake Pad", Color(0.2f, 0.19f, 0.18f), 0.3f, 0.8f);
    m.armPaint = Add(model, "Chassis Black", Color(0.07f, 0.07f, 0.075f), 0.3f, 0.45f + wear * 0.3f);
    // Follows the suspension kit, not the engine kit, so the two choices can combine freely.
    m.spring = Add(model, "Spring Paint", kit2109 ? Color(0.78f, 0.56f, 0.1f) : Color(0.66f, 0.1f, 0.08f),
                   0.2f, 0.35f + wear * 0.2f);
    m.damper = Add(model, "Damper", Color(0.12f, 0.12f, 0.13f), 0.5f, 0.4f);
    m.aluminium = Add(model, "Cast Aluminium", Mix(Color(0.7f, 0.7f, 0.69f), Color(0.52f, 0.5f, 0.46f), age),
                      1, 0.55f + wear * 0.2f);
    // The engine kit changes metallic and roughness along with the colour here, so keep the three
    // choices in step when editing one.
    m.valveCover = Add(model, "Valve Cover", type2 ? Color(0.55f, 0.09f, 0.07f) : Color(0.14f, 0.15f, 0.17f),
                       type2 ? 0.3f : 0.1f, type2 ? 0.5f : 0.4f);
    m.oilCap = Add(model, "Oil Cap", Color(0.9f, 0.7f, 0.08f), 0, 0.4f);
    m.hose = Add(model, "Hose", Color(0.045f, 0.045f, 0.05f), 0, 0.75f);
    m.belt = Add(model, "Belt", Color(0.08f, 0.08f, 0.085f), 0, 0.8f);
    m.radiatorCore = Add(model, "Radiator Core", Color(0.42f, 0.43f, 0.44f), 1, 0.5f);
    // Metallic goes from 0 to 1 for Type2: the tank is then shaded as bare yellowish metal instead
    // of dark plastic.
    m.radiatorTank = Add(model, "Radiator Tank", type2 ? Color(0.55f, 0.4f, 0.16f) : Color(0.1f, 0.1f, 0.11f),
                         type2 ? 1.f : 0.f, 0.5f);
    m.batteryCase = Add(model, "Battery Case", Color(0.09f, 0.09f, 0.1f), 0, 0.5f);
    m.batteryLabel =
        Add(model, "Battery Label", type2 ? Color(0.1f, 0.3f, 0.7f) : Color(0.95f, 0.72f, 0.1f), 0, 0.45f);
    m.batteryStripe = Add(model, "Battery Label Stripe", Color(0.95f, 0.95f, 0.93f), 0, 0.45f);
    m.batteryLid = Add(model, "Battery Lid", Color(0.16f, 0.16f, 0.17f), 0, 0.5f);
    // Lead is a soft, dull grey; polished, its caps facing the bay lamp burn out to white.
    m.lead = Add(model, "Lead", Color(0.36f, 0.37f, 0.39f), 0.25f, 0.8f);
    m.redPlastic = Add(model, "Red Plastic", Color(0.75f, 0.08f, 0.06f), 0, 0.45f);
    m.reservoir = Add(model, "Reservoir Plastic", Color(0.86f, 0.86f, 0.82f), 0, 0.35f);
    m.washerFluid = Add(model, "Washer Fluid", Color(0.15f, 0.45f, 0.85f), 0, 0.2f);
    m.booster = Add(model, "Booster Paint", Color(0.1f, 0.1f, 0.11f), 0.6f, 0.35f);
    // Coil and leads differ between the engine kits in colour alone; age has no effect on them.
    m.coil =
        Add(model, "Ignition Coil", type2 ? Color(0.1f, 0.1f, 0.1f) : Color(0.17f, 0.17f, 0.19f), 0, 0.45f);
    m.wire =
        Add(model, "Ignition Lead", type2 ? Color(0.08f, 0.08f, 0.09f) : Color(0.2f, 0.35f, 0.75f), 0, 0.5f);
    m.ceramic = Add(model, "Insulator", Color(0.94f, 0.94f, 0.92f), 0, 0.25f);
    m.spark = Add(model, "Spark", Color(1.f, 0.88f, 0.4f), 0, 0.2f);
    return m;
}

}  // namespace bake::cars::kits
