// The progression windows: the tutorial step, the store with free energy and the videos, the
// out-of-energy window, the free-energy countdown, the settings with the social-page award sliding
// in beneath them, the info window, the scan-tool upgrades and the rating dial.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UiSound.h"
#include "foundation/ui/WindowUIE.h"
#include "meta/GadgetsUpgrade.h"
#include "meta/PopupWindow.h"
#include "meta/RateWindow.h"
#include "meta/TabletUIE.h"
#include "meta/Tutorial.h"
#include "meta/Windows.h"
#include "scenes/screens/GarageUi.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

constexpr float kFrameWidth = 960;
// The usable width is 960 - 120 = 840, so a child this wide placed with a horizontal offset of 0
// keeps 60 units clear on each side. The hand-placed offsets further down are worked out against
// 840.
constexpr float kInner = kFrameWidth - 2 * 60;

// The text is made bold with rich-text tags and shrinks towards size 36 when a translation runs
// long. The box is 640 wide, which keeps 100 units free at each end of the content so the text
// stays away from the close button. The label is returned so that callers can move it.
Text& Title(Object& frame, const std::string& text, Color color = theme::kText) {
    Text& title = ui::Label(frame, "Title", Top(48, 0, {kInner - 200, 80}), "<b>" + text + "</b>",
                            theme::kTitleText, color, HorizontalAlign::Center);
    title.SetAutoSize(true, 36, theme::kTitleText);
    return title;
}

/// A window of the frame's width with its controller on the root, a title and a close button.
template <class Controller>
struct TitledWindow {
    // The members are references, so unpacking the struct with structured bindings copies no
    // object: root, frame and controller still name the ones in the world. The bindings go by
    // position, so the order of these fields matters to every builder that unpacks them.
    Object& root;
    Object& frame;
    Controller& controller;
};

// Controller cannot be deduced from the arguments and has to be named at the call. The controller
// is added before the contents, so builders can hand it handles and register it as a listener
// while they create the widgets.
template <class Controller>
TitledWindow<Controller> OpenTitled(World& world, const std::string& name, float height,
                                    const std::string& title) {
    // WindowRoot hands the root back through this pointer and returns the frame. Nothing may
    // dereference root before that call.
    Object* root = nullptr;
    Object& frame = WindowRoot(world, name, {kFrameWidth, height}, root);
    auto& controller = root->AddComponent<Controller>();
    Title(frame, title);
    CloseButton(frame, *root);
    return {*root, frame, controller};
}

Text& Note(Object& parent, const std::string& name, const RectPlacement& placement, const std::string& text,
           Color color = theme::kTextDim) {
    Text& note = ui::Label(parent, name, placement, text, 40, color, HorizontalAlign::Center);
    note.SetAutoSize(true, theme::kBodyText, 40);
    return note;
}

// The template name is stored in a component on the button itself, so the listener's target lives
// on the same object as the button. The name has to match one registered with the world's
// templates, such as "Tools", "Store" or "wnd_About"; the compiler cannot check it.
Button& Opener(Object& parent, const std::string& name, const RectPlacement& placement,
               const std::string& label, Style style, const std::string& icon,
               const std::string& templateName) {
    Button& button = ActionButton(parent, name, placement, label, style, icon);
    auto& opener = button.object().AddComponent<progress::WindowOpener>();
    opener.templateName = templateName;
    button.onClick.AddListener(&opener, &progress::WindowOpener::Open);
    return button;
}

// The step line and help text are created empty and passed to Tutorial as handles, since their
// content depends on the step. This builder adds no close button of its own: its two buttons lead
// to Close and SkipTutorial.
Object& BuildTutorial(World& world) {
    Object* root = nullptr;
    Object& frame = WindowRoot(world, "Tutorial", {kFrameWidth, 960}, root);
    auto& tutorial = root->AddComponent<Tutorial>();
    Icon(frame, "Hand", Top(50, 0, {150, 150}), "ui/hand-point", theme::kAccent);
    Text& step = ui::Label(frame, "StepLine", Top(220, 0, {kInner, 60}), "", 40, theme::kAccent,
                           HorizontalAlign::Center);
    step.SetBold(true);
    tutorial.step = Handle<Text>(&step);
    Text& help = ui::Label(frame, "HelpText", Top(290, 0, {kInner, 290}), "", 42, theme::kText,
                           HorizontalAlign::Center);
    help.SetAutoSize(true, theme::kBodyText, 42);
    tutorial.dialogText = Handle<Text>(&help);
    // Placements count from the frame's bottom edge here: skip covers 44 to 188 and this button
    // 210 to 360. In a frame 960 high its top is therefore 600 down, just under the help text,
    // which ends at 290 + 290 = 580.
    Button& ok =
        ActionButton(frame, "TutorialOk", Bottom(210, 0, {kInner, 150}), T("tutorial_ok"), Style::Main);
    ok.onClick.AddListener(&tutorial, &Tutorial::Close);
    Button& skip = ActionButton(frame, "SkipTutorial", Bottom(44, 0, {kInner, 144}), T("tutorial_skip"),
                                Style::Secondary);
    skip.onClick.AddListener(&tutorial, &Tutorial::SkipTutorial);
    return *root;
}

