// The transaction toast of the workshop: pops up for a moment with the paid item, the signed amount
// and the new balance, then fades out by itself. Its children "ItemName", "Price", "ActionName" and
// "AcccountBalance" carry the texts.
#pragma once

#include "foundation/core/UIElement.h"

#include <string>

namespace Torvane::UI {

enum class LabelMode { Sale = 0, Purchase = 1 };

class LabelUIE final : public engine::ComponentOf<LabelUIE, UIElement> {
public:
    /// Seconds the label stays before it starts to hide.
    float lifetime = 1.5f;

    void Show(LabelMode labelMode, const std::string& itemName, int price);

protected:
    void Start() override;

private:
    engine::Routine Hide();
    std::optional<engine::RoutineId> hideTimer_;
};

/// The price as the toast writes it: grouped by "." and, from 1,000 on, shortened with "k" or "M"
/// (450, 1.2k, 12k, 123k, 1.2M).
std::string ToastPrice(int price);

}  // namespace Torvane::UI
