// The keyboard's and the pad's focus: arrows and the d-pad move it to the widget a player
// would expect, Enter and A press it as a finger would, and only what a finger could press
// takes it.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

Json Img() {
    return {{"type", "Image"}};
}

Json Btn() {
    return Json::array({Img(), {{"type", "Button"}}});
}

class FocusTest : public UiFixture {
protected:
    // Six buttons, two rows of three (y 100 above, -100 below), a full-screen backdrop under
    // them, and a button covered by a panel.
    void BuildGrid() {
        Json nodes =
            Json::array({Node("backdrop", {0, 0}, {1280, 720}, Json::array({Img(), {{"type", "Button"}}}))});
        const char* names[] = {"tl", "tm", "tr", "bl", "bm", "br"};
        for (int i = 0; i < 6; ++i) {
            nodes.push_back(Node(names[i],
                                 {-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 100.0f : -100.0f},
                                 {160, 60}, Btn()));
        }
        nodes.push_back(Node("hidden", {0, -280}, {160, 60}, Btn()));
        nodes.push_back(Node("cover", {0, -280}, {300, 100}, Json::array({Img()})));
        BuildCanvas(nodes);
        for (const char* n : names) {
            Get<Button>(std::string("UICanvas/") + n)->onClick.AddListener([this, n] {
                clicks.push_back(n);
            });
        }
        Frames(1);
    }
    // One key, down for a frame then up.
    void Key(const std::string& key) {
        const uint64_t next = world.time().frameCount + 1;
        driver->Schedule({next, PointerAction::Key, {}, key, {}});
        driver->Schedule({next + 1, PointerAction::KeyUp, {}, key, {}});
        Frames(2);
    }
    void Pad(GamepadButton b) {
        const uint64_t next = world.time().frameCount + 1;
        ScriptedInput press;
        press.frame = next;
        press.action = PointerAction::PadPress;
        press.button = static_cast<int>(b);
        ScriptedInput release = press;
        release.frame = next + 1;
        release.action = PointerAction::PadRelease;
        driver->Schedule(press);
        driver->Schedule(release);
        Frames(2);
    }
    std::string Focused() {
        GameObject* go = ui->focus().focused();
        return go != nullptr ? go->name() : "<none>";
    }
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, ArrowsAndTheDpadWalkTheGridAndEnterPressesWhatIsFocused) {
    BuildGrid();
    EXPECT_FALSE(ui->focus().shown());
    // The first step only shows where the focus starts: the top row's first button.
    Key("right");
    EXPECT_TRUE(ui->focus().shown());
    EXPECT_EQ(Focused(), "tl");
    struct Step {
        const char* key;
        GamepadButton pad;
        const char* expected;
    };
    const Step steps[] = {
        {"right", GamepadButton::Count, "tm"},
        {"right", GamepadButton::Count, "tr"},
        {"right", GamepadButton::Count, "tr"},  // no wrap at the edge
        {nullptr, GamepadButton::DpadDown, "br"},
        {nullptr, GamepadButton::DpadLeft, "bm"},
        // The covered button below is not reachable: down stays where it is.
        {"down", GamepadButton::Count, "bm"},
        {"up", GamepadButton::Count, "tm"},
    };
    for (const Step& s : steps) {
        if (s.key != nullptr) {
            Key(s.key);
        } else {
            Pad(s.pad);
        }
        EXPECT_EQ(Focused(), s.expected) << (s.key != nullptr ? s.key : "pad");
    }
    Key("return");
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks, (std::vector<std::string>{"tm", "tm"}));
}

TEST_F(FocusTest, OnlyWhatAFingerCouldPressIsACandidate) {
    BuildGrid();
    Get<Button>("UICanvas/tr")->SetInteractable(false);
    std::vector<std::string> names;
    for (GameObject* go : ui->focus().Candidates()) {
        names.push_back(go->name());
    }
    // Not the backdrop (a full-screen background), not the disabled one, not the covered one.
    EXPECT_EQ(names, (std::vector<std::string>{"tl", "tm", "bl", "bm", "br"}));
}

