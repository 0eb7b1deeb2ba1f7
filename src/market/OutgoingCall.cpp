/*
 * Prepares the seller's contact, shows it on the card and counts the call, then moves to the
 * dialog scene once the ringing ends.
 */
#include "market/OutgoingCall.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "market/CallRules.h"

void OutgoingCall::InitWindow(int callerID) {
    const int contact = PrepareCaller(callerID, NextCallerIsNew(Torvane::Calls::kSellerKnownUpTo));
    if (contact == 0) {
        return;
    }
    UpdateWindow(contact);
    CountCall(contact, false);
}

engine::Routine OutgoingCall::StartOwnerDialog() {
    co_await engine::Seconds(kRingTime);
    World().LoadScene("OutgoingCall");
}

// The dialog scene finds its seller through the offer's `seller_id`, so the contact is stored
// there before that scene loads. A missing offer changes nothing.
void OutgoingCall::OnCallerFound(int foundUser) {
    DataManager& save = *G::O->Metrics;
    bool exists = false;
    auto offer = save.GetRowData<MetricsTypes::Search>(G::O->Variables->selectedCarID, exists);
    if (!exists) {
        return;
    }
    MetricsTypes::Search row = *offer;
    row.seller_id = foundUser;
    save.UpdateRowData(row);
}
