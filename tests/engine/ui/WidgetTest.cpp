/*
 * Drives toggles, a slider, an input field and dropdowns as a user would, with injected presses,
 * clicks and typing, then compares their values, the calls their listeners received and the
 * objects they move or relabel. Each test describes its widget as a document and builds a canvas
 * from it. Listeners are attached after the build, so they record only what happens later. Paths
 * inside the documents, such as "musicSlider/area/Fill", leave out the canvas, while lookups made
 * by the tests start at "UICanvas".
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, TogglesInAGroupAreRadioButtons) {
    Json tabs =
        Node("tabs", {0, 0}, {400, 100}, Json::array({{{"type", "ToggleGroup"}}}),
             Json::array({Node("tag1", {-100, 0}, {100, 50},
                               Json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"group", "tabs"}}})),
                          Node("tag2", {100, 0}, {100, 50},
                               Json::array({{{"type", "Image"}},
                                            {{"type", "Toggle"}, {"group", "tabs"}, {"isOn", false}}}))}));
    // tag1 gives no isOn and starts on, tag2 starts off; the click on tag2 therefore changes both.
    BuildCanvas(Json::array({tabs}));
    auto* t1 = Get<Toggle>("UICanvas/tabs/tag1");
    auto* t2 = Get<Toggle>("UICanvas/tabs/tag2");
    // Without a resolved group the two toggles would be independent and nothing below would hold.
    ASSERT_NE(t1->group(), nullptr);
    std::vector<std::string> changes;
    t1->onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("1:") + (on ? "on" : "off")); });
    t2->onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("2:") + (on ? "on" : "off")); });
    EXPECT_TRUE(ui->Click("UICanvas/tabs/tag2"));
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    // Both listeners write to one list, which fixes the order across the toggles: the one giving
    // way reports off before the chosen one reports on, and each reports once.
    EXPECT_EQ(changes, (std::vector<std::string>{"1:off", "2:on"}));
    // Clicking the one that is on keeps it on: a group never ends with none.
    EXPECT_TRUE(ui->Click("UICanvas/tabs/tag2"));
    EXPECT_TRUE(t2->isOn());
    // The second click changed no state, so no listener was called and the count stays at two.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndPlacesFillAndHandle) {
    Json fill = Node("Fill", {0, 0}, {0, 0}, Json::array({{{"type", "Image"}}}));
    Json handle = Node("Handle", {0, 0}, {20, 0}, Json::array({{{"type", "Image"}}}));
    Json area = Node("area", {0, 0}, {0, 0}, Json::array(), Json::array({fill, handle}));
    // Node puts the RectTransform first, so index 0 is the area's rect. Anchors from 0 to 1 with a
    // zero size stretch it over the whole slider, giving fill and handle the full 400 units to
    // move in.
    area["components"][0]["anchorMin"] = {0, 0};
    area["components"][0]["anchorMax"] = {1, 1};
    Json slider = Node("musicSlider", {0, 0}, {400, 40},
                       Json::array({{{"type", "Image"}},
                                    {{"type", "Slider"},
                                     {"fillRect", "musicSlider/area/Fill"},
                                     {"handleRect", "musicSlider/area/Handle"},
                                     {"value", 0.5}}}),
                       Json::array({area}));
    BuildCanvas(Json::array({slider}));
    auto* s = Get<Slider>("UICanvas/musicSlider");
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The starting value is applied to the fill before any input: 0.5 × 400 = 200.
    EXPECT_FLOAT_EQ(Rect("UICanvas/musicSlider/area/Fill")->screenRect().width, 200);

    // Press at a quarter, drag to the far right and beyond.
    ui->InjectPress({540, 360});
    // Centred on the 1280-unit screen, the slider spans x 440 to 840, so 540 is (540 - 440) / 400
    // = 0.25. The press alone sets the value, before any drag.
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    ui->InjectMove({900, 360});
    ui->InjectMove({1000, 360});
    ui->InjectRelease({1000, 360});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // Both moves lie right of 840 and clamp to 1. The second one changes nothing, so the drag adds
    // a single notification.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(Rect("UICanvas/musicSlider/area/Handle")->screenRect().center().x, 840);

    // Clamping applies here too: -3 becomes 0, and the count of notifications stays at two.
    s->SetValueWithoutNotify(-3);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    EXPECT_EQ(values.size(), 2u);
}

// One round of typing into the shared field. A limit of 0 means no limit; otherwise it counts
// characters, not bytes, so 4 keeps four ideographs of three UTF-8 bytes each.
struct TypingCase {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

TEST_F(WidgetTest, InputFieldFiltersTypedText) {
    Json label = Node("Text", {0, 0}, {300, 50}, Json::array({{{"type", "Text"}}}));
    BuildCanvas(
        Json::array({Node("nameInputField", {0, 0}, {300, 50},
                          Json::array({{{"type", "Image"}},
                                       {{"type", "InputField"}, {"textComponent", "nameInputField/Text"}}}),
                          Json::array({label}))}));
    auto* field = Get<InputField>("UICanvas/nameInputField");
    // Refused characters are dropped one at a time and typing goes on. An integer keeps a minus
    // only at the start, so "-12a3-4" gives "-1234"; a decimal keeps its first point, so "1.2.3"
    // gives "1.23"; a name loses a leading space and the second of two in a row.
    const TypingCase cases[] = {
        {InputField::ContentType::Standard, 0, "Player 深海\x01", "Player 深海"},
        {InputField::ContentType::Standard, 4, "深海猎人号", "深海猎人"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "ab_1 c", "ab1c"},
        {InputField::ContentType::Name, 0, " Tom  Lee", "Tom Lee"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // One field serves all the cases, so each must start from empty text, with type and limit
        // in place before the first character arrives.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        ASSERT_TRUE(ui->Click("UICanvas/nameInputField"));
        EXPECT_TRUE(field->isFocused());
        ui->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        // The label follows the typing with no frame run in between; the caret joins it only once
        // frames run, as checked further down.
        EXPECT_EQ(Get<Text>("UICanvas/nameInputField/Text")->text(), c.expected);
    }
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    // The last case left "Tom Lee" in the field with the focus still on it, so one backspace gives
    // "Tom Le". Submitting then reports that text and gives up the focus.
    ui->TypeBackspace();
    ui->TypeSubmit();
    EXPECT_EQ(ended, "Tom Le");
    EXPECT_FALSE(field->isFocused());
    ui->TypeText("x");  // nothing selected: typing goes nowhere
    EXPECT_EQ(field->text(), "Tom Le");

    // Chosen again, the field shows a blinking caret on screen and never in its text.
    ASSERT_TRUE(ui->Click("UICanvas/nameInputField"));
    Frames(1);
    EXPECT_EQ(Get<Text>("UICanvas/nameInputField/Text")->text(), "Tom Le|");
    // Runs one blink phase, counted at 50 frames to the second. The cast rounds down, so the extra
    // frame carries the time past the switch to the hidden phase.
    Frames(static_cast<int>(InputField::kCaretBlinkSeconds * 50) + 1);
    EXPECT_EQ(Get<Text>("UICanvas/nameInputField/Text")->text(), "Tom Le");
    ui->TypeSubmit();
    EXPECT_EQ(ended, "Tom Le");
}

TEST_F(WidgetTest, DropdownShowsItsOptionsAndPicksOne) {
    Json caption = Node("Label", {0, 0}, {200, 40}, Json::array({{{"type", "Text"}}}));
    BuildCanvas(Json::array({Node("dropdown_Language", {0, 100}, {200, 40},
                                  Json::array({{{"type", "Image"}},
                                               {{"type", "Dropdown"},
                                                {"options", {"中文", "English"}},
                                                {"captionText", "dropdown_Language/Label"}}}),
                                  Json::array({caption}))}));
    auto* d = Get<Dropdown>("UICanvas/dropdown_Language");
    // The document gives no value, so option 0 is chosen and its text reaches the caption without
    // any input.
    EXPECT_EQ(Get<Text>("UICanvas/dropdown_Language/Label")->text(), "中文");
    std::vector<int> picked;
    d->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    ASSERT_TRUE(ui->Click("UICanvas/dropdown_Language"));
    ASSERT_TRUE(d->isShown());
    // Opening creates a child named "Dropdown List" whose rows are numbered by option index, so
    // "Item 1" is the second option, English.
    ASSERT_TRUE(ui->Click("UICanvas/dropdown_Language/Dropdown List/Item 1"));
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_EQ(Get<Text>("UICanvas/dropdown_Language/Label")->text(), "English");
    EXPECT_FALSE(d->isShown());
    // With two options the last index is 1, so 9 is clamped to it.
    d->SetValue(9);  // out of range: the last option
    EXPECT_EQ(d->value(), 1);
}

// A dropdown with a template: the list is a copy of it, its toggle row repeated per option.
TEST_F(WidgetTest, DropdownBuildsItsListFromItsTemplate) {
    Json row = Node("Item", {0, -10}, {200, 30}, Json::array({{{"type", "Image"}}, {{"type", "Toggle"}}}),
                    Json::array({Node("Item Label", {0, 0}, {180, 30}, Json::array({{{"type", "Text"}}}))}));
    // The row to repeat lies at Viewport/Content/Item and carries the Toggle; itemText below names
    // the label inside that row, which receives the option's text.
    Json tmpl = Node(
        "Template", {0, -40}, {200, 100}, Json::array({{{"type", "Image"}}}),
        Json::array(
            {Node("Viewport", {0, 0}, {200, 100}, Json::array(),
                  Json::array({Node("Content", {0, 0}, {200, 100}, Json::array(), Json::array({row}))}))}));
    Json caption = Node("Label", {0, 0}, {200, 40}, Json::array({{{"type", "Text"}}}));
    BuildCanvas(
        Json::array({Node("dd", {0, 100}, {200, 40},
                          Json::array({{{"type", "Image"}},
                                       {{"type", "Dropdown"},
                                        {"options", {"低", "中", "高"}},
                                        {"value", 1},
                                        {"captionText", "dd/Label"},
                                        {"template", "dd/Template"},
                                        {"itemText", "dd/Template/Viewport/Content/Item/Item Label"}}}),
                          Json::array({caption, tmpl}))}));
    auto* d = Get<Dropdown>("UICanvas/dd");
    Transform* tmplObject = d->transform()->Find("Template");  // inactive: not found by a scene search
    ASSERT_NE(tmplObject, nullptr);
    EXPECT_FALSE(tmplObject->gameObject()->activeSelf()) << "the template itself never shows";
    ASSERT_TRUE(ui->Click("UICanvas/dd"));
    ASSERT_TRUE(d->isShown());
    const std::string content = "UICanvas/dd/Dropdown List/Viewport/Content/";
    for (int i = 0; i < 3; ++i) {
        std::string item = content + "Item " + std::to_string(i);
        ASSERT_NE(world.Find(item), nullptr) << item;
        EXPECT_EQ(Get<Text>(item + "/Item Label")->text(), d->options[static_cast<size_t>(i)]);
        // Rows start at the template row's own y and step down by its height of 30, giving -10,
        // -40 and -70.
        EXPECT_EQ(Rect(item)->anchoredPosition(), glm::vec2(0, -10 - 30 * i)) << "rows one under another";
        EXPECT_EQ(Get<Toggle>(item)->isOn(), i == 1) << "the chosen one is ticked";
    }
    EXPECT_EQ(world.Find(content + "Item"), nullptr) << "the row is reused, not left behind";
    ASSERT_TRUE(ui->Click(content + "Item 2"));
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(Get<Text>("UICanvas/dd/Label")->text(), "高");
    // The dropdown counts as closed at once, but its list object goes only when a frame runs, so
    // the search for it waits until after that frame.
    EXPECT_FALSE(d->isShown());
    Frames(1);  // the destroy queue
    EXPECT_EQ(world.Find("UICanvas/dd/Dropdown List"), nullptr);
    EXPECT_EQ(d->transform()->Find("Template"), tmplObject) << "the template stays for the next time";
}

// Here itemText names the caption, which lies outside the template, and the template holds no row.
// The dropdown must report this and still open a list that works, with the same "Item 1" naming as
// one without a template.
TEST_F(WidgetTest, ADropdownTemplateWithoutItsLabelFallsBackToThePlainList) {
    Json tmpl = Node("Template", {0, -40}, {200, 100});
    Json caption = Node("Label", {0, 0}, {200, 40}, Json::array({{{"type", "Text"}}}));
    BuildCanvas(Json::array({Node("dd", {0, 100}, {200, 40},
                                  Json::array({{{"type", "Image"}},
                                               {{"type", "Dropdown"},
                                                {"options", {"a", "b"}},
                                                {"captionText", "dd/Label"},
                                                {"template", "dd/Template"},
                                                {"itemText", "dd/Label"}}}),
                                  Json::array({caption, tmpl}))}));
    // Capturing starts after the build, so the single error counted below comes from opening the
    // list.
    LogCapture capture;
    ASSERT_TRUE(ui->Click("UICanvas/dd"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "itemText must be a text inside its template"), 1);
    ASSERT_TRUE(ui->Click("UICanvas/dd/Dropdown List/Item 1"));
    // The value began at 0 by default, so 1 shows that the click on the plain list's row was
    // taken.
    EXPECT_EQ(Get<Dropdown>("UICanvas/dd")->value(), 1);
}

}  // namespace
}  // namespace engine::test
