#pragma once
// The outcome of loading shipped tables: empty means every table loaded;
// otherwise each entry names the file, line, column and value that was wrong.

#include <string>
#include <vector>

namespace reef {

struct DataLoadResult {
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
    // The first problem, or empty when there is none.
    std::string message() const { return errors.empty() ? std::string() : errors.front(); }
    void Add(std::string error) { errors.push_back(std::move(error)); }
    void Append(const DataLoadResult& other) {
        errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    }
};

}  // namespace reef
