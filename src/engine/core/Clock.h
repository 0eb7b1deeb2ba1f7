// Where the world's time comes from. The game reads the system clocks; a test supplies its own.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Monotonic seconds, for frame times.
    virtual double Seconds() = 0;
    /// Wall-clock time in whole unix seconds (UTC).
    virtual int64_t UnixSeconds() = 0;
};

class SystemClock final : public Clock {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    int64_t UnixSeconds() override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixStart = 1'767'225'600) : unixStart_(unixStart) {}
    double Seconds() override { return seconds_; }
    int64_t UnixSeconds() override { return unixStart_ + int64_t(seconds_); }
    void Advance(double seconds) { seconds_ += seconds; }
    void SetUnixStart(int64_t unix) { unixStart_ = unix; }

private:
    double seconds_ = 0;
    int64_t unixStart_;
};

}  // namespace engine
