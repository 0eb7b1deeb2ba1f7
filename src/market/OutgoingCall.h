// The ringing popup of a call to a seller ("Outgoing Call Popup"): the seller's caller card for five
// seconds, then the seller's dialog in the scene "OutgoingCall". The car card's call button places
// the template under the screen's canvas, opens it and calls InitWindow with the offer's seller
// template; the card itself charges the call's energy afterwards.
#pragma once

#include "market/CallerCard.h"

class OutgoingCall final : public engine::ComponentOf<OutgoingCall, Torvane::Calls::CallerCard> {
public:
    /// How long the phone rings before the seller answers.
    static constexpr float kRingTime = 5;

    /// Finds or makes the seller (template `callerID`, the offer's `seller_type`), fills the card,
    /// counts the call and starts the ringing. A template that gives no contact stops it all.
    void InitWindow(int callerID);
    /// The ringing: after kRingTime the seller's dialog loads.
    engine::Routine StartOwnerDialog();

protected:
    void OnCallerFound(int foundUser) override;
    engine::Routine Ringing() override { return StartOwnerDialog(); }
};
