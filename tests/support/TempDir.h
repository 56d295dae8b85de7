#pragma once
// The running test's own temporary folder: under the system's temporary
// folder, "reef_<area>_<pid>/<Suite>_<Test>" (a parameterised test's '/'
// made '_'), so parallel tests and processes never share one.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace reef::test {

// Made empty and created.
inline std::filesystem::path TestTempDir(std::string_view area) {
    std::string name = "test";
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "_" + info->name();
    }
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("reef_" + std::string(area) + "_" + std::to_string(::getpid())) / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Removes the folder, and the area's folder once the last test's is gone.
inline void RemoveTestTempDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove(dir.parent_path(), ec);
}

}  // namespace reef::test
