/*
 * Checks how CSV text is cut into rows of fields. The table cases use the short form of Read; the
 * others pass the row and column window and the switch for comma-only lines. ReadNumbered is
 * checked for the line numbers it attaches.
 */
#include "src/data/ReadCSV.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace reef {
namespace {

using Rows = ReadCSV::Rows;

struct CsvCase {
    const char* name;
    std::string text;
    Rows expected;
};

class ReadCSVCases : public testing::TestWithParam<CsvCase> {};

TEST_P(ReadCSVCases, FullFormGivesTheseRows) {
    EXPECT_EQ(ReadCSV::Read(GetParam().text), GetParam().expected);
}

// The literal with \x01 is split before the c, because a hex escape would take that letter in as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Tables, ReadCSVCases,
    testing::Values(
        CsvCase{"lf", "h1,h2\n1,a\n2,b\n", {{"h1", "h2"}, {"1", "a"}, {"2", "b"}}},
        CsvCase{"crlf", "h1,h2\r\n1,a\r\n2,b\r\n", {{"h1", "h2"}, {"1", "a"}, {"2", "b"}}},
        CsvCase{"comma_only_and_empty_lines", "h\n1,a\n,,,,\n\n2,b", {{"h"}, {"1", "a"}, {"2", "b"}}},
        CsvCase{"middle_field_empty", "5,,x", {{"5", "", "x"}}},
        CsvCase{"trailing_empty_field", "5,x,", {{"5", "x", ""}}},
        CsvCase{"tabs_and_control_characters_vanish",
                "a\tb,\x01"
                "c\x7f\n",
                {{"ab", "c"}}},
        CsvCase{"multibyte_text_kept", "1,小丑鱼\\鱼,说明。", {{"1", "小丑鱼\\鱼", "说明。"}}},
        CsvCase{"byte_order_mark_dropped", "\xEF\xBB\xBFId,Name\n1,x", {{"Id", "Name"}, {"1", "x"}}},
        CsvCase{"nothing", "", {}}),
    test::CaseNamer());

// Rows count from 1 and an end of -1 sets no limit. The second call starts at 3 but ends at 2,
// which is empty too.
TEST(ReadCSV, StartRowPastTheEndGivesNothing) {
    EXPECT_TRUE(ReadCSV::Read("a\nb\nc", 4, 0, -1, -1, true).empty());
    EXPECT_TRUE(ReadCSV::Read("a\nb\nc", 3, 0, 2, -1, true).empty());
}

TEST(ReadCSV, RowWindowCountsBlankLinesToo) {
    // Line 2 is blank: rows 3 to 4 are "b" and "c".
    EXPECT_EQ(ReadCSV::Read("a\n\nb\nc\nd", 3, 0, 4, -1, true), (Rows{{"b"}, {"c"}}));
}

// Two commas make three empty fields. The line without any character is dropped even so.
TEST(ReadCSV, CommaOnlyLinesAreKeptWithoutJumpVoidWrite) {
    EXPECT_EQ(ReadCSV::Read("1\n,,\n\n2", 1, 0, -1, -1, false), (Rows{{"1"}, {"", "", ""}, {"2"}}));
}

TEST(ReadCSV, EndColumnGivesExactlyThatManyFields) {
    EXPECT_EQ(ReadCSV::Read("1,2,3,4\n5,6,7", 1, 0, -1, 2, true), (Rows{{"1", "2"}, {"5", "6"}}));
}

TEST(ReadCSV, NumberedRowsCarryTheirLineInTheFile) {
    std::vector<CsvRow> rows = ReadCSV::ReadNumbered("h\r\n\r\n1,a\r\n,,\r\n2,b");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].line, 5);
}

}  // namespace
}  // namespace reef