/// A row card with an icon, a reward and its button.
Object& RewardCard(Object& frame, const std::string& name, float top, const std::string& icon, Color tint,
                   const std::string& caption) {
    // Cards are 250 high, and the windows stack them 280 apart, which leaves a gap of 30. A change
    // to this height means changing the tops passed in by BuildStore and BuildNoEnergy.
    Image& card = ui::Picture(frame, name, Top(top, 0, {kInner, 250}), "ui/card-inset", 44);
    Object& c = card.object();
    Icon(c, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {120, 120}), icon, tint);
    ui::Label(c, "Caption", At({0, 1}, {1, 1}, {0, 1}, {170, -30}, {-200, 60}), caption, theme::kBodyText,
              theme::kTextDim)
        .SetAutoSize(true, 28, theme::kBodyText);
    return c;
}

// Builds the free-energy card and puts its controller on the card's own object. The claim button
// and the wait block cover the same 340 by 144 rectangle and are meant to be shown in turn.
// Neither is hidden here; the controller receives handles to both. The caller stores the returned
// controller in its popup.
StoreBlockController& FreeEnergyBlock(Object& frame, float top) {
    Object& c = RewardCard(frame, "FreeEnergy", top, "ui/gift", theme::kEnergy, T("store_free_energy"));
    auto& block = c.AddComponent<StoreBlockController>();
    // The box stretches with the card and is 560 narrower: 840 - 560 = 280, so it runs from 170 to
    // 450. The button starts at 840 - 30 - 340 = 470, leaving 20 between them.
    Text& amount =
        ui::Label(c, "Amount", At({0, 0}, {1, 0}, {0, 0}, {170, 40}, {-560, 110}), "", 64, theme::kEnergy);
    amount.SetBold(true);
    block.priceText = Handle<Text>(&amount);
    Button& claim = ActionButton(c, "ClaimButton", At({1, 0}, {1, 0}, {1, 0}, {-30, 40}, {340, 144}),
                                 T("store_claim"), Style::Gain);
    claim.onClick.AddListener(&block, &StoreBlockController::getEnergy);
    block.energyGetButton = claim.object().handle();
    Object& wait = ui::Element(c, "WaitBlock", At({1, 0}, {1, 0}, {1, 0}, {-30, 40}, {340, 144}));
    Icon(wait, "Clock", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {64, 64}), "ui/clock", theme::kTextDim);
    Text& countdown =
        ui::Label(wait, "WaitText", At({0, 0}, {1, 1}, {0, 0.5f}, {80, 0}, {-80, 0}), "", 48, theme::kText);
    countdown.SetBold(true);
    block.energyWaitText = Handle<Text>(&countdown);
    block.energyWaitBlock = wait.handle();
    // This is a template name, not a caption, and must stay equal to the name BuildEnergyWait is
    // registered under.
    block.claimedWindow = "wnd_EnergyWait";
    return block;
}

