/*
 * Turns unix seconds into local calendar fields once, at construction, and takes the current time
 * from a running world before the system clock.
 */
#include "foundation/core/UtilsTime.h"

#include "engine/scene/World.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace Brenn::Utils {

UNIXTime::UNIXTime(int32_t unixSeconds_) : unixSeconds(unixSeconds_) {
    std::time_t t = unixSeconds;
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    dateTime = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    dateTimeOffset = static_cast<int32_t>(local.tm_gmtoff);
}

int32_t UNIXTime::Now() {
    if (engine::World* world = engine::World::Current()) {
        return static_cast<int32_t>(world->UnixNow());
    }
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

UNIXTime UNIXTime::Today() {
    return UNIXTime(Now());
}

std::string UNIXTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", dateTime.year, dateTime.month, dateTime.day,
                       dateTime.hour, dateTime.minute, dateTime.second);
}

// ToString still gives the old date afterwards; build a new UNIXTime from the returned value to
// get the new one.
int32_t UNIXTime::AddDays(int32_t days) {
    unixSeconds += DaysToSeconds(days);
    return unixSeconds;
}

}  // namespace Brenn::Utils
