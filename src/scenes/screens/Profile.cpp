// The profile screen: the player's face and level, what the level gives, the next level with the way
// to it, the statistics, and the comparison of this level with the next in place of the last two. A
// gear opens the settings and the sound button beside it cycles the sound; the main action leads to
// the scan tools.
#include "meta/Profile.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "meta/SoundButtonUIE.h"
#include "meta/Windows.h"
#include "scenes/Screen.h"
#include "scenes/screens/GarageUi.h"

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

constexpr float kWidth = 1000;
constexpr float kHeaderHeight = 220;
// Holds the title band of 86 and six rows of kRowHeight: 86 + 6 x 80 = 566, which leaves 14 at the
// bottom. Adding a row means raising this, and the positions below the card follow, as they are
// computed from it.
constexpr float kGivesHeight = 580;
constexpr float kNextHeight = 220;
// Two rows of cells: the second starts at 84 + 80 = 164 and is 72 high, so it ends at 236.
constexpr float kStatsHeight = 250;
constexpr float kGap = 20;
constexpr float kRowHeight = 80;

/// One line of the level card: icon, caption on the left, the value on the right.
Text& GivesRow(Object& card, int k, const std::string& name, const std::string& icon,
               const std::string& caption) {
    // Row k starts at 86 + k x 80, so row 3 is at 326. The horizontal positions count from the
    // card's middle. The icon is 56 high in a line of 72, hence the extra 8 that centres it.
    const float top = 86 + k * kRowHeight;
    Icon(card, name + "Icon", Top(top + 8, -kWidth / 2 + 80, {56, 56}), icon, theme::kTextDim);
    ui::Label(card, name + "Caption", Top(top, -90, {500, 72}), caption, theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 28, theme::kBodyText);
    // Starts empty and is returned so that the caller can store it in the matching Profile field.
    // Its right edge is at 290 + 170 = 460, which is 40 inside the card.
    Text& value =
        ui::Label(card, name, Top(top, 290, {340, 72}), "", 40, theme::kText, HorizontalAlign::Right);
    value.SetAutoSize(true, 28, 40);
    return value;
}

void Header(Object& body, Profile& profile) {
    Image& card = ui::Card(body, "Header", Top(0, 0, {kWidth, kHeaderHeight}));
    Object& c = card.object();
    // "player_1" is just the picture shown until another is set through the handle. The aspect is
    // preserved so that a face that is not square is not stretched.
    Image& face = ui::Picture(c, "Avatar", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {170, 170}),
                              "icons/player/player_1");
    face.raycastTarget = false;
    face.SetPreserveAspect(true);
    profile.avatarImage = Handle<Image>(&face);
    // The width leaves room for the two buttons: the text runs from 230 to 230 + (1000 - 590) =
    // 640, and the sound button begins at 1000 - 194 - 144 = 662. The caption below uses the same
    // limits.
    Text& level = ui::Label(c, "LevelName", At({0, 1}, {1, 1}, {0, 1}, {230, -40}, {-590, 80}), "",
                            theme::kTitleText - 8, theme::kText);
    level.SetBold(true);
    level.SetAutoSize(true, 32, theme::kTitleText - 8);
    profile.level = Handle<Text>(&level);
    ui::Label(c, "LevelCaption", At({0, 1}, {1, 1}, {0, 1}, {230, -124}, {-590, 56}), T("profile_your_level"),
              theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 28, theme::kBodyText);
    Button& gear =
        IconButton(c, "SettingsButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {144, 144}), "ui/gear");
    auto& opener = gear.object().AddComponent<progress::WindowOpener>();
    // The name has to match a registered window template; the opener gets nothing else to go by.
    opener.templateName = "Settings";
    gear.onClick.AddListener(&opener, &progress::WindowOpener::Open);

    Button& sound = IconButton(c, "SoundButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-194, 0}, {144, 144}),
                               "ui/sound-all");
    // The button's own icon is switched off because the three mode icons take its place. The
    // result of Find is used unchecked, so this relies on IconButton naming its child "Icon".
    sound.object().transform.Find("Icon")->object().SetActive(false);
    const char* icons[] = {"ui/sound-off", "ui/sound-effects", "ui/sound-all"};
    // The children are named from 1 while the array counts from 0: "Icon1" shows sound-off,
    // "Icon2" effects and "Icon3" all. They lie on top of each other and are all left active here.
    // SoundButtonUIE gets no references to them, so keep the names.
    for (int mode = 1; mode <= 3; ++mode) {
        Icon(sound.object(), "Icon" + std::to_string(mode),
             At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {72, 72}), icons[mode - 1], theme::kText);
    }
    auto& modes = sound.object().AddComponent<Torvane::UI::SoundButtonUIE>();
    // The component sits on the button itself, and each click calls its SwitchMode.
    sound.onClick.AddListener(&modes, &Torvane::UI::SoundButtonUIE::SwitchMode);
}