// One flag picks the tint, caption, reward icon, popup fields and click handler together, so a
// card cannot show one reward and ask for the other. The amount starts empty and is reached
// through the handle stored in the popup. Each popup has one set of fields per reward, so a second
// card of the same kind in one window would overwrite the first one's handles.
void VideoCard(Object& frame, PopupWindow& popup, const std::string& name, float top, bool energy) {
    Object& c = RewardCard(frame, name, top, "ui/video", energy ? theme::kEnergy : theme::kMoney,
                           T(energy ? "store_energy_video" : "store_coins_video"));
    Icon(c, "RewardIcon", At({0, 0}, {0, 0}, {0, 0}, {170, 64}, {80, 80}), energy ? "ui/energy" : "ui/coin",
         Color(1, 1, 1, 1));
    Text& amount = ui::Label(c, "Amount", At({0, 0}, {1, 0}, {0, 0}, {262, 40}, {-650, 110}), "", 60,
                             energy ? theme::kEnergy : theme::kMoney);
    amount.SetBold(true);
    (energy ? popup.freeEnergyValue : popup.freeMoneyValue) = Handle<Text>(&amount);
    Button& watch = ActionButton(c, "WatchButton", At({1, 0}, {1, 0}, {1, 0}, {-30, 40}, {340, 144}),
                                 T("store_watch"), Style::Main, "ui/video");
    // Both handlers are members of the popup with the same signature, which lets the conditional
    // expression choose between them when the card is built rather than at each press.
    watch.onClick.AddListener(&popup,
                              energy ? &PopupWindow::showVideoAdsEnergy : &PopupWindow::showVideoAdsMoney);
    (energy ? popup.energyVideoButton : popup.coinsVideoButton) = watch.object().handle();
}

// PopupWindow serves several windows, and each builder fills in just the handles for the widgets
// it creates. The store sets the free-energy block and both video cards; code in PopupWindow
// cannot assume that another window has the same ones.
Object& BuildStore(World& world) {
    auto [root, frame, popup] = OpenTitled<PopupWindow>(world, "Store", 1300, T("store_title"));
    popup.EnergyGetBlock = Handle<StoreBlockController>(&FreeEnergyBlock(frame, 190));
    VideoCard(frame, popup, "EnergyVideo", 470, true);
    VideoCard(frame, popup, "CoinsVideo", 750, false);
    Opener(frame, "StoreTools", Bottom(50, 0, {kInner, 150}), T("profile_tools"), Style::Secondary, "ui/scan",
           "Tools");
    return root;
}

// Built without OpenTitled because the title is tinted and sits under an icon. Only the energy
// video is offered, so freeMoneyValue and coinsVideoButton are not assigned here.
Object& BuildNoEnergy(World& world) {
    Object* root = nullptr;
    Object& frame = WindowRoot(world, "wnd_NoEnergy", {kFrameWidth, 1200}, root);
    auto& popup = root->AddComponent<PopupWindow>();
    Icon(frame, "EnergyIcon", Top(40, 0, {130, 130}), "ui/energy", theme::kEnergy);
    Text& title = Title(frame, T("no_energy_title"), theme::kEnergy);
    // Title places its label at 48, where the icon is. This moves it to 180, below the icon's
    // lower edge at 40 + 130 = 170, and lets it use the full 840 because it no longer shares a
    // line with the close button.
    RectTransform::Of(title.object()).Set(Top(180, 0, {kInner, 80}));
    CloseButton(frame, *root);
    Note(frame, "NoEnergyText", Top(270, 0, {kInner, 150}), T("no_energy_text"));
    popup.EnergyGetBlock = Handle<StoreBlockController>(&FreeEnergyBlock(frame, 440));
    VideoCard(frame, popup, "EnergyVideo", 710, true);
    Opener(frame, "NoEnergyStore", Bottom(50, 0, {kInner, 150}), T("store_title"), Style::Secondary,
           "ui/coins", "Store");
    return *root;
}

Object& BuildEnergyWait(World& world) {
    Object* root = nullptr;
    Object& frame = WindowRoot(world, "wnd_EnergyWait", {kFrameWidth, 900}, root);
    auto& popup = root->AddComponent<PopupWindow>();
    Icon(frame, "GiftIcon", Top(50, 0, {140, 140}), "ui/gift", theme::kEnergy);
    Text& title = Title(frame, T("energy_wait_title"), theme::kEnergy);
    // The same move as in the out-of-energy window: the icon ends at 50 + 140 = 190, so the title
    // goes to 210.
    RectTransform::Of(title.object()).Set(Top(210, 0, {kInner, 80}));
    CloseButton(frame, *root);
    Note(frame, "WaitText", Top(320, 0, {kInner, 110}), T("energy_wait_text"));
    // The clock and the ticker are placed separately but share a middle line: 470 + 50 and 450 +
    // 70 both give 520. Horizontally the clock spans -220 to -120 from the centre and the ticker
    // -110 to 250, so resizing either one means shifting the other.
    Image& clock = Icon(frame, "Clock", Top(470, -170, {100, 100}), "ui/clock", theme::kTextDim);
    clock.raycastTarget = false;
    Text& ticker = ui::Label(frame, "TimerTicker", Top(450, 70, {360, 140}), "", 110, theme::kText);
    ticker.SetBold(true);
    popup.timerTicker = Handle<Text>(&ticker);
    Button& ok =
        ActionButton(frame, "EnergyWaitOk", Bottom(50, 0, {kInner, 150}), T("energy_wait_ok"), Style::Main);
    ok.onClick.AddListener(&popup, &PopupWindow::CloseWindow);
    return *root;
}

