// The slide steps' objects: parts slid out and in, the charger and the ignition leads.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/workshop/Steps.h"
#include "steps/parts/BatteryCharging.h"
#include "steps/parts/DistributorDisconnect.h"
#include "steps/parts/SlideMembers.h"

namespace scenes::workshop {

using namespace engine;
using namespace steps::parts;
using ui::At;

namespace {

const char* ArrowOf(Drag drag) {
    switch (drag) {
        case Drag::Up:
            return "ui/arrow-up";
        case Drag::Down:
            return "ui/arrow-down";
        case Drag::Right:
            return "ui/arrow-right";
        case Drag::Left:
            return "ui/arrow-left";
    }
    return "ui/arrow-up";
}

// A slide member with its bar and an arrow that shows the way to drag.
template <class Member, class... Args>
StepEntry Slide(int fix, Args... args) {
    return {fix, [=](Object& step) {
                Object& track = PercentBar(step);
                auto& member = step.AddComponent<Member>(args...);
                member.fillBar = track.transform.Find("Fill")->object().handle();
                member.percentValue = step.transform.Find("PercentText")->object().GetComponent<Text>();
                ui::Picture(step, "DragHint", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 560}, {120, 120}),
                            ArrowOf(member.config().drag), 0, theme::kText)
                    .raycastTarget = false;
            }};
}

// The charger: a lever in a slot on the right, pumped upwards, and a voltmeter above it.
void Charger(Object& step) {
    auto& charger = step.AddComponent<BatteryCharging>();
    Object& slot = ui::Picture(step, "LeverSlot", At({1, 0}, {1, 0}, {0.5f, 0.5f}, {-170, 720}, {60, 760}),
                               "ui/bar-track", 16, Color(1, 1, 1, 0.85f))
                       .object();
    slot.GetComponent<Image>()->raycastTarget = false;
    Image& lever =
        ui::Picture(slot, "Lever", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kLeverDown}, {150, 90}),
                    "ui/bar-fill", 16, theme::kAccent);
    lever.raycastTarget = false;
    charger.handler = lever.object().handle();
    // The arrow stands in the lever's own slot, so it reads as the way to push the lever and not as a
    // pointer at whatever part of the bay lies beside it.
    ui::Picture(step, "PumpHint", At({1, 0}, {1, 0}, {0.5f, 0.5f}, {-170, 760}, {120, 120}), "ui/arrow-up", 0,
                theme::kText)
        .raycastTarget = false;
    Image& dial = ui::Card(step, "Voltmeter", At({0, 0}, {0, 0}, {0, 0}, {40, 200}, {360, 240}));
    dial.raycastTarget = false;
    ui::Label(dial.object(), "Volts", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {0, 50}), "V", 40,
              theme::kTextDim, HorizontalAlign::Center);
    Object& needle =
        ui::Element(dial.object(), "Needle", At({0.5f, 0}, {0.5f, 0}, {0, 0.5f}, {0, 70}, {150, 10}));
    ui::Picture(needle, "NeedleBar", ui::Fill(), "ui/bar-fill", 4, theme::kEnergy).raycastTarget = false;
    charger.voltArrow = needle.handle();
}

// The leads: a tap anywhere below the strip takes the next one off, or puts it back.
void Leads(Object& step) {
    auto& leads = step.AddComponent<DistributorDisconnect>();
    Image& zone = ui::Picture(step, "ClickZone", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -150}, {0, -300}), {},
                              0, Color(1, 1, 1, 0));
    zone.object().AddComponent<Button>().onClick.AddListener(&leads, &DistributorDisconnect::clickZoneClick);
    ui::Picture(step, "TapHint", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 420}, {140, 140}),
                "ui/hand-press", 0, theme::kText)
        .raycastTarget = false;
}

}  // namespace

std::vector<StepEntry> SlideSteps() {
    return {
        Slide<RemoveKolodkas>(4),
        Slide<SetKolodkas>(5),
        Slide<DumperRemove>(13),
        Slide<DumperSet>(14),
        Slide<RemoveBreak>(15),
        Slide<SetBreak>(16),
        Slide<PlugsRemove>(21),
        Slide<PlugsSet>(22),
        {23, Charger},
        Slide<BatteryRemove>(24),
        Slide<BatterySet>(25),
        Slide<CleanserRemove>(28),
        Slide<CleanserSet>(29),
        Slide<VacuumRemove>(30),
        Slide<VacuumSet>(31),
        Slide<RadiatorRemove>(32),
        Slide<RadiatorSet>(33),
        {34, Leads},
        {35, Leads},
        Slide<DistibutorRemove>(36),
        Slide<DistributorSet>(37),
        Slide<ArmRemove>(40),
        Slide<ArmSet>(41),
        Slide<FistRemove>(42),
        Slide<FistSet>(43),
        Slide<LightRemove>(55, LightVariant::FrontRight),
        Slide<LightRemove>(56, LightVariant::FrontLeft),
        Slide<LightSet>(57, LightVariant::FrontRight),
        Slide<LightSet>(58, LightVariant::FrontLeft),
        Slide<LightRemove>(61, LightVariant::RearRight),
        Slide<LightRemove>(62, LightVariant::RearLeft),
        Slide<LightSet>(63, LightVariant::RearRight),
        Slide<LightSet>(64, LightVariant::RearLeft),
    };
}

}  // namespace scenes::workshop