// Fills the card with six rows. Rows 0 to 3 and 5 come from GivesRow, while row 4 is laid out by
// hand because the garage shows slots, not a text value. The row numbers fix the positions, so
// they must stay distinct.
void LevelGives(Object& block, Profile& profile) {
    Image& card = ui::Card(block, "Gives", Top(0, 0, {kWidth, kGivesHeight}));
    Object& c = card.object();
    ui::Label(c, "GivesTitle", Top(24, 0, {kWidth - 80, 60}), "<b>" + T("profile_gives") + "</b>", 44,
              theme::kAccent)
        .SetAutoSize(true, 32, 44);
    profile.carMaxYear = Handle<Text>(&GivesRow(c, 0, "CarMaxYear", "ui/calendar", T("profile_cars_year")));
    profile.carMaxPrice = Handle<Text>(&GivesRow(c, 1, "CarMaxPrice", "ui/coins", T("profile_cars_price")));
    profile.breakingsFindSpeed =
        Handle<Text>(&GivesRow(c, 2, "ScanTime", "ui/clock", T("profile_scan_time")));
    Text& quality = GivesRow(c, 3, "ScanQuality", "ui/scan", T("profile_scan_quality"));
    // The value is moved and narrowed after the fact to make room for the smile. It now spans 120
    // to 400 from the middle, and the smile, centred at 440 and 64 wide, starts at 408.
    RectTransform::Of(quality.object()).Set(Top(86 + 3 * kRowHeight, 260, {280, 72}));
    profile.breakingsFindQuality = Handle<Text>(&quality);
    Image& smile = ui::Picture(c, "ScanSmile", Top(86 + 3 * kRowHeight + 4, 440, {64, 64}), "ui/quality-1");
    smile.raycastTarget = false;
    profile.breakingsFindQualityImage = Handle<Image>(&smile);

    // The place of row 4, at 86 + 320 = 406, using the same formula as GivesRow so that the line
    // fits between its neighbours.
    const float garageTop = 86 + 4 * kRowHeight;
    Icon(c, "GarageIcon", Top(garageTop + 8, -kWidth / 2 + 80, {56, 56}), "ui/tab-garage", theme::kTextDim);
    Text& garage =
        ui::Label(c, "GarageTitle", Top(garageTop, -90, {500, 72}), "", theme::kBodyText, theme::kTextDim);
    garage.SetAutoSize(true, 28, theme::kBodyText);
    profile.garageTitle = Handle<Text>(&garage);
    Object& slots = ui::Element(c, "GarageSpace", Top(garageTop + 10, 290, {340, 56}));
    // The slots are set from the right edge: slot 7 at 0, slot 6 at -48, and slot 1 at -288. With
    // a width of 44 they take 288 + 44 = 332 of the 340 available. Profile gets just the
    // container, so the slots are told apart by their names "1" to "7".
    for (int k = 1; k <= 7; ++k) {
        ui::Picture(slots, std::to_string(k),
                    At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-(7 - k) * 48.f, 0}, {44, 44}), "ui/garage-slot")
            .raycastTarget = false;
    }
    profile.garageSpace = slots.handle();
    profile.sparePartsDiscount =
        Handle<Text>(&GivesRow(c, 5, "Discount", "ui/wrench", T("profile_discount")));
}

void NextLevelCard(Object& block, Profile& profile) {
    // The offset is inside the block, not the body: 580 + 20 = 600 puts the card one gap below the
    // "Gives" card.
    Image& card = ui::Card(block, "Next", Top(kGivesHeight + kGap, 0, {kWidth, kNextHeight}));
    Object& c = card.object();
    // The three texts on the left share a width of 1000 - 420 = 580 and end at 620, just before
    // the compare button, whose left edge is at 1000 - 30 - 340 = 630.
    ui::Label(c, "NextCaption", At({0, 1}, {1, 1}, {0, 1}, {40, -28}, {-420, 56}), T("profile_next"),
              theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 28, theme::kBodyText);
    Text& next =
        ui::Label(c, "NextLevel", At({0, 1}, {1, 1}, {0, 1}, {40, -82}, {-420, 60}), "", 44, theme::kText);
    next.SetBold(true);
    next.SetAutoSize(true, 30, 44);
    profile.nextLevel = Handle<Text>(&next);
    Text& xp = ui::Label(c, "XpToNextLevel", At({0, 1}, {1, 1}, {0, 1}, {40, -140}, {-420, 50}), "",
                         theme::kBodyText, theme::kTextDim);
    xp.SetAutoSize(true, 28, theme::kBodyText);
    profile.xpToNextLevel = Handle<Text>(&xp);
    Button& compare =
        ActionButton(c, "CompareButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {340, 144}),
                     T("profile_compare"), Style::Secondary);
    // A lambda is needed because ShowFastForward takes an argument. It captures a plain pointer,
    // and the profile is also passed as the listener's target. CompareClose makes the opposite
    // call with false.
    compare.onClick.AddListener(&profile, [p = &profile] { p->ShowFastForward(true); });
    profile.compareButton = compare.object().handle();
}