/// The social-page award: a card that waits out of sight to the left and slides in when offered.
Object& BuildSocialTablet(World& world) {
    // The root stays where it is placed and only the child card starts off to the side. This lets
    // BuildSettings reposition the whole tablet without disturbing the slide.
    Object& root = world.CreateObject("SocialTablet");
    RectTransform::Of(root).Set(At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kFrameWidth, 260}));
    auto& tablet = root.AddComponent<Torvane::UI::TabletUIE>();
    // Set before the card is created, because the card's starting position reads it. With a card
    // 960 wide centred on the root, -1100 puts its right edge at -1100 + 480 = -620, that is 620
    // units left of the root's centre.
    tablet.hiddenX = -1100;
    Image& card = ui::Card(root, "ActiveView", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {tablet.hiddenX, 0}, {0, 0}));
    card.raycastTarget = false;
    tablet.activeView = card.object().handle();
    Image& face = ui::Picture(card.object(), "VkView", ui::Fill(20), "ui/card-inset", 44);
    auto& press = face.object().AddComponent<Button>();
    press.targetGraphic = Handle<Graphic>(&face);
    Handle<Object> view = face.object().handle();
    // The view is captured as a handle and tested at press time, so a press does nothing beyond
    // the sound if the object has gone. The tablet is captured as a plain pointer; it sits on the
    // root above this button.
    press.onClick.AddListener(&tablet, [t = &tablet, view] {
        PlayUiSound("button-press");
        if (view) {
            t->OnButtonPress(*view);
        }
    });
    tablet.vkView = view;
    Icon(face.object(), "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {140, 140}), "ui/community",
         theme::kAccent);
    ui::Label(face.object(), "Title", At({0, 1}, {1, 1}, {0, 1}, {200, -26}, {-230, 70}),
              "<b>" + T("social_title") + "</b>", 44, theme::kText)
        .SetAutoSize(true, 32, 44);
    // With the face inset by 20 it is 920 wide, so this box is 920 - 520 = 400 and runs from 200
    // to 600. The coin fills 600 to 670 and the price 680 to 890, so widening any of the three
    // makes it run into its neighbour.
    ui::Label(face.object(), "Text", At({0, 0}, {1, 0}, {0, 0}, {200, 30}, {-520, 90}), T("social_text"),
              theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 26, theme::kBodyText);
    Icon(face.object(), "Coin", At({1, 0}, {1, 0}, {1, 0}, {-250, 40}, {70, 70}), "ui/coin",
         Color(1, 1, 1, 1));
    Text& amount = ui::Label(face.object(), "PriceText", At({1, 0}, {1, 0}, {1, 0}, {-30, 30}, {210, 90}), "",
                             54, theme::kMoney, HorizontalAlign::Right);
    amount.SetBold(true);
    amount.SetAutoSize(true, 36, 54);
    tablet.priceText = Handle<Text>(&amount);
    return root;
}

/// A switch row: a round button with the state's icon and the state's name beside it.
void SwitchRow(Object& frame, const std::string& name, float top, Handle<Image>& icon, Handle<Text>& label,
               PopupWindow& popup, void (PopupWindow::*toggle)(bool)) {
    // The offset -420 + 80 = -340 puts the 160-wide button flush with the left edge of the
    // content. Both rows start with the same sound icon; the handle saved below lets the popup
    // replace it with the one for the current state.
    Button& button = IconButton(frame, name, Top(top, -kInner / 2 + 80, {160, 160}), "ui/sound-all", 96);
    // The icon is found by its child name and used without a check, so IconButton has to keep
    // naming that child "Icon".
    icon = Handle<Image>(button.object().transform.Find("Icon")->object().GetComponent<Image>());
    // The toggles take a bool, which the click does not supply, so a lambda passes it. It is true
    // on every press and therefore does not say whether the switch is going on or off.
    button.onClick.AddListener(&popup, [p = &popup, toggle] { (p->*toggle)(true); });
    Text& text =
        ui::Label(frame, name + "Label", Top(top + 40, 110, {kInner - 220, 80}), "", 44, theme::kText);
    text.SetAutoSize(true, 30, 44);
    label = Handle<Text>(&text);
}

