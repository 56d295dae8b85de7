/*
 * Feeds small JSON texts through the bounded reader and checks the result, the fault kind and the
 * wording of the message. The builders make texts that sit exactly at a limit or one past it, and
 * a table runs them through both the plain and the ordered nlohmann type. The remaining tests
 * cover member order, what a message may reveal, and files that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/JsonReader.h"

using namespace engine;

namespace {

// Nested(2) gives [[]], so the argument is exactly the nesting depth.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// ObjectWith(2) gives {"0":0,"1":0}. The keys differ, so no member is lost as a repeat.
std::string ObjectWith(size_t members) {
    std::string text = "{";
    for (size_t i = 0; i < members; ++i) {
        text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    }
    return text + "}";
}

std::string ArrayWith(size_t items) {
    std::string text = "[";
    for (size_t i = 0; i < items; ++i) {
        text += i ? ",0" : "0";
    }
    return text + "]";
}

struct Case {
    const char* name;
    std::string text;
    JsonFault fault;
    const char* mention;  // part of the message; empty when the text is read
};

// In order: bytes, nesting depth, members of one object, items of one array. The cases below are
// built around these numbers, so change both together.
constexpr JsonLimits kSmall{1000, 4, 3, 5};

TEST(JsonReaderTest, RefusesWhatIsPastItsLimitsAndReadsWhatIsWithin) {
    // Limits come in pairs, one text that just fits and one a step beyond. The 1001 blanks would
    // not parse either, yet must give Limit and not Syntax, so size is judged before the text is
    // parsed. The nested list shows that the message names the place by its path.
    const std::vector<Case> cases = {
        {"at the depth limit", Nested(4), JsonFault::None, ""},
        {"one level deeper", Nested(5), JsonFault::Limit, "nesting deeper than 4 levels"},
        {"members at the limit", ObjectWith(3), JsonFault::None, ""},
        {"one member more", ObjectWith(4), JsonFault::Limit, "more than 3 members at the top level"},
        {"items at the limit", ArrayWith(5), JsonFault::None, ""},
        {"one item more, deeper down", R"({"a":{"list":[0,0,0,0,0,0]}})", JsonFault::Limit,
         "more than 5 items at \"/a/list\""},
        {"too many bytes", std::string(1001, ' '), JsonFault::Limit, "1001 bytes"},
        {"a number no double holds", R"({"money": 1e400})", JsonFault::Syntax, "number overflow"},
        {"cut short", R"({"a": [1, 2)", JsonFault::Syntax, "not valid JSON at byte"},
        {"two documents", "{} {}", JsonFault::Syntax, "not valid JSON"},
        {"bad UTF-8", "\"\xff\"", JsonFault::Syntax, "not valid JSON"},
        {"empty", "", JsonFault::Syntax, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonError error;
        std::optional<nlohmann::json> plain =
            ParseJsonBounded<nlohmann::json>(c.text, "t.json", kSmall, error);
        EXPECT_EQ(error.fault, c.fault);
        EXPECT_EQ(plain.has_value(), c.fault == JsonFault::None);
        if (c.fault != JsonFault::None) {
            EXPECT_NE(error.message.find("t.json: "), std::string::npos) << error.message;
            EXPECT_NE(error.message.find(c.mention), std::string::npos) << error.message;
        } else {
            // The library's own parser throws on bad text, so it is asked only in the branch where
            // reading succeeded.
            EXPECT_EQ(*plain, nlohmann::json::parse(c.text));
        }
        // The ordered form obeys the same limits.
        std::optional<nlohmann::ordered_json> ordered =
            ParseJsonBounded<nlohmann::ordered_json>(c.text, "t.json", kSmall, error);
        EXPECT_EQ(ordered.has_value(), c.fault == JsonFault::None);
    }
}

TEST(JsonReaderTest, KeepsMemberOrderAndLastOfRepeatedKeysInTheOrderedForm) {
    JsonError error;
    auto doc = ParseJsonBounded<nlohmann::ordered_json>(R"({"b":1,"a":{"z":[true,null]},"b":2})", "t",
                                                        JsonLimits::Record(), error);
    ASSERT_TRUE(doc) << error.message;
    // A repeated key keeps its first place but takes the last value: b still leads, now with 2.
    EXPECT_EQ(doc->dump(), R"({"b":2,"a":{"z":[true,null]}})");
}

TEST(JsonReaderTest, MessagesNeverQuoteTheText) {
    JsonError error;
    // The stray x comes right after the string. The library's own parse errors quote the text last
    // read, so passing them on unchanged would put file contents into the log.
    EXPECT_FALSE(ParseJsonBounded<nlohmann::json>(R"({"key": "SECRET-1234" x})", "c.json",
                                                  JsonLimits::Record(), error));
    EXPECT_EQ(error.message.find("SECRET"), std::string::npos) << error.message;
    EXPECT_FALSE(
        ParseJsonBounded<nlohmann::json>(R"({"key": 12345678e999})", "c.json", JsonLimits::Record(), error));
    // The overflow error is a separate path, where the library's message quotes the number itself.
    EXPECT_EQ(error.message.find("12345678"), std::string::npos) << error.message;
}

TEST(JsonReaderTest, AMissingOrOversizedFileIsRefusedUnread) {
    JsonError error;
    EXPECT_FALSE(ReadJsonFile<nlohmann::json>("/nonexistent/x.json", JsonLimits::Record(), error));
    // Io marks trouble with the file itself, apart from Syntax and Limit, which concern its text.
    EXPECT_EQ(error.fault, JsonFault::Io);
    EXPECT_NE(error.message.find("cannot read /nonexistent/x.json"), std::string::npos) << error.message;
    EXPECT_FALSE(ReadJsonFile<nlohmann::json>("/proc/self/cmdline", JsonLimits::Record(), error))
        << "not a regular file";
}

}  // namespace