void Statistics(Object& body, Profile& profile, float top) {
    Image& card = ui::Card(body, "Statistics", Top(top, 0, {kWidth, kStatsHeight}));
    Object& c = card.object();
    // The whole card is handed over, so it can be shown or hidden as one piece.
    profile.statistics = c.handle();
    ui::Label(c, "StatsTitle", Top(22, 0, {kWidth - 80, 56}), "<b>" + T("profile_stats") + "</b>", 40,
              theme::kAccent)
        .SetAutoSize(true, 30, 40);
    // Joins a label name, its text key, the Profile field to fill and the colour, so that the loop
    // can build all the cells alike.
    struct Cell {
        const char* name = nullptr;
        const char* key = nullptr;
        Handle<Text> Profile::*field = nullptr;
        Color color;
    };
    const Cell cells[] = {{"Sold", "profile_sold", &Profile::sold, theme::kText},
                          {"SoldWithProfit", "profile_sold_profit", &Profile::soldWithProfit, theme::kGain},
                          {"MoneyEarned", "profile_earned", &Profile::moneyEarned, theme::kMoney},
                          {"BreakingsRepaired", "profile_fixed", &Profile::breakingsRepaired, theme::kText}};
    // Fills the grid left to right, then down. For k = 3 the column centre is x = 250, the row is
    // 1 and its top is 84 + 80 = 164. The bound of 4 must follow the size of the table.
    for (int k = 0; k < 4; ++k) {
        const float x = (k % 2 == 0 ? -1 : 1) * kWidth / 4;
        const int row = k / 2;
        const float rowTop = 84 + float(row) * 80;
        ui::Label(c, std::string(cells[k].name) + "Caption", Top(rowTop, x - 60, {280, 72}), T(cells[k].key),
                  theme::kBodyText - 4, theme::kTextDim)
            .SetAutoSize(true, 26, theme::kBodyText - 4);
        Text& value = ui::Label(c, cells[k].name, Top(rowTop, x + 130, {160, 72}), "0", 40, cells[k].color,
                                HorizontalAlign::Right);
        value.SetAutoSize(true, 26, 40);
        profile.*cells[k].field = Handle<Text>(&value);
    }
}

/// One column of the comparison: seven values under rows named "1".."7".
Object& CompareColumn(Object& card, const std::string& name, float x, const std::string& heading,
                      Color tint) {
    // The column gets no reference to its texts; a value is reached by row name and then child
    // name, such as "1" and "Value". It starts 110 below the card's top with a step of 108, the
    // same figures Comparison uses for the captions, so change them together.
    Object& column =
        ui::Element(card, name, At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -110}, {260, 7 * 108.f}));
    ui::Label(card, name + "Heading", Top(40, x, {260, 60}), "<b>" + heading + "</b>", 40, tint,
              HorizontalAlign::Center)
        .SetAutoSize(true, 28, 40);
    for (int k = 1; k <= 7; ++k) {
        Object& row = ui::Element(column, std::to_string(k),
                                  At({0, 1}, {1, 1}, {0.5f, 1}, {0, -(k - 1) * 108.f}, {0, 96}));
        // Rows 4 and 5 are the scan quality and the garage in the caption list. They hold more
        // than a text, so their content sits in an extra "Container": a smile with a value in row
        // 4, and a group for slots in row 5.
        if (k == 4 || k == 5) {
            Object& box = ui::Element(row, "Container", ui::Fill());
            if (k == 4) {
                Image& smile = ui::Picture(
                    box, "Smile", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60}), "ui/quality-1");
                smile.raycastTarget = false;
                ui::Label(box, "Value", At({0, 0}, {1, 1}, {0, 0.5f}, {70, 0}, {-70, -20}), "", 34,
                          theme::kText)
                    .SetAutoSize(true, 24, 34);
            } else {
                // The group is left empty. The layout centres whatever is put into it and, with
                // size control and expansion off, does not resize it.
                Object& group = ui::Element(box, "Space Group", ui::Fill(10));
                auto& rowLayout = group.AddComponent<HorizontalLayoutGroup>();
                rowLayout.spacing = 0;
                rowLayout.childAlignment = ChildAlignment::MiddleCenter;
                rowLayout.controlChildWidth = false;
                rowLayout.controlChildHeight = false;
                rowLayout.childForceExpandWidth = false;
                rowLayout.childForceExpandHeight = false;
            }
        } else {
            ui::Label(row, "Value", ui::Fill(6), "", 40, theme::kText, HorizontalAlign::Center)
                .SetAutoSize(true, 26, 40);
        }
    }
    return column;
}

