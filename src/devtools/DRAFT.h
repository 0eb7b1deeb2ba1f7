// The button harness: test buttons of a developer screen bound to these methods. It writes what it
// does to the screen's log, opens the sold and the waiting windows over a car of the save, and is
// the only listener of their events.
#pragma once

#include "engine/scene/Handle.h"
#include "foundation/core/BrennBehavior.h"

#include <string>

namespace Torvane::UI {
class LabelUIE;
}

class DRAFT final : public engine::ComponentOf<DRAFT, BrennBehavior> {
public:
    engine::Handle<Torvane::UI::LabelUIE> labelUIE;
    /// Templates of the car-sold and the customer-waiting windows.
    std::string carSaleViewPrefab = "Trade Sold Window";
    std::string customerWaitingPrefab = "Customer Waiting Window";
    int increaseCurrencyStep = 10;

    void Test(const std::string& mess);
    void EventPlayerLevel(int level);
    void GoToScene(const std::string& sceneName);
    void ShowLabel();
    void ShowCarSoldWindow();
    void CustomerWaitingWindow();
    /// Adds `increaseCurrencyStep` to the saved number `currencyName` ("money", "energy").
    void AddCurrency(const std::string& currencyName);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void Log(const std::string& line);
};