Object& BuildSettings(World& world) {
    auto [root, frame, popup] = OpenTitled<PopupWindow>(world, "Settings", 820, T("settings_title"));
    SwitchRow(frame, "SoundButton", 200, popup.soundButton, popup.soundLabel, popup,
              &PopupWindow::buttonToggleSound);
    SwitchRow(frame, "VibrationButton", 400, popup.vibrationButton, popup.vibrationLabel, popup,
              &PopupWindow::buttonToggleVibration);
    Opener(frame, "AboutButton", Bottom(50, 0, {kInner, 150}), T("settings_about"), Style::Secondary,
           "ui/info", "wnd_About");
    // Beneath the window, where it has the screen's edge to slide in from.
    Object& tablet = world.Instantiate("SocialTablet", &root);
    // Replaces the centred placement from BuildSocialTablet. The pivot is now on the top edge, 480
    // below the root's centre; a centred window 820 high ends at 410, which leaves a gap of 70. A
    // change to the window's height needs a matching change here.
    RectTransform::Of(tablet).Set(At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, -480}, {kFrameWidth, 260}));
    popup.socialTablet = Handle<Torvane::UI::TabletUIE>(tablet.GetComponent<Torvane::UI::TabletUIE>());
    return root;
}

Object& BuildAbout(World& world) {
    auto [root, frame, popup] = OpenTitled<PopupWindow>(world, "wnd_About", 1150, T("about_title"));
    Icon(frame, "Logo", Top(170, 0, {150, 150}), "ui/wrench", theme::kAccent);
    popup.ServiceIDValue =
        Handle<Text>(&Note(frame, "ServiceID", Top(350, 0, {kInner, 70}), "", theme::kText));
    popup.versionValue = Handle<Text>(&Note(frame, "Version", Top(430, 0, {kInner, 60}), ""));
    // Each row ties a button's name, text key and icon to the PopupWindow method it calls and the
    // field that receives its handle. Pointers to members let one loop wire them all.
    struct Link {
        const char* name;
        const char* key;
        const char* icon;
        void (PopupWindow::*open)();
        Handle<Object> PopupWindow::*field;
    };
    const Link links[] = {
        {"WebButton", "about_web", "ui/info", &PopupWindow::GoToWWW, &PopupWindow::webButton},
        {"MailButton", "about_mail", "ui/phone", &PopupWindow::GoToEmail, &PopupWindow::mailButton},
        {"PolicyButton", "about_policy", "ui/lock", &PopupWindow::GoToPolicy, &PopupWindow::policyButton}};
    // These tops are only starting positions, as the layout group added below restacks the
    // children. What matters afterwards is the order of creation, which sets the order in the
    // column, and each button's height of 150. The loop bound must match the number of rows in
    // links.
    for (int k = 0; k < 3; ++k) {
        Button& button = ActionButton(frame, links[k].name, Top(540 + k * 180.f, 0, {kInner, 150}),
                                      T(links[k].key), Style::Secondary, links[k].icon);
        button.onClick.AddListener(&popup, links[k].open);
        popup.*links[k].field = button.object().handle();
    }
    // The window is as tall as what it shows: links without an address are hidden, and a build
    // that ships none shows the support number and the version alone.
    auto& column = frame.AddComponent<VerticalLayoutGroup>();
    // The top padding clears the title, which ends at 48 + 80 = 128 and takes no part in the
    // column.
    column.padding = {.top = 170, .bottom = 60};
    column.spacing = 30;
    column.childAlignment = ChildAlignment::UpperCenter;
    // Children keep the sizes given above; the group only positions them. With all links shown the
    // height comes to 170 + 150 + 30 + 70 + 30 + 60 + 3 * (30 + 150) + 60 = 1110, and with none
    // 570. The fitter applies that in place of the 1150 passed to OpenTitled.
    column.controlChildWidth = column.controlChildHeight = false;
    column.childForceExpandWidth = column.childForceExpandHeight = false;
    frame.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    // These belong to the window itself and keep their own placement. Without ignoreLayout they
    // would be stacked in the column and add to its height. Each is looked up by name and used
    // directly, so the names must match those given by the helpers.
    for (const char* fixed : {"Panel", "Title", "CloseButton"}) {
        frame.transform.Find(fixed)->object().AddComponent<LayoutElement>().ignoreLayout = true;
    }
    return root;
}

