// The caller card that both ringing popups show: who is on the line, how many calls and purchases
// the player has had with them, and a one-line reputation hint. It also finds or makes that person:
// a contact is a save `Sellers` row made from a seller template and two name parts, or an earlier
// contact of the same temperament met again.
//
// One implementation serves both popups; `OutgoingCall` and `IncomingCall` derive from it and add
// what differs (the offer's seller written back, the waiting routine, the odds of a known contact).
// The component sits on the popup's window object next to its `WindowUIE`.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/MetricsTypes.h"

#include <string>

namespace Torvane::Calls {

class CallerCard : public BrennBehavior {
public:
    // Set by the template.
    engine::Handle<engine::Object> avatarImage;
    engine::Handle<engine::Object> callerName;
    engine::Handle<engine::Object> hint;
    engine::Handle<engine::Object> totalConversations;
    engine::Handle<engine::Object> totalPurchases;
    engine::Handle<engine::Object> currentTime;

    /// The face of a caller not met before.
    static constexpr int kUnknownFace = 114;

    /// A new contact from seller template `callerID`; returns its id (0 when the template is missing).
    int CreateNewCaller(int callerID);
    /// A random earlier contact of the template's temperament, or a new one when there is none.
    int FindExistingCaller(int callerID);
    /// The localised hint of the contact, "" when none applies.
    std::string GetHint(int sellerID);
    /// Fills the card for contact `foundUser` and starts the popup's waiting routine.
    void UpdateWindow(int foundUser);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    CallerCard() = default;
    CallerCard(const CallerCard&) = default;

    /// Whether the next call is with somebody new, by the saved call count; past the first calls a
    /// 1..10 draw of at most `knownUpTo` meets a known contact.
    bool NextCallerIsNew(int knownUpTo);
    /// The contact for a call with template `callerID`: a new one, or a known one when `fresh` is false.
    int PrepareCaller(int callerID, bool fresh);
    /// One more call with the contact, in the save; buyer calls are also counted apart.
    void CountCall(int sellerID, bool incoming);

    /// Runs before the card is filled (the outgoing popup writes the offer's seller).
    virtual void OnCallerFound(int) {}
    /// The popup's own wait while it rings.
    virtual engine::Routine Ringing() = 0;
};

}  // namespace Torvane::Calls