TEST_F(FocusTest, TheScopeKeepsTheFocusInsideAndOffLeavesTheKeysToTheGame) {
    BuildGrid();
    ui->focus().SetScope(world.Find("UICanvas/bm"), true);
    ui->focus().SetDefault(world.Find("UICanvas/bm"));
    Key("left");
    EXPECT_EQ(Focused(), "bm");
    Key("left");
    EXPECT_EQ(Focused(), "bm") << "nothing else is inside the scope";
    ui->focus().SetScope(nullptr, false);
    Key("return");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, TheRingShowsAfterNavigatingAndGoesWhenThePointerPresses) {
    BuildGrid();
    UiDrawList plain;
    ui->BuildDrawList(plain);
    Key("down");
    UiDrawList ringed;
    ui->BuildDrawList(ringed);
    ASSERT_GT(ringed.quads.size(), plain.quads.size());
    // The ring's last bar is amber and lies just outside the focused button.
    const UiQuad& bar = ringed.quads.back();
    EXPECT_EQ(bar.color, FocusNavigator::kRingColour);
    const UiRect focused = Rect("UICanvas/tl")->screenRect();
    EXPECT_GT(bar.corners[1].x, focused.xMax());
    driver->Press(CentreOf("UICanvas/br"));
    Frames(1);
    EXPECT_FALSE(ui->focus().shown());
    UiDrawList after;
    ui->BuildDrawList(after);
    EXPECT_EQ(after.quads.size(), plain.quads.size());
}

// A results panel shows its main button after its animation: until the player moves the focus,
// that button takes it over from whatever was picked first.
TEST_F(FocusTest, ALateDefaultTakesOverAPickedFocusButNotOneThePlayerMoved) {
    BuildGrid();
    GameObject* late = world.Find("UICanvas/br");
    late->SetActive(false);
    ui->focus().SetDefault(late);
    Key("down");
    EXPECT_EQ(Focused(), "tl") << "the default is not there yet";
    late->SetActive(true);
    Frames(1);
    EXPECT_EQ(Focused(), "br");
    Key("left");
    ASSERT_EQ(Focused(), "bm");
    late->SetActive(false);
    Frames(1);
    late->SetActive(true);
    Frames(1);
    EXPECT_EQ(Focused(), "bm") << "a focus the player moved stays";
}

TEST_F(FocusTest, HeldDirectionsRepeatAndSideStepsOnASliderChangeItsValue) {
    BuildCanvas(
        Json::array({Node("left", {-400, 0}, {100, 60}, Btn()), Node("mid", {-200, 0}, {100, 60}, Btn()),
                     Node("right", {0, 0}, {100, 60}, Btn()), Node("far", {200, 0}, {100, 60}, Btn()),
                     Node("volume", {0, -200}, {400, 40}, Json::array({Img(), {{"type", "Slider"}}}))}));
    Frames(1);
    Key("left");  // shows the focus on the leftmost
    ASSERT_EQ(Focused(), "left");
    // Held for 0.56 s: one step at once, a repeat after 0.4 s and another 0.12 s later.
    const uint64_t next = world.time().frameCount + 1;
    driver->Schedule({next, PointerAction::Key, {}, "right", {}});
    driver->Schedule({next + 28, PointerAction::KeyUp, {}, "right", {}});
    Frames(29);
    EXPECT_EQ(Focused(), "far");

    auto* slider = Get<Slider>("UICanvas/volume");
    slider->SetValue(0.5f);
    ui->focus().Focus(world.Find("UICanvas/volume"));
    Key("right");
    EXPECT_FLOAT_EQ(slider->value(), 0.55f);
    Key("left");
    Key("left");
    EXPECT_FLOAT_EQ(slider->value(), 0.45f);
    EXPECT_EQ(Focused(), "volume");
}

}  // namespace
}  // namespace engine::test