/// A tool block: the tool's icon and name, what it finds, and room for its own controls.
Object& ToolBlock(Object& frame, const std::string& name, float top, Handle<Image>& icon, Handle<Text>& title,
                  Handle<Text>& probability, const std::string& caption, Color tint) {
    // At 380 high, the blocks placed at 450 and 860 end at 830 and 1240. The window's button
    // starts at 1480 - 50 - 150 = 1280, so there is little room for a taller block.
    Image& card = ui::Picture(frame, name, Top(top, 0, {kInner, 380}), "ui/card-inset", 44);
    Object& c = card.object();
    ui::Label(c, "Caption", At({0, 1}, {1, 1}, {0, 1}, {40, -24}, {-80, 50}), caption, theme::kBodyText, tint)
        .SetAutoSize(true, 28, theme::kBodyText);
    // Starts with an empty picture; the icon, name and chance are left to the controller through
    // the handles the caller passes in. Their aspect is preserved because tool pictures need not
    // be square.
    Image& picture =
        ui::Picture(c, "Icon", At({0, 1}, {0, 1}, {0, 1}, {30, -90}, {160, 160}), "icons/tools/empty");
    picture.raycastTarget = false;
    picture.SetPreserveAspect(true);
    icon = Handle<Image>(&picture);
    Text& label =
        ui::Label(c, "Name", At({0, 1}, {1, 1}, {0, 1}, {220, -90}, {-250, 64}), "", 44, theme::kText);
    label.SetBold(true);
    label.SetAutoSize(true, 30, 44);
    title = Handle<Text>(&label);
    // The caption is 840 - 450 = 390 wide and runs from 220 to 610, exactly where the
    // right-aligned value begins.
    ui::Label(c, "FindsCaption", At({0, 1}, {1, 1}, {0, 1}, {220, -160}, {-450, 56}), T("tools_finds"),
              theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 26, theme::kBodyText);
    Text& finds = ui::Label(c, "Finds", At({1, 1}, {1, 1}, {1, 1}, {-30, -160}, {200, 56}), "", 44,
                            theme::kGain, HorizontalAlign::Right);
    finds.SetBold(true);
    probability = Handle<Text>(&finds);
    return c;
}

