// The survey's symmetry classes and rings, and kesh gallery, end to end.
#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// Mirroring and swapping the two colours sort the 256 elementary rules into 88 classes, so a count
// other than 88 means that a class was split, merged or lost.
TEST(Classes, UniqueElementaryRulesAreTheEightyEightClassesEachItsOwnCanonical) {
    Folder scratch;
    ASSERT_EQ(runKeshLine(scratch, "survey --rules elementary:0-255 --unique --columns canonical,lambda -o u.csv").status, 0);
    const std::string table = readAll(scratch / "u.csv");
    EXPECT_EQ(table.find("# kesh survey --rules elementary:0-255 --unique --columns canonical,lambda --generations"), 0u);
    std::istringstream lines(table);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        // Only data rows go on to the checks: rfind with position 0 asks whether the line begins
        // with "place", which sets the field names apart from rows that begin with a number.
        if (line.empty() || line[0] == '#' || line.rfind("place", 0) == 0) continue;
        // place,number,rule,rule_name,line_seed,canonical,canonical_rule,...: the number kept
        // is its class's least.
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
        // This must be an ASSERT, since f[5] and f[6] below would read past the end of a shorter
        // row.
        ASSERT_GE(f.size(), 7u);
        // Places count the rows kept, without gaps for the rules dropped, so the row counter
        // doubles as the expected place.
        EXPECT_EQ(f[0], std::to_string(rows));
        // Rule 110 shares its class with 124, 137 and 193; a row numbered 124 would show 110 as
        // canonical and fail here.
        EXPECT_EQ(f[5], f[1]) << line;
        EXPECT_EQ(f[6], f[2]) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 88);
}

TEST(Classes, ARingOfItsOwnStandsInTheSettingsAndKeepsRuleNinetyAlive) {
    Folder scratch;
    // On 2^14 cells rule 90 dies by generation 8192; on 16383 it goes on at density 1/2.
    ASSERT_EQ(runKeshLine(scratch, "survey --rules elementary:90-90 --ring 16383 --generations 10000 --columns density -o "
                               "odd.csv").status, 0);
    // Rule 90 makes a cell the XOR of its two neighbours, and after 8192 steps the XOR of the
    // cells 8192 away on either side. On a ring of 16384 those two are the same cell, so the whole
    // line cancels to 0.
    ASSERT_EQ(runKeshLine(scratch, "survey --rules elementary:90-90 --generations 10000 --columns density -o even.csv").status,
              0);
    const std::string odd = readAll(scratch / "odd.csv"), even = readAll(scratch / "even.csv");
    EXPECT_NE(odd.find("--co 1 --ring 16383\n"), std::string::npos);
    // The default ring is not written into the settings, so only a table with a ring of its own
    // names one.
    EXPECT_EQ(even.find("--ring"), std::string::npos);
    // The inner rfind finds the last comma and the outer one the comma before it, so stod starts
    // at the last field but one, the mean, and stops at the next comma. A row ending
    // ",0.5003,0.0039" gives 0.5003.
    const double density = std::stod(odd.substr(odd.rfind(',', odd.rfind(',') - 1) + 1));
    // Chance alone moves the density of 16383 random cells by about 0.004, so 0.02 leaves room for
    // that but not for a dying line.
    EXPECT_NEAR(density, 0.5, 0.02);
    EXPECT_NE(even.find(",0,0\n"), std::string::npos);  // all 0: mean and deviation 0
}

// Every behaviour column's randomness (the line, the few changed cells) comes from the seed and
// the rule's place.
TEST(Classes, TheBehaviourTableIsTheSameForAnyThreadsAndShards) {
    Folder scratch;
    const std::string args =
        "survey --rules random:40 --columns class,inputentropy,damage,compress,period,canonical --generations 120 "
        "--window 30 --ring 3000";
    ASSERT_EQ(runKeshLine(scratch, args + " --threads 1 -o one.csv").status, 0);
    ASSERT_EQ(runKeshLine(scratch, args + " --threads 7 -o seven.csv").status, 0);
    ASSERT_EQ(runKeshLine(scratch, args + " --shard 1/3 --threads 2 -o a.csv").status, 0);
    ASSERT_EQ(runKeshLine(scratch, args + " --shard 2/3 -o b.csv").status, 0);
    ASSERT_EQ(runKeshLine(scratch, args + " --shard 3/3 --threads 5 -o c.csv").status, 0);
    const std::string one = readAll(scratch / "one.csv");
    EXPECT_EQ(readAll(scratch / "seven.csv"), one);
    // Plain joining gives the one-run table only if the heading stands in the first shard alone
    // and the shards are consecutive stretches of places.
    EXPECT_EQ(readAll(scratch / "a.csv") + readAll(scratch / "b.csv") + readAll(scratch / "c.csv"), one);
}

