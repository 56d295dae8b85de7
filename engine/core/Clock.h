#pragma once
// Wall-clock date-time with the local offset, injectable so tests can fix "now".

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct DateTime {
    // Seconds since 1970-01-01T00:00:00Z; may be far negative (year 1).
    std::chrono::sys_seconds utc{};
    // Local offset from UTC in minutes at that instant.
    int offsetMinutes = 0;

    // ISO 8601 with the offset: "2026-12-22T23:40:49+01:00".
    std::string ToIso8601() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS[.fff][Z|±HH:MM]"; false on anything else.
    static bool FromIso8601(const std::string& text, DateTime& out);
    // 0001-01-01T00:00:00 with no offset: the "never" value of stored dates.
    static DateTime MinValue();

    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>((utc - earlier.utc).count());
    }
    bool operator==(const DateTime& other) const { return utc == other.utc; }
    auto operator<=>(const DateTime& other) const { return utc <=> other.utc; }
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime Now() const = 0;
};

class SystemClock : public IClock {
public:
    DateTime Now() const override;
};

// The system's clock moved by a fixed number of seconds: a development run
// that looks at what a wait does (income, timers) without waiting.
class ShiftedClock : public IClock {
public:
    explicit ShiftedClock(int64_t seconds) : shift_(seconds) {}
    DateTime Now() const override {
        DateTime now = SystemClock().Now();
        now.utc += std::chrono::seconds(shift_);
        return now;
    }

private:
    int64_t shift_;
};

// A clock that stands still until told to move.
class FakeClock : public IClock {
public:
    explicit FakeClock(DateTime now) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void AdvanceSeconds(int64_t seconds) { now_.utc += std::chrono::seconds(seconds); }

private:
    DateTime now_;
};

}  // namespace engine