Object& BuildTools(World& world) {
    auto [root, frame, upgrade] = OpenTitled<GadgetsUpgrade>(world, "Tools", 1480, T("tools_title"));
    const char* icons[] = {"icons/tools/multimeter_1", "icons/tools/gauge_1", "icons/tools/stethoscope_1",
                           "icons/tools/scanner_1"};
    for (int k = 0; k < 4; ++k) {
        // Centres four buttons on the frame: k from 0 to 3 gives -300, -100, 100 and 300. At 180
        // wide they stand 20 apart.
        const float x = (float(k) - 1.5f) * 200;
        Image& face = ui::Picture(frame, "Type" + std::to_string(k + 1), Top(190, x, {180, 160}),
                                  "ui/card-selected", 44, theme::kTextDim);
        auto& button = face.object().AddComponent<Button>();
        button.targetGraphic = Handle<Graphic>(&face);
        // The controller counts tool types from 1 while typeButtons is indexed from 0, so the
        // first button passes 1 and is stored in slot 0. k is captured by value because the loop
        // variable is gone by the time of a press.
        button.onClick.AddListener(&upgrade, [u = &upgrade, k] {
            PlayUiSound("button-press");
            u->InitWindowPublic(k + 1);
        });
        Icon(face.object(), "Icon", ui::Fill(24), icons[k], Color(1, 1, 1, 1));
        upgrade.typeButtons[k] = Handle<Image>(&face);
    }
    Text& stage =
        ui::Label(frame, "Stage", Top(370, 0, {kInner, 64}), "", 44, theme::kAccent, HorizontalAlign::Center);
    stage.SetBold(true);
    stage.SetAutoSize(true, 30, 44);
    upgrade.blockTitle = Handle<Text>(&stage);

    Object& regular = ToolBlock(frame, "Regular", 450, upgrade.block1Icon, upgrade.block1Title,
                                upgrade.block1Probability, T("tools_next"), theme::kTextDim);
    Text& level = ui::Label(regular, "Level", At({0, 1}, {1, 1}, {0, 1}, {40, -270}, {-450, 56}), "",
                            theme::kBodyText, theme::kTextDim);
    level.SetAutoSize(true, 26, theme::kBodyText);
    upgrade.block1GadgetLevel = Handle<Text>(&level);
    // The label is left empty because it shows the price: the button's own text child is fetched
    // below and given to the controller as block1Price.
    Button& buy = ActionButton(regular, "BuyButton", At({1, 0}, {1, 0}, {1, 0}, {-30, 30}, {400, 144}), "",
                               Style::Gain, "ui/cart");
    buy.onClick.AddListener(&upgrade, &GadgetsUpgrade::PurchaseRegularGadgetPublic);
    upgrade.block1BuyButton = buy.object().handle();
    upgrade.block1Price =
        Handle<Text>(buy.object().transform.Find("ButtonText")->object().GetComponent<Text>());
    // Occupies the same rectangle as the buy button, so the two are alternatives. Both are created
    // visible, and the controller holds a handle to each.
    Text& best = ui::Label(regular, "Owned", At({1, 0}, {1, 0}, {1, 0}, {-30, 30}, {400, 144}),
                           T("tools_owned"), 40, theme::kGain, HorizontalAlign::Right);
    best.SetAutoSize(true, 28, 40);
    upgrade.block1OwnedTitle = best.object().handle();

    Object& premium = ToolBlock(frame, "Premium", 860, upgrade.block2Icon, upgrade.block2Title,
                                upgrade.block2Probability, T("tools_premium"), theme::kAccent);
    // This line and the note below it share one rectangle, for the owned and not-owned cases. The
    // premium block gets no buy button.
    Text& owned = ui::Label(premium, "PurchasedTitle", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 80}),
                            T("tools_premium_owned"), 44, theme::kGain, HorizontalAlign::Right);
    owned.SetBold(true);
    upgrade.block2BuyButtonPurchasedTitle = owned.object().handle();
    Text& note =
        ui::Label(premium, "NotOwnedTitle", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 80}),
                  T("tools_premium_note"), theme::kBodyText, theme::kTextDim, HorizontalAlign::Right);
    note.SetAutoSize(true, 28, theme::kBodyText);
    upgrade.block2NotOwnedTitle = note.object().handle();
    Button& done = ActionButton(frame, "ToolsDone", Bottom(50, 0, {kInner, 150}), T("continue"), Style::Main);
    done.onClick.AddListener(&upgrade, &GadgetsUpgrade::CloseWindow);
    return root;
}

// The stored index counts from 0, while object names and text keys count from 1: k = 0 gives
// "Problem1" and "rate_problem_1". Rows are 170 apart and 150 high, so three of them end at 490,
// inside the 520 given to the list.
void CheckBox(Object& list, RateWindowController& rate, int k) {
    Image& row = ui::Picture(list, "Problem" + std::to_string(k + 1), Top(k * 170.f, 0, {kInner, 150}),
                             "ui/card-inset", 44);
    auto& box = row.object().AddComponent<RateWindowCheckboxController>();
    box.index = k;
    box.rateWindowController = Handle<RateWindowController>(&rate);
    Image& square = ui::Picture(row.object(), "Box", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {96, 96}),
                                "ui/card-selected", 30);
    square.raycastTarget = false;
    Image& tick = Icon(square.object(), "Tick", ui::Fill(12), "ui/check", theme::kGain);
    // Boxes start unticked. The handle in galko lets the checkbox controller switch the tick on
    // and off.
    tick.object().SetActive(false);
    box.galko = tick.object().handle();
    ui::Label(row.object(), "Label", At({0, 0}, {1, 1}, {0, 0.5f}, {160, 0}, {-190, -20}),
              T("rate_problem_" + std::to_string(k + 1)), 40, theme::kText)
        .SetAutoSize(true, 28, 40);
}