TEST(Classes, BadRingsAndGeometriesAreRefusedWithOneLine) {
    Folder scratch;
    const struct {
        std::string args, says;
    } cases[] = {
        {"survey --rules elementary:0-3 --ring 8 -o t.csv", "--ring"},
        {"survey --rules elementary:0-3 --ring 100 --dn 2 -o t.csv", "dn 1 and co 1"},
        {"survey --rules elementary:0-3 --columns class --co 0 -o t.csv", "dn 1 and co 1"},
        {"survey --rules random:10 --unique -o t.csv", "--unique takes a range or a file"},
        {"gallery --rules elementary:0-3 --columns nosuch -o g", "unknown column 'nosuch'"},
        {"measure --rule E110 --ring 100 --co 0", "--dn 1 --co 1"},
        {"measure --rule E110 --ring 20000 --line 0110", "a longer --ring takes a random line"},
        {"evolve --rule E110 --ring 100 --cells 0:101 -o e.png", "of 0 ... 100"},
        {"gallery --rules elementary:0-3 -o /proc/g", "/proc/g: cannot make the folder"},
    };
    for (const auto& c : cases) expectRefused(scratch, c.args, c.says);
}

TEST(Gallery, PicturesNamedByRuleAndAPageThatStatesItsSettingsAndLinksEachCard) {
    Folder scratch;
    ASSERT_EQ(runKeshLine(scratch, "gallery --rules elementary:28-33 --columns compress --width 100 --height 50 --seed 4 "
                                   "--site ../site/index.html -o g")
                  .status,
              0);
    const std::string page = readAll(scratch / "g/index.html");
    for (int number = 28; number <= 33; ++number) {
        for (const std::string stem : {"rule-E" + std::to_string(number), "rule-E" + std::to_string(number) + "-later"}) {
            const Picture p = readPng(scratch / ("g/" + stem + ".png"));
            EXPECT_EQ(p.width, 100);
            EXPECT_EQ(p.height, 50);
            // The quotes ask for the bare file name as a whole string, so the link is relative to
            // the page's own folder and still holds when the folder is moved.
            EXPECT_NE(page.find("\"" + stem + ".png\""), std::string::npos) << stem;
        }
    }
    // E30 has no background; a rule with one has its later stretch filtered too.
    EXPECT_NE(page.find("\"filtered\":\"\",\"image\":\"rule-E30.png\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(scratch / "g/rule-E28-filtered.png"));
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
    // Generations, window and density were not given on the command line; the page spells out
    // their defaults so that its pictures can be made again.
    EXPECT_NE(page.find("kesh gallery --rules elementary:28-33 --columns compress --generations 500 --window 100 "
                        "--density 500 --seed 4 --width 100 --height 50"),
              std::string::npos);
    EXPECT_NE(page.find("\"site\":\"../site/index.html\""), std::string::npos);
    // The cards' values, the class's fields first, then the columns asked for.
    const std::regex card(R"re("name":"E30","values":\["2","30","[0-9a-f]{128}","E30","[0-9]+","3",[^\]]*"[0-9.]+"\])re");
    EXPECT_TRUE(std::regex_search(page, card));
    const std::regex fields(R"re("fields":\["place","number","rule","rule_name","line_seed","class",[^\]]*"compress"\])re");
    EXPECT_TRUE(std::regex_search(page, fields));
    // A picture's temporary name must not outlive the run.
    EXPECT_FALSE(std::filesystem::exists(scratch / "g/rule-E28.png.part"));
}

}  // namespace
}  // namespace kesh::test
