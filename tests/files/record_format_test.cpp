/*
 * Checks the two steps that turn screen texts into a record of a run. namedValues picks names and
 * values out of the dumped segments, and recordLine puts such values with a header into one line
 * of JSON. The values travel as text between the two, which is how the digits of the screen reach
 * the record unchanged. isDateLine marks the one screen line that holds the time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "files/record_format.h"

namespace kesh {
namespace {

// A name that comes again, or a further number under the same name, gets a count at its end, so
// 0.500, 0.501 after average become average and average_2. A label before a colon is joined to the
// word in front, as in frequencies_0. A table becomes the single value rows, whose text is a JSON
// array, and the third member is then true.
TEST(RecordValues, NamesAreTheOnesTheScreenShows) {
    const struct {
        std::vector<std::string> segments;
        std::vector<NamedValue> values;
    } cases[] = {
        {{"aa = 1.250, bb = -0.500, cc =  0.000"}, {{"aa", "1.250"}, {"bb", "-0.500"}, {"cc", "0.000"}}},
        {{"lambda:   0.370", "entropy:  0.999"}, {{"lambda", "0.370"}, {"entropy", "0.999"}}},
        {{"entropy      = 0.999, pairs 0.998\naverage      = 0.500, 0.501\n"},
         {{"entropy", "0.999"}, {"pairs", "0.998"}, {"average", "0.500"}, {"average_2", "0.501"}}},
        {{"frequencies  0:0.500  1:0.500 "}, {{"frequencies_0", "0.500"}, {"frequencies_1", "0.500"}}},
        {{"(2-block)  0:0.250 ", "00:0.125 "}, {{"block", "2"}, {"block_0", "0.250"}, {"00", "0.125"}}},
        {{" 0    -  0.49", "4left  -  0.51      4right  -  0.51"}, {{"0", "0.49"}, {"4left", "0.51"}, {"4right", "0.51"}}},
        {{" pl =    500: line freq 1's mils (B)\n"}, {{"pl", "500"}}},
        {{"mu =    nan, 2d = -inf"}, {{"mu", "nan"}, {"2d", "-inf"}}},
        // Tables: a row of heads over rows of numbers, side by side or one a line.
        {{"  L       rings     cycles  L       rings     cycles", "  1           1          1", " 12          37          3"},
         {{"rows", R"([{"L":1,"rings":1,"cycles":1},{"L":12,"rings":37,"cycles":3}])", true}}},
        {{"    #  attractor state (cell 0 first)   period        basin   gardens transient\n"
          "    1  111000001000000000000000      185040     15786552    149616      9568\n"
          "    2  000000000000000000000000           1         5378        72       147\n"
          " 2 of 49 shown"},
         {{"cell", "0"},
          {"rows", R"([{"#":1,"attractor state":"111000001000000000000000","period":185040,"basin":15786552,)"
                   R"("gardens":149616,"transient":9568},{"#":2,"attractor state":"000000000000000000000000","period":1,)"
                   R"("basin":5378,"gardens":72,"transient":147}])", true},
          {"of", "2"}, {"of_2", "49"}}},
        // Verdicts, and cells named by their offsets.
        {{"permutive in the leftmost cell it reads, x-1: yes; in the rightmost, x+1: no"},
         {{"x-1", "yes"}, {"x+1", "no"}}},
        {{" 0.000,  0.002"}, {{"value", "0.000"}, {"value_2", "0.002"}}},
        {{"(T-992)"}, {{"T", "992"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(namedValues(c.segments), c.values) << c.segments[0];
}

TEST(RecordValues, TheDateLineIsTime) {
    EXPECT_TRUE(isDateLine(" Tue Dec 22 14:00:00 2026\n"));
    EXPECT_FALSE(isDateLine("lp = 0.200"));
}

TEST(RecordLine, ValuesKeepTheirDigits) {
    RecordHeader header{"a", "workbench", "00ff", {{"pl", 500}, {"mf", 0.05}}, {"totalRule", "0001111100"}, "2026-12-22 14:00:00"};
    const std::string line = recordLine(header, {{"lambda", "0.370"}, {"x", "05"}, {"mu", "nan"}, {"q\"", "-0.000"},
                                                 {"state", "111000001000000000000000"}, {"onto", "no"}, {"count", "110"}});
    // These two checks look at the raw line, since a JSON parser would turn 0.370 into 0.37 and
    // hide a lost digit.
    EXPECT_NE(line.find("\"lambda\":0.370"), std::string::npos) << line;
    // JSON allows no number with a leading zero, so 05 has to be written as a string.
    EXPECT_NE(line.find("\"x\":\"05\""), std::string::npos) << line;
    // The parser throws on malformed JSON, so this also checks that the quote within the name q"
    // was escaped.
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["command"], "a");
    EXPECT_EQ(json["parameters"]["pl"], 500);
    EXPECT_EQ(json["parameters"]["mf"], 0.05);
    EXPECT_EQ(json["totalRule"], "0001111100");
    // JSON has no number for nan, so the word is kept as a string.
    EXPECT_EQ(json["values"]["mu"], "nan");
    EXPECT_EQ(json["values"]["q\""], -0.0);
    // States are bit patterns, not numbers; a verdict is a boolean.
    EXPECT_EQ(json["values"]["state"], "111000001000000000000000");
    EXPECT_EQ(json["values"]["onto"], false);
    // 110 also consists of ones and zeros only, but it stays a number, unlike the 24 digits of the
    // state above.
    EXPECT_EQ(json["values"]["count"], 110);
    // The line break is not part of recordLine's result. A break inside it would split one record
    // into two for a reader that takes the file line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kesh