Object& BuildRate(World& world) {
    auto [root, frame, rate] = OpenTitled<RateWindowController>(world, "wnd_Rate", 1250, T("rate_title"));

    // The dial and the problems list fill the same rectangle, and each has its own CanvasGroup so
    // it can be faded as a whole. The send button belongs to the frame, so it stays in place
    // whichever one is showing.
    Object& dial = ui::Element(frame, "DigitsAndSlider", Top(180, 0, {kInner, 800}));
    dial.AddComponent<CanvasGroup>();
    rate.digitsAndSlider = dial.handle();
    // A wheel of five stars that turns the chosen one under the pointer at its top.
    Object& digits = ui::Element(dial, "Digits", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 320}, {0, 0}));
    for (int k = 0; k < 5; ++k) {
        // The angle is measured clockwise from straight up, hence sine for x and cosine for y. The
        // five stars sit at -43.5, -21.75, 0, 21.75 and 43.5 degrees, so star 3 starts at the top
        // at (0, 300) and star 5 at about (207, 218).
        const float angle = glm::radians(-43.5f + 21.75f * float(k));
        Image& star = ui::Picture(digits, "Star" + std::to_string(k + 1),
                                  At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {std::sin(angle) * 300, std::cos(angle) * 300}, {120, 120}),
                                  "ui/star");
        star.raycastTarget = false;
        ui::Label(star.object(), "Digit", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {70, 50}),
                  std::to_string(k + 1), 40, Color::Hex(0x2B2024), HorizontalAlign::Center)
            .SetBold(true);
    }
    // A child of the dial, not of the wheel, so it stays still while the stars turn. The top
    // star's centre is at 320 + 300 = 620 and its upper edge at 680, which is where this arrow's
    // lower edge lies.
    Icon(dial, "Pointer", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 720}, {80, 80}), "ui/arrow-down",
         theme::kAccent);

    Image& track = ui::Picture(dial, "Track", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 170}, {720, 40}),
                               "ui/bar-track", 16);
    Image& fill = ui::Picture(track.object(), "Filler", ui::Fill(), "ui/bar-fill", 0, theme::kAccent);
    // A filled image shows a fraction of itself, so progress along the track can be drawn without
    // resizing it.
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.raycastTarget = false;
    // Min and Max are empty markers anchored to the track's two ends. The handler gets its limits
    // from them, so they follow the track if its width changes.
    Object& min = ui::Element(track.object(), "Min", At({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    Object& max = ui::Element(track.object(), "Max", At({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // The knob starts on the Max marker, at the right end. It is 144 across on a track 40 high,
    // which makes it easier to grab.
    Image& knob =
        ui::Picture(track.object(), "Handle", At({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {144, 144}),
                    "ui/marker-ring", 0, theme::kText);
    auto& handler = knob.object().AddComponent<RateWindowHandlerController>();
    handler.minPosition = min.handle();
    handler.maxPosition = max.handle();
    handler.digits = digits.handle();
    handler.filler = Handle<Image>(&fill);
    handler.rateWindowController = Handle<RateWindowController>(&rate);
    Note(dial, "Hint", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {kInner, 70}), T("rate_hint"));

    Object& problems = ui::Element(frame, "ProblemsList", Top(180, 0, {kInner, 800}));
    problems.AddComponent<CanvasGroup>().alpha = 0;
    Note(problems, "ProblemsTitle", Top(0, 0, {kInner, 110}), T("rate_problems"), theme::kText);
    Object& boxes = ui::Element(problems, "Boxes", Top(150, 0, {kInner, 520}));
    for (int k = 0; k < 3; ++k) {
        CheckBox(boxes, rate, k);
    }
    // The list starts both transparent and inactive, so showing it takes two steps: activating it
    // and raising its group's alpha.
    problems.SetActive(false);
    rate.problemsList = problems.handle();

    Button& send =
        ActionButton(frame, "SendButton", Bottom(50, 0, {kInner, 150}), T("rate_send"), Style::Main);
    send.onClick.AddListener(&rate, &RateWindowController::SendRating);
    return root;
}

}  // namespace

// Only builder functions are registered here; a window is created when its template is
// instantiated. Some names are also used as plain strings above: by the Opener calls, by
// claimedWindow, and by BuildSettings for "SocialTablet". Renaming one means changing those too,
// and this must run before any of these windows is opened.
void RegisterProgressWindows(World& world) {
    world.templates.Register("Tutorial", BuildTutorial);
    world.templates.Register("Store", BuildStore);
    world.templates.Register("wnd_NoEnergy", BuildNoEnergy);
    world.templates.Register("wnd_EnergyWait", BuildEnergyWait);
    world.templates.Register("SocialTablet", BuildSocialTablet);
    world.templates.Register("Settings", BuildSettings);
    world.templates.Register("wnd_About", BuildAbout);
    world.templates.Register("Tools", BuildTools);
    world.templates.Register("wnd_Rate", BuildRate);
}

}  // namespace scenes
