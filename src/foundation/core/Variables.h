// State that passes from one scene to the next in memory (the selected car, seller and breakage, the
// scan in progress, the pending rating prompt, the vibration switch) and three energy tunables. One
// component on the persistent root object; its fields reset to these defaults at every start. (The
// save's key/value table of the same name is another thing: it lives in the record store.)
#pragma once

#include "engine/scene/Component.h"

#include <memory>

class BreakageMeta;

class Variables final : public engine::ComponentOf<Variables> {
public:
    enum class DiagnosticsType { Buy = 0, Sell = 1 };

    /// A breakage in play, for the body-paint camera tool; no path of the game assigns it.
    std::shared_ptr<BreakageMeta> currentBrekage;
    /// The reference `Breakage` row being repaired.
    int currentBreakageId = 0;
    /// A `Search` row while buying, a `Garage` row otherwise.
    int selectedCarID = 0;
    int selectedSellerID = 0;
    /// The scan asked for in the current call has been done.
    bool buyerDiagnosticsCompleted = false;
    /// Whether the next scan is for a purchase (seller call) or a sale (buyer call).
    DiagnosticsType diagnosticsType = DiagnosticsType::Buy;
    int FreeEnergyWaitSeconds = 3600;
    int FreeEnergyAmount = 150;
    int CoinsVideoAmount = 150;
    /// Read by the steps on every vibration; desktop builds have no motor to drive.
    bool vibrationEnabled = true;
    /// A rating prompt is due the next time the garage opens.
    bool needToShowRate = false;

protected:
    void Start() override;
};

/// True on a desktop build (no vibration motor); false on a phone.
constexpr bool IsDesktopPlatform() {
#if defined(__ANDROID__)
    return false;
#else
    return true;
#endif
}
