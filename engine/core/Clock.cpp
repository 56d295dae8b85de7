/*
 * Writes a DateTime as ISO 8601 text, parses it back, and reads the system clock. The time itself
 * is held in UTC; the offset in minutes is added for writing and taken off again in parsing.
 */
#include "engine/core/Clock.h"

#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace engine {

using namespace std::chrono;

std::string DateTime::ToIso8601() const {
    auto local = utc + minutes(offsetMinutes);
    // floor goes to the earlier day even before 1970, so the time of day is not negative.
    auto days = floor<std::chrono::days>(local);
    year_month_day ymd{days};
    hh_mm_ss hms{local - days};
    int off = offsetMinutes;
    char sign = off < 0 ? '-' : '+';
    // The sign is written apart, so -90 prints as -01:30.
    if (off < 0) {
        off = -off;
    }
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count(), sign, off / 60,
                       off % 60);
}

bool DateTime::FromIso8601(const std::string& text, DateTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not counted among the six fields.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) {
        return false;
    }
    size_t pos = static_cast<size_t>(consumed);
    // Fractions of a second are accepted but dropped.
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
        }
    }
    // Text without a zone is taken as UTC.
    int offset = 0;
    if (pos < text.size()) {
        char c = text[pos];
        if (c == 'Z') {
            ++pos;
        } else if (c == '+' || c == '-') {
            int oh = 0, om = 0, n = 0;
            if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d%n", &oh, &om, &n) != 2) {
                return false;
            }
            offset = (oh * 60 + om) * (c == '-' ? -1 : 1);
            pos += 1 + static_cast<size_t>(n);
        } else {
            return false;
        }
    }
    if (pos != text.size()) {
        return false;
    }
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // A second of 60 is allowed for leap seconds and rolls over into the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) {
        return false;
    }
    sys_seconds local = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    // 12:00+02:00 is stored as 10:00 UTC. `out` is written only once everything has passed.
    out.utc = local - minutes(offset);
    out.offsetMinutes = offset;
    return true;
}

DateTime DateTime::MinValue() {
    DateTime dt;
    dt.utc = sys_days{year{1} / January / 1};
    dt.offsetMinutes = 0;
    return dt;
}

DateTime SystemClock::Now() const {
    DateTime dt;
    dt.utc = time_point_cast<seconds>(system_clock::now());
    std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, with daylight saving included: 3600 gives 60.
    dt.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return dt;
}

}  // namespace engine
