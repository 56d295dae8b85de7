#pragma once
// Tests that play the shipped scenes fail, never skip, when a scene is gone:
// ASSERT_TRUE(ShippedScenesPresent({"Menu", "场景1"})).

#include <filesystem>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace reef::test {

inline testing::AssertionResult ShippedScenesPresent(std::initializer_list<const char*> scenes) {
    for (const char* scene : scenes) {
        const std::filesystem::path file =
            std::filesystem::path(REEF_ASSETS_DIR) / "Scenes" / (std::string(scene) + ".json");
        if (!std::filesystem::exists(file)) {
            return testing::AssertionFailure() << "the shipped scene " << file.string() << " is missing";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace reef::test