// Builds the card that takes the place of the level block and the statistics, with the captions on
// the left and one column for each of the two levels. It is left active here; the compare and
// close buttons call ShowFastForward on the profile.
void Comparison(Object& body, Profile& profile, float top, float height) {
    Image& card = ui::Card(body, "FastForward", Top(top, 0, {kWidth, height}));
    Object& c = card.object();
    profile.fastForwardBlock = c.handle();
    const char* captions[] = {"profile_cars_year",    "profile_cars_price", "profile_scan_time",
                              "profile_scan_quality", "profile_garage",     "profile_discount",
                              "profile_waiting"};
    // Caption k + 1 belongs to the row of that name: both start at 110 + k x 108 and are 96 high.
    // For k = 3 the top is 434, the same as row "4" in each column. A change in the order of the
    // captions must be made in the special rows of CompareColumn too.
    for (int k = 0; k < 7; ++k) {
        ui::Label(c, std::string("Caption") + std::to_string(k + 1), Top(110 + k * 108.f, -290, {340, 96}),
                  T(captions[k]), theme::kBodyText - 2, theme::kTextDim)
            .SetAutoSize(true, 24, theme::kBodyText - 2);
    }
    // The columns are 260 wide, centred at 40 and 320 from the middle, so they span -90 to 170 and
    // 190 to 450. The captions end at -120.
    profile.fastForwardCurrent = CompareColumn(c, "Current", 40, T("profile_now"), theme::kTextDim).handle();
    profile.fastForwardNext = CompareColumn(c, "Upcoming", 320, T("profile_later"), theme::kGain).handle();
    Button& back = ActionButton(c, "CompareClose", Bottom(30, 0, {560, 144}), T("profile_compare_close"),
                                Style::Secondary, "ui/back");
    back.onClick.AddListener(&profile, [p = &profile] { p->ShowFastForward(false); });
}

void BuildProfile(World& world) {
    auto frame = screen::Build(world, screen::Tab::Profile);
    Object& body = ui::Element(frame.body, "ProfileBody", ui::Fill(theme::kMargin / 2));
    auto& profile = body.AddComponent<Profile>();
    // Five colours and five smiles, both in rising order: from kLoss to kGain, and from quality-1
    // to quality-5. Keep the two lists equally long and in the same order.
    profile.colors = {theme::kLoss, Color::Hex(0xFF8A3D), theme::kAccent, Color::Hex(0xC8E040), theme::kGain};
    profile.smiles = {"ui/quality-1", "ui/quality-2", "ui/quality-3", "ui/quality-4", "ui/quality-5"};
    profile.freeSlotColor = theme::kAccent;
    profile.lockedSlotColor = theme::kTextDim.WithAlpha(0.25f);
    Header(body, profile);

    // From here on the positions are summed from the height constants: 220 + 20 = 240 for the top
    // of the block.
    const float blockTop = kHeaderHeight + kGap;
    Object& block = ui::Element(
        body, "NextLevelBlock",
        At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -blockTop}, {kWidth, kGivesHeight + kGap + kNextHeight}));
    // One parent for the "Gives" and "Next" cards, so that a single handle covers both.
    profile.nextLevelBlock = block.handle();
    LevelGives(block, profile);
    NextLevelCard(block, profile);
    // Two gaps are counted, one inside the block and one after it: 240 + 580 + 220 + 40 = 1080.
    const float statsTop = blockTop + kGivesHeight + kNextHeight + 2 * kGap;
    Statistics(body, profile, statsTop);
    // Starts where the block does and reaches down to the end of the statistics: 1080 + 250 - 240
    // = 1090 high. Being created after both, it is also drawn over them.
    Comparison(body, profile, blockTop, statsTop + kStatsHeight - blockTop);

    // Attached to the bottom of the body, so its place does not depend on the heights summed
    // above.
    Button& tools = ActionButton(body, "ToolsButton", Bottom(0, 0, {kWidth - 80, 150}), T("profile_tools"),
                                 Style::Main, "ui/scan");
    auto& opener = tools.object().AddComponent<progress::WindowOpener>();
    opener.templateName = "Tools";
    tools.onClick.AddListener(&opener, &progress::WindowOpener::Open);
}

}  // namespace

void RegisterProfileScreen(World& world) {
    // Registers the builder under the scene's name; nothing is built until the scene is asked for.
    world.scenes.Register("Profile", BuildProfile);
}

}  // namespace scenes
