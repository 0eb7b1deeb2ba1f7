// Money and countdown formatting, colours, image fitting and unix times on the device's clock.
#include "engine/scene/World.h"
#include "foundation/core/Utils.h"
#include "foundation/core/UtilsTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace Brenn::Utils;

// The formatting, colour and image helpers are checked against exact results, mostly from tables
// that print the failing input. The unix time tests depend on shared state instead: the process's
// TZ variable, which a scoped guard changes and restores, and the clock of the running world. A
// time value keeps local calendar parts beside its count of seconds, so a test that reads those
// parts sets the zone before it builds the value.
TEST(FormatNumber, GroupsDigitsFromTheRight) {
    struct Case {
        int64_t value;
        // Digits per group, counted from the right; 0 turns grouping off.
        int range;
        const char* separator;
        const char* expected;
    } cases[] = {
        {1'234'567, 3, ".", "1.234.567"},
        {1'000'000, 3, ".", "1.000.000"},
        {-2'500, 3, ".", "-2.500"},
        {-5, 3, ".", "-5"},
        {999, 3, ".", "999"},
        {1'000, 3, ".", "1.000"},
        {0, 3, ".", "0"},
        {123'456, 3, ".", "123.456"},
        {1'234'567, 0, ".", "1234567"},
        {1'234'567, 2, " ", "1 23 45 67"},
        {std::numeric_limits<int64_t>::min(), 3, ".", "-9.223.372.036.854.775.808"},
    };
    // The sign does not count as a digit, so -2500 becomes -2.500. The smallest 64-bit value has
    // no positive counterpart, so a formatter that simply negated its input would overflow on that
    // row.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.range, c.separator), c.expected) << c.value;
    }
}

TEST(FormatTime, TwoDigitPartsOfACountdown) {
    // Negative values stop at 00, and two digits are a minimum width, not a limit: 125 stays
    // whole.
    std::pair<int, const char*> parts[] = {{-3, "00"}, {0, "00"},  {1, "01"},   {9, "09"},
                                           {10, "10"}, {59, "59"}, {125, "125"}};
    for (auto [value, expected] : parts) {
        EXPECT_EQ(FormatTime(value), expected) << value;
    }
    struct Case {
        int seconds = 0;
        // Hours, minutes and seconds: 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not wrap into days,
        // so 360,000 seconds gives 100, and a negative total gives zeros throughout.
        std::array<std::string, 3> expected;
    } cases[] = {
        {3725, {"01", "02", "05"}},  {59, {"00", "00", "59"}},       {3600, {"01", "00", "00"}},
        {0, {"00", "00", "00"}},     {360'000, {"100", "00", "00"}}, {-1, {"00", "00", "00"}},
        {-3725, {"00", "00", "00"}}, {86'399, {"23", "59", "59"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeToString(c.seconds), c.expected) << c.seconds;
    }
}

TEST(ColorHexToRGB, HexFormsAndNames) {
    EXPECT_EQ(ColorHexToRGB("#FF4F3D"), engine::Color::Hex(0xFF4F3D));
    EXPECT_EQ(ColorHexToRGB("#feec93"), engine::Color::Hex(0xFEEC93));
    EXPECT_EQ(ColorHexToRGB("#FEEC9380"), engine::Color::Hex(0xFEEC9380, true));
    // The short form doubles each digit, so F4D stands for FF44DD.
    EXPECT_EQ(ColorHexToRGB("#F4D"), engine::Color::Hex(0xFF44DD));
    EXPECT_EQ(ColorHexToRGB("red"), engine::Color(1, 0, 0, 1));
    // Unreadable input gives transparent black, which differs from opaque black. The # is required
    // before digits, and a name has to match as a whole.
    for (const char* bad : {"FF4F3D", "#FF4F3", "#GG0000", "", "reddish"}) {
        EXPECT_EQ(ColorHexToRGB(bad), engine::Color(0, 0, 0, 0)) << bad;
    }
}

TEST(AdjustImageSize, CoversTheCanvasWithTheHeightRatioOnY) {
    // The ratios are 400 / 100 = 4 across and 300 / 200 = 1.5 down. The larger goes to x, the
    // height ratio goes to y whichever is larger, and z is the last argument.
    engine::Vec3 scale = adjustImageSize({100, 200}, {400, 300}, 0.5f);
    EXPECT_FLOAT_EQ(scale.x, 4);
    EXPECT_FLOAT_EQ(scale.y, 1.5f);
    EXPECT_FLOAT_EQ(scale.z, 0.5f);
    EXPECT_FLOAT_EQ(adjustImageSize({400, 100}, {200, 200}, 1).x, 2) << "the height ratio when it is larger";
}

/// Sets the process's time zone for one test and puts it back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv may not survive the setenv
            // below.
            previous = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all, which is restored by unsetting it and not by setting an
    // empty value.
    std::optional<std::string> previous;
};

TEST(UNIXTime, LocalPartsFollowTheDevicesOffset) {
    {
        TimeZone utc("UTC0");
        UNIXTime epoch(0);
        EXPECT_EQ(epoch.year(), 1970);
        EXPECT_EQ(epoch.month(), 1);
        EXPECT_EQ(epoch.day(), 1);
        EXPECT_EQ(epoch.hour(), 0);
        EXPECT_EQ(epoch.dateTimeOffset, 0);
        EXPECT_EQ(epoch.ToString(), "1970-01-01 00:00:00");
    }
    {
        TimeZone west("XYZ5");  // five hours behind UTC
        UNIXTime epoch(0);
        EXPECT_EQ(epoch.year(), 1969);
        EXPECT_EQ(epoch.day(), 31);
        EXPECT_EQ(epoch.hour(), 19);
        EXPECT_EQ(epoch.dateTimeOffset, -5 * 3600);
    }
    // The sign in a TZ string counts hours behind UTC, so -3 means three hours ahead.
    TimeZone east("XYZ-3");
    UNIXTime t(1'767'225'600 + 3725);  // 2026-01-01 01:02:05 UTC
    EXPECT_EQ(t.ToString(), "2026-01-01 04:02:05");
    EXPECT_EQ(t.AddDays(2), 1'767'225'600 + 3725 + 2 * 86'400);
    EXPECT_EQ(t.ToInt(), t.unixSeconds);
    // Two days after the 1st would be the 3rd, yet the day still reads 1 after AddDays.
    EXPECT_EQ(t.day(), 1) << "the local parts are not recomputed";
    EXPECT_EQ(UNIXTime::DaysToSeconds(3) + UNIXTime::HoursToSeconds(2) + UNIXTime::MinutesToSeconds(1),
              3 * 86'400 + 7'200 + 60);
}

TEST(UNIXTime, NowComesFromTheWorldsClockWhenAWorldRuns) {
    engine::ManualClock clock(1'800'000'000);
    engine::World world(&clock);
    // The fraction is dropped, not rounded: 12.7 seconds adds 12.
    clock.Advance(12.7);
    EXPECT_EQ(UNIXTime::Now(), 1'800'000'012);
    EXPECT_EQ(UNIXTime::Today().unixSeconds, 1'800'000'012);
}

}  // namespace
