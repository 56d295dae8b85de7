/*
 * Gives the tests a shared journal and a component that writes to it. Recorder appends its label
 * and the name of the call, and TakeJournal hands over the entries so far and leaves the journal
 * empty for the next step.
 */
#pragma once
// A component that writes down every life-cycle call it gets, for order tests.

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

// An inline function with a static local gives one journal to all files that include this header.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Recorder : engine::Component {
    std::string label = "r";
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void OnApplicationFocus(bool focus) override {
        Journal().push_back(label + ".OnApplicationFocus(" + (focus ? "true" : "false") + ")");
    }
    void OnApplicationPause(bool paused) override {
        Journal().push_back(label + ".OnApplicationPause(" + (paused ? "true" : "false") + ")");
    }
    void OnApplicationQuit() override { Journal().push_back(label + ".OnApplicationQuit"); }
    // Lets a document set the label, which then already holds when Awake runs.
    static void Reflect(engine::TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
};

inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out = std::move(Journal());
    // A moved-from vector has no promised content, so it is emptied explicitly.
    Journal().clear();
    return out;
}

// 0.02 seconds, so 50 frames make one second.
constexpr double kStep = 1.0 / 50.0;

}  // namespace testing_support
