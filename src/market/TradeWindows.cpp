/*
 * Fills and animates three windows from the car data they are given, taking prices, texts and the
 * rating decision from market::trade. In the offers list, Show builds the rows, a press on a buy
 * button remembers its row and fires an event, and Hide then takes that row out and empties the
 * list. The other two windows subscribe to their own open and close events in Start: one counts
 * experience up in a routine, the other ticks from Update until the sale time has come. Delayed
 * steps and routines hold the order of the animations together, so their durations depend on each
 * other.
 */
#include "market/TradeWindows.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/ui/ScrollTable.h"
#include "foundation/ui/Transition.h"
#include "foundation/ui/UiSound.h"
#include "market/CarViewUIE.h"
#include "market/InspectionView.h"
#include "market/MarketTexts.h"
#include "market/RewardedVideo.h"
#include "market/Utils.h"

#include <spdlog/spdlog.h>

namespace Torvane::UI {

using namespace engine;
namespace trade = market::trade;

namespace {

// Gives the object a CanvasGroup if it has none, so that callers can set or fade its alpha without
// checking.
CanvasGroup& GroupOf(Object& o) {
    auto* group = o.GetComponent<CanvasGroup>();
    return group ? *group : o.AddComponent<CanvasGroup>();
}

BrennObject& BrennOf(Object& o) {
    auto* b = o.GetComponent<BrennObject>();
    return b ? *b : o.AddComponent<BrennObject>();
}

Object* SceneCanvas(World& world) {
    return world.Find("Canvas");
}

}  // namespace

void CarsOffersViewUIE::Show(const std::vector<std::shared_ptr<const Meta::CarMeta>>& cars) {
    object().SetActive(true);
    GroupOf(object()).alpha = 0;
    // Hide leaves the table faded out; without this a list shown after a purchase would stay
    // invisible.
    GroupOf(scrollTable->object()).alpha = 1;
    // Hide moved the bought row out of the table, so RemoveAllRows no longer reaches it and it has
    // to be destroyed here.
    if (selectedOffer) {
        World().Destroy(*selectedOffer);
        selectedOffer = {};
    }
    UpdateList(cars);
    StartRoutine(Transition::FadeIn(GroupOf(object()), 0.15f));
    // The award is offered in the language of the run, whatever the device's own locale says.
    if (vkTablet && int(G::O->Metrics->GetVariable("vk_award_got").number) == 0 && G::O->L10n &&
        G::O->L10n->lang() == Language::Russian) {
        // The delayed call holds its own copy of the handle and tests it again, since the tablet
        // may be gone 0.3 seconds later.
        Handle<Object> tablet = vkTablet;
        PerformWithDelay(0.3f, [tablet] {
            if (!tablet) {
                return;
            }
            for (auto& component : tablet->components()) {
                // IOfferPanel is an interface, so the tablet's components are tried one by one for
                // it.
                auto* panel = dynamic_cast<market::IOfferPanel*>(component.get());
                if (panel && panel->IsOffered()) {
                    panel->Show();
                }
            }
        });
    }
    CountShowing();
}

void CarsOffersViewUIE::CountShowing() {
    const int shows = int(G::O->Metrics->GetVariable("cars_offers_show_counter").number) + 1;
    // Stored before the decision, so a showing counts whether or not the rating window opens.
    G::O->Metrics->SetVariable("cars_offers_show_counter", shows);
    const int rating = int(G::O->Metrics->GetVariable("is_rated").number);
    trade::RatingRates rates;
    if (G::O->Settings) {
        // The order is that of RatingRates: unrated, bad, good. Without settings the defaults of
        // the struct stay.
        rates = {G::O->Settings->defaultRatingDisplayRate, G::O->Settings->badRatingDisplayRate,
                 G::O->Settings->goodRatingDisplayRate};
    }
    const bool ask = trade::ShowRateWindow(shows, rating, rates);
    print("showRateWindow: ", ask);
    if (ask && World().HasTemplate("wnd_Rate")) {
        if (Object* canvas = SceneCanvas(World())) {
            if (auto* window = World().Instantiate("wnd_Rate", canvas).GetComponent<WindowUIE>()) {
                window->Open();
            }
        }
    }
}

void CarsOffersViewUIE::UpdateList(const std::vector<std::shared_ptr<const Meta::CarMeta>>& cars) {
    print("UpdateList");
    scrollTable->RemoveAllRows();
    for (const auto& car : cars) {
        print("OFFER " + std::to_string(car->dict->id));
        Object& offer = World().Instantiate(offerPrefab);
        BrennObject& row = BrennOf(offer);
        FillCarTexts(row, *car);
        scrollTable->AddRow(offer);
        Object& buy = row.children()["BuyButton"].object();
        if (auto* button = buy.GetComponent<Button>()) {
            // The listener keeps a handle, not the reference, and so ignores a press that comes
            // after the button is destroyed.
            Handle<Object> pressed = buy.handle();
            button->onClick.AddListener(this, [this, pressed] {
                if (pressed) {
                    OnBuyButtonPress(*pressed);
                }
            });
        }
        // The button's address is the key by which OnBuyButtonPress finds the car again.
        offersData[&buy] = car;
        PhotographCar(World(), row, car, carPrefab);
    }
}

void CarsOffersViewUIE::OnBuyButtonPress(Object& button) {
    auto found = offersData.find(&button);
    Transform* offer = button.transform.parent();
    if (found == offersData.end() || !offer) {
        return;
    }
    // Set before the event goes out, because Hide does nothing without a selected offer and a
    // listener may call it at once. The button's parent is taken as the row, so the button must
    // stay a direct child of it.
    selectedOffer = offer->object().handle();
    Transform* frame = offer->Find("CarFrame");
    eventButtonBuyPress.Invoke(found->second, frame ? frame->object() : offer->object());
}

// When nothing was bought or selected, callBack is not called either. Otherwise the list fades for
// 0.25 seconds, the bought row moves for another 0.25, and only then are the rows removed and
// callBack run.
void CarsOffersViewUIE::Hide(bool carPurchased, std::function<void()> callBack) {
    if (!carPurchased || !selectedOffer) {
        return;
    }
    // Taken out of the table first, so that the row neither fades with it nor goes with
    // RemoveAllRows; it stays until the next Show.
    selectedOffer->transform.SetParent(&transform(), true);
    StartRoutine(Transition::FadeOut(GroupOf(scrollTable->object()), 0.25f));
    if (Transform* buy = selectedOffer->transform.Find("BuyButton")) {
        buy->object().SetActive(false);
    }
    PerformWithDelay(0.25f, [this, callBack = std::move(callBack)] {
        if (selectedOffer) {
            StartRoutine(Transition::MoveRect(RectTransform::Of(*selectedOffer), Vec3(0, -105, 0), 0.25f));
        }
        PerformWithDelay(0.25f, [this, callBack] {
            // Must come before the rows are removed, as the galleries are found by searching the
            // children of this view.
            ClearCarImages();
            scrollTable->RemoveAllRows();
            if (callBack) {
                callBack();
            }
        });
    });
}

void CarsOffersViewUIE::ClearCarImages() {
    for (auto* gallery : object().GetComponentsInChildren<Torvane::CarViewUIE>(true)) {
        gallery->ClearCarImages();
    }
}

// Points the handles of a cloned view at the cloned objects; a new handle field needs its line
// here.
void CarsOffersViewUIE::RemapReferences(const CloneMap& map) {
    map.Remap(scrollTable);
    map.Remap(vkTablet);
    map.Remap(selectedOffer);
}

void CarSoldWindowUIE::Start() {
    WindowUIE::Start();
    eventOpen.AddListener(this, &CarSoldWindowUIE::OnOpened);
    eventClose.AddListener(this, &CarSoldWindowUIE::OnClosed);
}

// Pictures and slots are prepared before the base class opens the window, so the next cars are
// already small and transparent when it appears. With two entries in nextCars the third slot is
// switched off, and CountUp later passes over it.
void CarSoldWindowUIE::Open() {
    if (RawImage* photo = children()["CarImage"].rawImage(); photo && soldCar) {
        Torvane::Utils::CreateCarImage(World(), carPrefab, soldCar, *photo, "Front Right");
    }
    for (size_t n = 1; n <= 3; ++n) {
        BrennObject& slot = children()["NextLevelCar" + std::to_string(n)];
        if (n > nextCars.size()) {
            slot.object().SetActive(false);
            continue;
        }
        const auto& car = *nextCars[n - 1];
        if (RawImage* photo = children()["LevelCarImage" + std::to_string(n)].rawImage()) {
            Torvane::Utils::CreateCarImage(World(), carPrefab, car.id, *photo, "Front Bumper");
        }
        children()["LevelValue" + std::to_string(n)].textMesh()->SetText(std::to_string(car.min_level));
        // Revealed once the count-up is done.
        slot.transform().SetLocalScale(Vec3(0.6f, 0.6f, 1));
        GroupOf(slot.object()).alpha = 0;
    }
    WindowUIE::Open();
}

void CarSoldWindowUIE::OnOpened(WindowUIE&) {
    if (soldCar) {
        children()["CarName"].textMesh()->SetText(soldCar->dict->car_name);
        // The final price counts only once it is above 0; until then the car's listed price is
        // shown.
        const int price =
            soldCar->metric->final_price > 0 ? soldCar->metric->final_price : soldCar->metric->price;
        children()["PriceText"].textMesh()->SetText(Brenn::Utils::FormatNumber(price, 3, "."));
    }
    StartRoutine(Transition::Bounce(children()["PriceText"].transform(), 0.3f, 0.1f, 0.5f));
    StartRoutine(CountUp());
    for (const char* glow : {"XpGlowTop", "XpGlowBottom"}) {
        StartRoutine(Transition::Pulse(children()[glow].transform(), 1.5f, 0.1f, 0.3f));
    }
    // The texts and the count-up run for the first opening only.
    eventOpen.RemoveListener(this, &CarSoldWindowUIE::OnOpened);
}

// Adds 2 points per step with a pause of 0.01 seconds, then writes the exact total: 5 XP shows 2,
// 4, 5. With 0 XP the loop is skipped, and "0 XP" appears with the other sound. The slots of the
// next cars are revealed after the last number.
Routine CarSoldWindowUIE::CountUp() {
    PlayUiSound(xpPoints > 0 ? "tada" : "fail");
    Text& value = *children()["XpValue"].textMesh();
    for (std::optional<int> shown = trade::NextXpCount(0, xpPoints); shown;
         shown = trade::NextXpCount(*shown, xpPoints)) {
        value.SetText(std::to_string(*shown) + " XP");
        co_await Seconds(0.01);
    }
    value.SetText(std::to_string(xpPoints) + " XP");
    for (int n = 1; n <= 3; ++n) {
        BrennObject& slot = children()["NextLevelCar" + std::to_string(n)];
        if (slot.object().activeSelf()) {
            StartRoutine(Transition::Scale(slot.transform(), 1, 0.2f));
            StartRoutine(Transition::FadeIn(GroupOf(slot.object()), 0.4f));
        }
    }
}

void CarSoldWindowUIE::OnClosed(WindowUIE&) {
    // Ends a count-up or glow still running, so that nothing goes on writing to a closed window.
    StopAllRoutines();
    eventOpen.RemoveListener(this, &CarSoldWindowUIE::OnOpened);
    eventClose.RemoveListener(this, &CarSoldWindowUIE::OnClosed);
    if (RawImage* photo = children()["CarImage"].rawImage()) {
        photo->SetTexture(nullptr);
    }
    for (int n = 1; n <= 3; ++n) {
        if (RawImage* photo = children()["LevelCarImage" + std::to_string(n)].rawImage()) {
            photo->SetTexture(nullptr);
        }
    }
}

void CustomerWaitingWindowUE::Start() {
    WindowUIE::Start();
    eventOpen.AddListener(this, &CustomerWaitingWindowUE::OnOpened);
    eventClose.AddListener(this, &CustomerWaitingWindowUE::OnClosed);
}

void CustomerWaitingWindowUE::OnOpened(WindowUIE&) {
    for (const char* glow : {"GlowTop", "GlowBottom"}) {
        StartRoutine(Transition::Pulse(children()[glow].transform(), 1.5f, 0.3f, 0.6f));
    }
    startTimer = true;
    lastTimeUpdate = float(World().time().time);
    // Sets the first state of the buttons, since Tick leaves them alone when ads are enabled or no
    // car is set.
    ShowButtons(!enableAdsButton);
    // Ticks at once; otherwise the timer text would be out of date for the first timeUpdatePeriod.
    Tick();
}

void CustomerWaitingWindowUE::Update() {
    const float now = float(World().time().time);
    if (startTimer && now - lastTimeUpdate >= timeUpdatePeriod) {
        lastTimeUpdate = now;
        Tick();
    }
}

void CustomerWaitingWindowUE::Tick() {
    if (!carMeta) {
        return;
    }
    // Even seconds of game time show the colon and odd ones a space, which makes it blink at a
    // period of 1.
    const bool colon = int(World().time().time) % 2 == 0;
    const int left = int(carMeta->metric->sale_time - World().UnixNow());
    children()["TimerText"].textMesh()->SetText(trade::CountdownText(left, colon));
    if (left <= 0) {
        // Stops Update from ticking before the event goes out, so TimeIsUp is not sent again a
        // period later.
        startTimer = false;
        customerWaitingEvent.Invoke(EventName::TimeIsUp);
    }
    if (enableAdsButton) {
        return;
    }
    const int unit = G::O && G::O->Settings ? G::O->Settings->saleAccelEnergy : 5;
    priceEnergy = trade::WaitingEnergyPrice(left, unit);
    const bool affordable = G::O->Metrics->GetVariable("energy").number >= float(priceEnergy);
    // Decided anew on each tick, because the price falls with the wait: at unit 5, a player with
    // 45 energy cannot pay 50 at 95 seconds but can pay 45 at 85.
    ShowButtons(affordable);
    if (affordable) {
        Text& price = *children()["ButtonPriceText"].textMesh();
        price.SetText(std::to_string(priceEnergy));
        // The icon moves left by the width of the number, to keep clear of longer prices: a text
        // 30 wide puts it at x = -10.
        children()["ButtonPriceIcon"].rectTransform()->SetAnchoredPosition(
            {20 - price.preferredWidth(), -16});
    }
}

void CustomerWaitingWindowUE::ShowButtons(bool energy) {
    children()["ButtonAds"].object().SetActive(!energy);
    children()["ButtonEnergy"].object().SetActive(energy);
}

// The mode set in enableAdsButton picks the event, not the button pressed. The energy event goes
// out at once, the ads event only when the video request calls back.
void CustomerWaitingWindowUE::OnButtonPress() {
    if (!enableAdsButton) {
        customerWaitingEvent.Invoke(EventName::PressEnergyButton);
        return;
    }
    market::RequestRewardedVideo(*this, [this] { customerWaitingEvent.Invoke(EventName::PressAdsButton); });
}

// Unlike the sold window, this one keeps its listeners, so a later opening starts the timer again.
void CustomerWaitingWindowUE::OnClosed(WindowUIE&) {
    startTimer = false;
    StopAllRoutines();
    object().SetActive(false);
}

}  // namespace Torvane::UI
