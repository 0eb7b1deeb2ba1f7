// A moment as whole unix seconds (signed 32-bit, UTC) with its local date and time on this device.
// Sale times, countdowns and the heads-up display count in these.
#pragma once

#include <cstdint>
#include <string>

namespace Brenn::Utils {

struct UNIXTime {
    /// A local date and time.
    struct DateTime {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    };

    int32_t unixSeconds = 0;
    /// The same instant on the device's local clock; computed at construction only.
    DateTime dateTime;
    /// The device's offset from UTC at that instant, in seconds.
    int32_t dateTimeOffset = 0;

    explicit UNIXTime(int32_t unixSeconds);

    /// Now, truncated to whole seconds: the world's clock when a world runs (so a test can supply
    /// it), else the system's.
    static int32_t Now();
    /// A value of the current instant (not of midnight).
    static UNIXTime Today();

    static constexpr int32_t DaysToSeconds(int32_t days) { return days * 86400; }
    static constexpr int32_t HoursToSeconds(int32_t hours) { return hours * 3600; }
    static constexpr int32_t MinutesToSeconds(int32_t minutes) { return minutes * 60; }

    int second() const { return dateTime.second; }
    int minute() const { return dateTime.minute; }
    int hour() const { return dateTime.hour; }
    int day() const { return dateTime.day; }
    int month() const { return dateTime.month; }
    int year() const { return dateTime.year; }

    int32_t ToInt() const { return unixSeconds; }
    /// The local date and time as "YYYY-MM-DD hh:mm:ss".
    std::string ToString() const;
    /// Adds whole days to `unixSeconds` and returns it; the local parts stay as they were.
    int32_t AddDays(int32_t days);
};

}  // namespace Brenn::Utils
