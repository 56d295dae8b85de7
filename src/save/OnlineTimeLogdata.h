#pragma once
// The event log client's online-time state, kept inside the save record so
// play periods survive a restart until they are uploaded.

#include <string>
#include <utility>
#include <vector>

namespace reef {

// A map of text to int that keeps its keys in insertion order ("start" then
// "end"), as the upload shows them; small enough that a linear search wins.
class TimeLogPeriod {
public:
    using Entry = std::pair<std::string, int>;

    // The value under `key`, added with 0 at the end when absent.
    int& operator[](const std::string& key) {
        for (Entry& e : entries_) {
            if (e.first == key) {
                return e.second;
            }
        }
        entries_.emplace_back(key, 0);
        return entries_.back().second;
    }
    const int* Find(const std::string& key) const {
        for (const Entry& e : entries_) {
            if (e.first == key) {
                return &e.second;
            }
        }
        return nullptr;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const TimeLogPeriod&) const = default;

private:
    std::vector<Entry> entries_;
};

struct OnlineTimeLogdata {
    int OnlineTimeLogSendTime = 0;             // Unix seconds of the last upload
    int online_time_log_index = 0;             // index of the open period in time_log_list
    std::vector<TimeLogPeriod> time_log_list;  // one per play period

    bool operator==(const OnlineTimeLogdata&) const = default;
};

}  // namespace reef
