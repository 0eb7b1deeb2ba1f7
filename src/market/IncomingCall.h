// The ringing popup of a buyer's call ("Incoming Call Popup"): the buyer's caller card with answer
// and decline. The energy timer sets `Variables::selectedCarID` to the car that is due, clears
// `buyerDiagnosticsCompleted`, places the template under the screen's canvas, calls InitWindow and
// opens it. Answering loads the buyer's dialog ("IncomingCall"); declining puts the car back on sale
// with a new asking price and call time.
#pragma once

#include "market/CallerCard.h"

class IncomingCall final : public engine::ComponentOf<IncomingCall, Torvane::Calls::CallerCard> {
public:
    /// Picks a buyer whose price range holds the asking price, finds or makes the contact, fills the
    /// card and counts the call; `Variables::selectedSellerID` becomes the contact.
    void InitWindow();
    /// The answer button.
    void AnswerCall();
    /// The decline button: a new sale time, then the popup closes.
    void EndCall();
    /// Waits while the phone rings; the popup stays until the player answers or declines.
    engine::Routine CloseWindow();
    /// The decline's new asking price and call time, counted from what the player paid.
    void UpdateSaleTime();

protected:
    void Awake() override;
    engine::Routine Ringing() override { return CloseWindow(); }

private:
    /// Answer or decline taken; a second tap does nothing.
    bool answered = false;
};
