// The builders of the two phone-call scenes.
#pragma once

#include "engine/scene/World.h"

namespace scenes::calls {

/// "OutgoingCall": the player phones the seller of an offer.
void BuildOutgoingCall(engine::World& world);
/// "IncomingCall": a buyer phones about a car for sale.
void BuildIncomingCall(engine::World& world);

}  // namespace scenes::calls
