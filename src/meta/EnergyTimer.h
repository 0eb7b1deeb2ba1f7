// The game's clock for what happens while the player is elsewhere (`G::O->EnergyTimer`), one service
// of the persistent scene:
//
// - the free energy: `energyGetTime` is when the next gift may be claimed (0: now), kept with the
//   save's "free_energy_time"; `giveEnergy` pays the gift of a rewarded video;
// - the player's support id ("service_id"), made once, and the server's deliveries (energy, money,
//   tools granted by support), asked for once per start and booked in one transaction;
// - the buyer calls: every `saleTimePeriod` seconds, and once shortly after the scene loader is asked
//   for the garage, the search or the profile, the first car whose sale time has come rings with the
//   window template "Incoming Call Popup" over the screen's "Canvas". One call at a time, and none
//   over another open window (the seller's ringing popup, the sale popup): the car stays due and
//   rings at a later check.
//
// Deliveries come from a server the game does not control, so every member is checked: a reply of the
// wrong shape changes nothing, a member of the wrong type is ignored, sums are clamped to what the
// save holds exactly, and a tool that no reference row describes is skipped.
#pragma once

#include "foundation/core/BrennBehavior.h"
#include "foundation/net/HTTPClient.h"

#include <cstdint>
#include <string>

class EnergyTimer final : public engine::ComponentOf<EnergyTimer, BrennBehavior> {
public:
    /// UTC unix seconds from which free energy may be claimed; 0: no wait running.
    int64_t energyGetTime = 0;
    /// Seconds between two periodic buyer-call checks.
    float saleTimePeriod = 30;
    float saleTimeCounter = 0;
    /// Whole seconds since the start, kept current while a wait runs.
    int timeFromStartInt = 0;

    /// Entries of a delivery's tool list that are read; later ones are not.
    static constexpr int kToolsPerDelivery = 10;
    /// The largest whole number the save's single-precision numbers hold exactly (2^24).
    static constexpr int64_t kSavedNumberLimit = 16'777'216;
    static constexpr const char* kPopupTemplate = "Incoming Call Popup";

    /// One buyer-call check; acts only in the garage, the search and the profile.
    void checkCarSellTime();
    /// The same check after `delay` seconds.
    void checkCarSellTimeWithDelay(float delay);
    /// The reward of the energy video: the gift now, and the next one may be claimed at once.
    void giveEnergy();
    /// Starts a free-energy wait when none runs.
    void startWaiting();
    /// Asks the server for a delivery.
    void checkDelivery();
    /// The delivery's reply.
    void netListener(const HTTPClient::ResponseData& response);

    /// "free_energy_time" as seconds; "" and anything malformed read as 0 (the latter with a warning).
    static int64_t ParseWaitTime(const std::string& text);
    /// `saved` + `delivered`, clamped to the exactly held range; never lowers `saved`.
    static int64_t ClampedSum(int64_t saved, int64_t delivered);

protected:
    void Start() override;
    void Update() override;

private:
    bool CallWouldInterrupt() const;
    void OpenIncomingCall(engine::Object& canvas, int carId);
};
