// The developer screens on the tour: the inspection view, the offers, the sale view, the button
// harness with the windows it opens, the background load, the dial, the model viewer and the workshop
// on the older sequencer and the body-paint camera editor, each opened and worked by pointer. Every screen is
// checked for text that overflows its box and for buttons that something covers.
#include "devtools/CarPaintEditor.h"
#include "devtools/DRAFT.h"
#include "devtools/DevControls.h"
#include "devtools/DevLog.h"
#include "engine/paint/PaintComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/core/Global.h"
#include "foundation/core/Utils.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CarGenerator.h"
#include "market/CarViewUIE.h"
#include "market/InspectionView.h"
#include "market/SaleView.h"
#include "market/TradeWindows.h"
#include "playtest/Commands.h"
#include "playtest/Layout.h"
#include "playtest/repairs/Players.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairControllerClone.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <map>

namespace playtest {
namespace {

using namespace engine;

// The log lines of the screen so far.
const std::deque<std::string>& LogLines(Driver& driver) {
    // Hands out the log's own history by reference, not a copy, so it must not be kept past the
    // life of the log.
    auto* log = driver.world().FindObjectOfType<devtools::DevLog>();
    if (!log) {
        throw Failure("the developer screen has no log");
    }
    return log->history();
}

// Matches a substring in the whole kept history, so a line logged before the call also counts. A
// wait on text that was already logged ends at once and proves nothing about the latest tap.
bool Logged(Driver& driver, const std::string& part) {
    for (const auto& line : LogLines(driver)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void WaitLogged(Driver& driver, const std::string& part, double limit) {
    driver.WaitUntil([&] { return Logged(driver, part); }, limit, "the log line '" + part + "'");
}

bool Visible(const Object& o) {
    return o.activeInHierarchy() && CanvasGroup::AlphaOf(o) > 0.05f;
}

// Inside a mask that cuts away the point: a list row scrolled out of view.
bool MaskedAt(const Object& o, Vec2 point) {
    // Starts at the parent, so a mask on the object itself is not considered. With nested masks,
    // one that excludes the point is enough. Only the point is tested: a row cut in half still
    // counts as visible while its centre is inside.
    for (const Transform* t = o.transform.parent(); t; t = t->parent()) {
        if (t->object().GetComponent<RectMask2D>()) {
            if (!RectTransform::Of(const_cast<Object&>(t->object())).WorldRect().Contains(point)) {
                return true;
            }
        }
    }
    return false;
}

/// No text overflows its box, and nothing covers a button that can be seen.
void CheckScreen(Driver& driver, const std::string& screen) {
    // Hidden and empty texts are passed over, since an overflow there can't be seen.
    for (auto* text : driver.world().FindObjectsOfType<Text>()) {
        if (Visible(text->object()) && !text->text().empty() && text->overflows()) {
            throw Failure(
                fmt::format("{}: the text of '{}' overflows its box", screen, text->object().Path()));
        }
    }
    // An open window covers the screen below it on purpose; then only its own buttons count.
    const Object* window = nullptr;
    // Should the search return several windows, the last one stands. With none the pointer stays
    // null and every button on the screen is considered.
    for (auto* w : driver.world().FindObjectsOfType<WindowUIE>()) {
        window = &w->object();
    }
    for (auto* button : driver.world().FindObjectsOfType<Button>()) {
        // Buttons are skipped when faded out, when their group lets raycasts through, or when they
        // lie outside the open window. None of them is meant to take the finger, so being covered
        // is no fault.
        const Object& o = button->object();
        if (!Visible(o) || !CanvasGroup::AllowsRaycasts(o) ||
            (window && !o.transform.IsChildOf(window->transform))) {
            continue;
        }
        const Vec2 centre = RectTransform::Of(const_cast<Object&>(o)).WorldRect().center();
        if (MaskedAt(o, centre)) {
            continue;
        }
        repairs::RequireReachable(driver, centre, &o);
    }
}

// Checks that the element is what the finger would reach before tapping, so that a covered button
// fails here by name instead of the tap landing on whatever lies above it.
void TapOn(Driver& driver, Object& element) {
    const Vec2 at = CentreOf(driver, element);
    repairs::RequireReachable(driver, at, &element);
    driver.Tap(at);
}

// Loads a developer scene and polls the given condition, which should name something that only the
// finished screen has. A tenth of a second is run first, so the condition isn't asked straight
// after the load call.
void Open(Driver& driver, const std::string& scene, const std::function<bool()>& ready, double limit = 8) {
    driver.world().LoadScene(scene);
    driver.RunFor(0.1);
    driver.WaitUntil(ready, limit, "the developer screen " + scene);
}

// One car image without a texture is enough for false, as is a missing root. A root with no image
// of either name gives true, so this tells that no photo is pending, not that one exists.
bool PhotoDrawn(Driver& driver, const std::string& under) {
    Object* root = driver.world().Find(under);
    if (!root) {
        return false;
    }
    for (auto* image : root->GetComponentsInChildren<RawImage>()) {
        if (image->object().name == "CarImage1" || image->object().name == "CarImage") {
            if (!image->texture()) {
                return false;
            }
        }
    }
    return true;
}

// Works the inspection in the order a player would: swipe the gallery, scan, then start a repair
// from the first card. The repair step depends on the scan, which is what brings up the cards.
void Inspection(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevInspection", [&] { return world.Find("ScanButton") && PhotoDrawn(driver, "CarView"); });
    driver.RunFor(0.5);
    driver.Shot("dev-inspection");
    CheckScreen(driver, "the inspection view");

    auto* gallery = world.FindObjectOfType<Torvane::CarViewUIE>();
    const int energy = int(G::O->Metrics->GetVariable("energy").number);
    TapOn(driver, Find(driver, "RightArrow"));
    driver.RunFor(0.4);
    // One press of the right arrow must land on index 2 and leave the energy as it was, which is
    // why the energy is read before the tap.
    if (gallery->currentImgIndex != 2 || int(G::O->Metrics->GetVariable("energy").number) != energy) {
        throw Failure(
            fmt::format("the inspection's gallery shows photo {} after a free swipe, energy {} -> {}",
                        gallery->currentImgIndex, energy, G::O->Metrics->GetVariable("energy").number));
    }
    TapOn(driver, Find(driver, "LeftArrow"));

    TapOn(driver, Find(driver, "ScanButton"));
    // The start must be logged within a second. The two seconds after it put the picture in the
    // middle of the scan, and the longer limit then covers the rest of it.
    WaitLogged(driver, "StartScan", 1);
    driver.RunFor(2);
    driver.Shot("dev-inspection-scanning");
    WaitLogged(driver, "CompleteScan", 6);
    driver.RunFor(0.6);
    driver.Shot("dev-inspection-scanned");
    auto* view = world.FindObjectOfType<Torvane::UI::CarInspectionViewUIE>();
    const size_t cards = view->breakages.size();
    int shown = 0;
    for (auto& card : view->breakages) {
        // The comparison adds 1 for each card that is active and practically opaque, so a card
        // stuck partway through its fade is not counted.
        shown += card->object().activeInHierarchy() && CanvasGroup::AlphaOf(card->object()) > 0.99f;
    }
    // Three numbers must agree: cards in the view, cards fully shown and breakages of the car.
    // Zero is refused as well, because an empty list would make them agree without showing
    // anything.
    if (cards != view->carMeta->breakages.size() || shown != int(cards) || cards == 0) {
        throw Failure(fmt::format("the scan shows {} of {} cards for {} breakages", shown, cards,
                                  view->carMeta->breakages.size()));
    }
    // Cards come in rows of two, so 5 breakages take three rows and leave one place over. The
    // search must then find 5 items; a sixth would be the unused right card still showing.
    if (cards % 2 == 1 && world.FindObjectsOfType<Torvane::UI::BreakageItemUIE>().size() != cards) {
        throw Failure("the last row of an odd list shows an empty right card");
    }
    CheckScreen(driver, "the scanned inspection view");
    Object& first = view->breakages.front()->object();
    TapOn(driver, first.transform.Find("Button")->object());
    WaitLogged(driver, "InitiateRepair", 1);
}

void Offers(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevOffers", [&] { return world.Find("BuyButton") && PhotoDrawn(driver, "OffersView"); });
    driver.RunFor(0.5);
    driver.Shot("dev-offers");
    CheckScreen(driver, "the offers");
    TapOn(driver, Find(driver, "BuyButton"));
    WaitLogged(driver, "eventButtonBuyPress", 1);
    // The list scrolls to the offers below.
    const Vec2 middle = driver.screenSize() * 0.5f;
    // Screen y grows upwards, so this drags the finger up by 30% of the height and pulls the lower
    // offers into view.
    driver.Drag(middle, middle + Vec2(0, driver.screenSize().y * 0.3f));
    driver.RunFor(0.8);
    driver.Shot("dev-offers-scrolled");
}

// Drives the price slider to both ends and then offers the car. The top must ask exactly the
// highest price, and a price below the old one must need no waiting time.
void Sale(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevSale", [&] { return world.Find("Handle") && PhotoDrawn(driver, "SaleView"); });
    driver.RunFor(0.5);
    driver.Shot("dev-sale");
    CheckScreen(driver, "the sale view");
    auto* selector = world.FindObjectOfType<Torvane::UI::PriceSelectorUIE>();
    auto number = [&] { return Find(driver, "ButtonNumber").GetComponent<Text>()->text(); };
    const Vec2 knob = CentreOf(driver, Find(driver, "Handle"));
    const float trackEnd = RectTransform::Of(Find(driver, "PriceTrack")).WorldRect().xMax();
    // The drag ends 40 units beyond the track, so the knob is pushed against its end whatever its
    // own width. The text is then compared with the maximum put through the same number format,
    // since the label holds formatted text.
    driver.Drag(knob, {trackEnd + 40, knob.y});
    driver.RunFor(0.3);
    if (number() != Brenn::Utils::FormatNumber(selector->maxNewPrice, 3, ".")) {
        throw Failure(
            fmt::format("the slider at its end asks {} instead of {}", number(), selector->maxNewPrice));
    }
    // Kept only for the failure message below, to show the waiting time at the highest price
    // beside the one at the lowest.
    const std::string wait = Find(driver, "TimerValue").GetComponent<Text>()->text();
    driver.Shot("dev-sale-highest");
    // The knob has moved with the first drag, so its position is read again; pressing at the old
    // spot would miss it.
    const Vec2 high = CentreOf(driver, Find(driver, "Handle"));
    driver.Drag(high, {RectTransform::Of(Find(driver, "PriceTrack")).WorldRect().x + 60, high.y});
    driver.RunFor(0.3);
    // Near the start the price must be strictly below the old one, and the timer must read 00:00.
    if (selector->currentPrice >= selector->oldPrice ||
        Find(driver, "TimerValue").GetComponent<Text>()->text() != "00:00") {
        throw Failure(
            fmt::format("the slider near its start asks {} against the old {}, wait {} (at the end {})",
                        selector->currentPrice, selector->oldPrice,
                        Find(driver, "TimerValue").GetComponent<Text>()->text(), wait));
    }
    driver.Shot("dev-sale-lowest");
    TapOn(driver, Find(driver, "SaleButton"));
    WaitLogged(driver, "carSaleViewEvent OfferedForSale", 1);
}

// Presses the harness buttons one by one and checks each effect through the log, a game variable
// or the window it opens. Each window is closed before the next button is pressed, since it would
// cover the harness. The background load comes last because it replaces this screen with the dial.
void Harness(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevHarness", [&] { return world.Find("TestButton") != nullptr; });
    driver.RunFor(0.3);
    CheckScreen(driver, "the button harness");
    TapOn(driver, Find(driver, "TestButton"));
    WaitLogged(driver, "DRAFT TEST MESS: hello", 1);
    TapOn(driver, Find(driver, "LevelButton"));
    WaitLogged(driver, "PlayerEvent NewLevel 5", 1);
    TapOn(driver, Find(driver, "LabelButton"));
    WaitLogged(driver, "LABEL", 1);
    driver.RunFor(0.3);
    driver.Shot("dev-harness-label");

    // Compared as a difference, so the starting balance doesn't matter: from 500, two presses of
    // +10 must give 520.
    const int money = int(G::O->Metrics->GetVariable("money").number);
    TapOn(driver, Find(driver, "MoneyButton"));
    driver.RunFor(1.2);  // a tap locks nothing, but a hand is not that quick
    TapOn(driver, Find(driver, "MoneyButton"));
    driver.RunFor(0.3);
    if (int(G::O->Metrics->GetVariable("money").number) != money + 20) {
        throw Failure(fmt::format("two presses of +10 money took {} to {}", money,
                                  G::O->Metrics->GetVariable("money").number));
    }
    TapOn(driver, Find(driver, "EnergyButton"));
    driver.RunFor(0.3);

    TapOn(driver, Find(driver, "SoldButton"));
    driver.WaitUntil(
        [&] {
            // world.Find is asked first because the Find helper throws when the name is absent,
            // which would end the wait before the window has opened. The text must match in full,
            // so passing values of the count-up don't end it.
            return world.Find("XpValue") && Find(driver, "XpValue").GetComponent<Text>()->text() == "285 XP";
        },
        10, "the sold window's count-up to 285 XP");
    driver.WaitUntil([&] { return PhotoDrawn(driver, "Trade Sold Window"); }, 5, "the sold car's photo");
    driver.RunFor(0.8);
    driver.Shot("dev-sold-window");
    CheckScreen(driver, "the sold window");
    TapOn(driver, Find(driver, "ContinueButton"));
    driver.WaitUntil([&] { return !world.Find("Trade Sold Window"); }, 2, "the sold window to close");

    TapOn(driver, Find(driver, "WaitingButton"));
    driver.WaitUntil([&] { return world.Find("TimerText") && world.Find("ButtonAds"); }, 2,
                     "the waiting window");
    driver.RunFor(1.5);
    const std::string timer = Find(driver, "TimerText").GetComponent<Text>()->text();
    // The countdown must be five characters, as in 04:59, and not yet at zero. A shorter form such
    // as 4:59 fails.
    if (timer.size() != 5 || timer == "00:00") {
        throw Failure("the waiting window counts down '" + timer + "'");
    }
    driver.Shot("dev-waiting-window");
    CheckScreen(driver, "the waiting window");
    TapOn(driver, Find(driver, "CloseButton"));
    driver.WaitUntil([&] { return !world.Find("TimerText"); }, 2, "the waiting window to close");

    // The background load brings up the dial once it is ready.
    TapOn(driver, Find(driver, "BackgroundLoadButton"));
    WaitLogged(driver, "Loading started", 1);
    driver.WaitUntil([&] { return world.FindObjectOfType<Test3Script>() != nullptr; }, 5,
                     "the background load");
}

// Holds the finger on the dial and moves it around the centre, checking that the rotator follows.
// It opens no scene of its own: the background load at the end of Harness must have brought the
// dial up.
void Dial(Driver& driver) {
    auto& world = driver.world();
    driver.RunFor(0.3);
    CheckScreen(driver, "the dial");
    Object& face = Find(driver, "DialFace");
    Object& rotator = Find(driver, "Rotator");
    const Rect r = RectTransform::Of(face).WorldRect();
    const Vec2 centre = r.center();
    // 40% of the width from the centre keeps the finger inside the face, whose edge is at 50%.
    const float reach = r.width * 0.4f;
    auto angle = [&] { return rotator.transform.localEulerAngles().z; };
    driver.Press(centre + Vec2(reach, 0));
    driver.RunFor(0.2);
    // Straight right is zero degrees, but a slight turn the other way can read just under a full
    // circle. At 359.7 the first test fails and the second gives 0.3, so the reading is accepted.
    if (std::fabs(angle()) > 0.5f && std::fabs(angle() - 360) > 0.5f) {
        throw Failure(fmt::format("the dial held straight right reads {}", angle()));
    }
    // The finger stays down from the press until the release, so these moves are one continuous
    // drag. A quarter turn from right to up must read 90, within 1.5 degrees.
    driver.MoveOver(centre + Vec2(0, reach), 0.5);
    driver.RunFor(0.2);
    if (std::fabs(angle() - 90) > 1.5f) {
        throw Failure(fmt::format("the dial held straight up reads {}", angle()));
    }
    driver.MoveOver(centre + Vec2(-reach, 0), 0.5);
    driver.RunFor(0.1);
    driver.Shot("dev-dial");
    driver.Release();
    (void)world;
}

// Checks that the orbit camera turns with the pointer and respects its tilt limits. The scene
// counts as ready only once All_Cars has a child, because the holder can exist before a car is in
// it.
void Model(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevModel", [&] {
        auto* cars = world.Find("All_Cars");
        return cars && cars->transform.childCount() > 0;
    });
    driver.RunFor(0.5);
    driver.Shot("dev-model");
    CheckScreen(driver, "the model viewer");
    auto* orbit = world.FindObjectOfType<cameraRotateAroundTarget>();
    const float yaw = orbit->x;
    const Vec2 middle = driver.screenSize() * 0.5f;
    // The pointer is only moved, never pressed, so the camera has to follow plain motion. A sweep
    // of 30% of the width must turn it by at least 5 degrees.
    driver.MoveTo(middle);
    driver.MoveOver(middle + Vec2(driver.screenSize().x * 0.3f, 0), 0.6);
    if (std::fabs(orbit->x - yaw) < 5) {
        throw Failure(
            fmt::format("the orbit camera turned {} degrees for a sweep of the pointer", orbit->x - yaw));
    }
    driver.Shot("dev-model-turned");
    // However far the pointer goes, the camera never tilts past its limits.
    for (float dy : {0.45f, -0.9f, 0.9f}) {
        // Each move starts where the last one ended. From mid-height the finger goes to 95% of the
        // screen height, down to 5% and back to 95%, pushing towards both limits.
        driver.MoveOver(driver.fingerAt() + Vec2(0, driver.screenSize().y * dy), 0.4);
        if (orbit->y < float(orbit->yMinLimit) || orbit->y > float(orbit->yMaxLimit)) {
            throw Failure(fmt::format("the orbit camera tilted to {}", orbit->y));
        }
    }
}

// Plays the fault named by the current breakage variable through the older sequencer, one step at
// a time, up to the completion button.
void OldWorkshop(Driver& driver) {
    auto& world = driver.world();
    Open(driver, "DevWorkshop", [&] { return world.FindObjectOfType<RepairControllerClone>() != nullptr; });
    auto* sequencer = world.FindObjectOfType<RepairControllerClone>();
    std::map<int, std::function<void(Driver&, Object&)>> players;
    for (const auto& family :
         {repairs::JackAndBonnetPlayers(), repairs::FasteningPlayers(), repairs::SlidePlayers()}) {
        for (auto& entry : family) {
            // The three families are merged into one map by fix number; if two hold the same
            // number, the later family wins.
            players[entry.fix] = entry.play;
        }
    }
    const auto fault = G::O->Dictionary->GetRowData<DictTypes::Breakage>(G::O->Variables->currentBreakageId);
    // The fault stores its fixes as a JSON array of numbers, and they are played in that order.
    // The sequencer must activate each step in turn, or the wait below runs out.
    for (const auto& entry : nlohmann::json::parse(fault->fixes_list)) {
        const int fix = entry.get<int>();
        Object* step = nullptr;
        driver.WaitUntil(
            [&] {
                step = sequencer->StepObject(fix);
                return step && step->activeSelf();
            },
            5, fmt::format("the older workshop's step of fix {}", fix));
        driver.RunFor(1.5);
        if (fix == 1) {
            driver.Shot("dev-workshop");
        }
        // A step may finish by itself during the pause above and switch off; it is then left
        // alone. For one still active, at() throws if none of the three families covers its fix.
        if (step->activeSelf()) {
            players.at(fix)(driver, *step);
        }
    }
    driver.WaitUntil([&] { return world.Find("ContinueButton") != nullptr; }, 5,
                     "the older workshop's completion");
    driver.RunFor(0.6);
    driver.Shot("dev-workshop-done");
}

// The body-paint camera editor: a car from the drop-down, its panel in the camera view, a stroke of
// the scraper, and the saved view read back as a stored row would be.
void PaintEditor(Driver& driver) {
    // The steps build on each other: a car must be chosen before it is submitted, submitted before
    // the camera view can show its panel, and the view must be on before the panel is scraped and
    // the camera saved.
    auto& world = driver.world();
    Open(driver, "DevPaint", [&] {
        auto* e = world.FindObjectOfType<devtools::CarPaintEditor>();
        return e && !e->carIDs.empty();
    });
    driver.RunFor(0.3);
    CheckLayout(driver, Find(driver, "Canvas"), "the paint editor");
    auto* editor = world.FindObjectOfType<devtools::CarPaintEditor>();

    TapOn(driver, Find(driver, "CarsList"));
    driver.RunFor(0.5);
    driver.Shot("dev-paint-cars");
    // Options are numbered from zero, so Option1 is the second entry and must match index 1 of
    // carIDs.
    Object& car = Find(driver, "CarsList").transform.Find("Options")->Find("List")->Find("Option1")->object();
    TapOn(driver, car);
    driver.WaitUntil(
        [&] { return !Find(driver, "CarsList").transform.Find("Options")->object().activeSelf(); }, 2,
        "the car list to close");
    // Besides the choice, this checks the order of the list: the first id may not be smaller than
    // the last, as fits a list running from high to low.
    if (editor->ChosenCar() != editor->carIDs.at(1) || editor->carIDs.front() < editor->carIDs.back()) {
        throw Failure(fmt::format("the car list chose {} for its second option", editor->ChosenCar()));
    }

    TapOn(driver, Find(driver, "SubmitButton"));
    WaitLogged(driver, "CAR SUBMITTED", 1);
    driver.RunFor(0.5);
    // Submitting keeps the view as it was: off.
    if (editor->cameraViewEnabled || !editor->currentCar) {
        throw Failure("submitting a car switched the camera view on or built no car");
    }
    TapOn(driver, Find(driver, "CameraViewButton"));
    driver.RunFor(0.5);
    // The damaged panel is part of the condition because the stroke below takes its position from
    // it.
    if (!editor->cameraViewEnabled || editor->cameraView->text() != "Camera View On" ||
        !editor->damagedDetail) {
        throw Failure("the camera view button did not switch the view on to the panel");
    }

    // A short stroke over the middle of the panel takes some of its rust away.
    Object& panel = *editor->damagedDetail;
    // The summed alpha channel stands for what is left on the panel. It is read before and after
    // the stroke, and anything but a drop is a failure.
    const float before = ChannelCounter::Sum(world).a;
    // The panel's centre in the world is turned into a screen point, and the stroke runs from 60
    // to the left of it to 60 to the right, 120 in all.
    const Vec2 at = repairs::ScreenPoint(driver, panel.GetComponent<MeshRenderer>()->bounds().center);
    driver.Press(at - Vec2(60, 0));
    driver.MoveOver(at + Vec2(60, 0), 0.6);
    driver.Release();
    driver.RunFor(0.2);
    driver.Shot("dev-paint-scraped");
    if (ChannelCounter::Sum(world).a >= before) {
        throw Failure(fmt::format("scraping the panel left its share at {} (was {})",
                                  ChannelCounter::Sum(world).a, before));
    }

    TapOn(driver, Find(driver, "SaveButton"));
    WaitLogged(driver, "JSON:", 1);
    const auto& lines = LogLines(driver);
    // The saved data is the log line that follows the marker. If the marker is the last line,
    // there is nothing to parse, and the empty result fails the check below.
    const auto json = std::find(lines.begin(), lines.end(), "JSON:");
    const auto coords = json + 1 == lines.end() ? std::nullopt : bodypaint::ParseCameraCoords(*(json + 1));
    const Vec3 local = editor->mainCamera->transform.localPosition();
    // The position has been through text and back, so each axis is compared within 0.00001 and not
    // for equality.
    if (!coords || std::fabs(coords->px - local.x) > 1e-5 || std::fabs(coords->py - local.y) > 1e-5 ||
        std::fabs(coords->pz - local.z) > 1e-5) {
        throw Failure(fmt::format("the saved camera reads '{}' for a local position of ({}, {}, {})",
                                  json + 1 == lines.end() ? "" : *(json + 1), local.x, local.y, local.z));
    }
    CheckLayout(driver, Find(driver, "Canvas"), "the paint editor in the camera view");
}

}  // namespace

// Harness must come directly before Dial, which takes over the screen that the harness loaded. The
// other walks load their own scene.
void PlayDevScreens(Driver& driver) {
    Inspection(driver);
    Offers(driver);
    Sale(driver);
    Harness(driver);
    Dial(driver);
    Model(driver);
    OldWorkshop(driver);
    PaintEditor(driver);
}

}  // namespace playtest
