// Fix 52: cleaning four sooty spark plugs by rubbing them. The plugs that came out of the engine stand
// in a row in front of the camera, black with soot; wherever the finger rubs, the painter wipes the
// soot layer away, and the bar follows the wiped share as the plugs' channel counters read it. When it
// is full the painter stops, the plugs come out clean and fly back to where they left their seats;
// the refit then screws in these plugs, named "Soot Spark Plug 1" to "Soot Spark Plug 4".
//
// The step owns the plugs it makes (they stay in the scene for the refit) and the painter, a scene
// object it switches off at the end. The car's rust panels stop counting and stop catching the
// painter for the rest of the workshop.
#pragma once

#include "engine/render/Material.h"
#include "repair/RepairStep.h"
#include "steps/service/ServiceRules.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace steps::service {

/// The plugs' names and where they wait: 0.47 ahead of the camera, 0.05 apart, raised by `kRowRise`.
inline constexpr const char* kCleanedPlug = "Soot Spark Plug ";
inline constexpr const char* kPlugSeatMarker = "Spark Plug Enter Position ";
inline constexpr float kRowAhead = 0.47f;
inline constexpr float kRowSpacing = 0.05f;
inline constexpr float kRowRise = 0.02f;
/// The layer a plug starts with: soot everywhere it can be rubbed, and, out of the camera's sight,
/// texels that already count, so that the measure starts at exactly 0.
inline constexpr std::array<uint8_t, 4> kSoot{30, 26, 22, 240};

/// One paintable part of a plug and the clean look it gets back at the end.
struct SootyPart {
    engine::Handle<engine::Object> part;
    std::vector<std::shared_ptr<engine::Material>> clean;
};

class RemoveSoot final : public engine::ComponentOf<RemoveSoot, RepairStep> {
public:
    /// The template of one plug (a model whose meshes are the clean plug).
    std::string sparkPlug = "Spark Plug";
    /// The painter: a PaintHitScreen with a sphere that wipes the red and alpha channels.
    engine::Handle<engine::Object> painter;
    /// The look of the sides the finger cannot reach.
    std::shared_ptr<engine::Material> rust;
    engine::Handle<engine::Object> hand;

    std::vector<engine::Handle<engine::Object>> sparkPlugs;
    float percVal = 0;
    bool isCompleted = false;
    float interpolateTime = 2;

    void gotoNextStep();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void InstantiateSparkPlug();
    engine::Routine MoveSparks();

    std::vector<SootyPart> parts_;
    IdleHint hint_{15, 2};
    float prevPercent_ = 0;
};

/// Makes a plug paintable: each sub-mesh of its meshes becomes a part of its own, whose sides within
/// 166 degrees of the way the plug faces (its local -y) take a soot layer that is counted, and whose
/// far sides keep the `back` look, uncounted. The camera sees 90 of those 166 degrees, and the brush
/// reaches a little round the edges, so nine tenths of what it sees, wiped, is about 0.55 of what is
/// counted.
std::vector<SootyPart> MakeSooty(engine::Object& plug, const std::shared_ptr<engine::Material>& back);

}  // namespace steps::service
