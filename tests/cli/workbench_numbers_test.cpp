// Each subcommand's numbers against the numbers the workbench prints for the same rule, line
// and seed, the program run headless and its screen read back.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>

#include "rules/rule_conversions.h"
#include "rules/rule_tables.h"
#include "state/random.h"
#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

using nlohmann::json;

constexpr uint32_t SEED = 7;

std::string mils(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.3f", v);
    return text;
}

// The key typed at the banner is typed ahead: the program draws nothing while it waits, so
// after start-up's draw of the stored rule its line is the first 16384 draws of a generator
// whose state is the seed's first successor (as a seed without the bit 31 it never sees).
uint32_t lineSeed() { return (SEED * 1103515245u + 12345u) & MAX_SEED; }

struct RuleCase {
    std::string name;
    std::string keys;      // the keys that make the rule after start-up
    std::string cliRule;   // the same rule for --rule
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

std::string digits(const std::array<char, 512>& rule) { return std::string(rule.begin(), rule.end()); }

std::string elementaryDigits(int n) {
    std::array<char, 512> rule{};
    for (int i = 0; i < 512; ++i) rule[i] = static_cast<char>('0' + ((n >> ((i >> 3) & 7)) & 1));
    return digits(rule);
}

std::vector<RuleCase> ruleCases() {
    Random random(SEED);
    const int stored = random.rand() % 4;
    for (int k = 0; k < 16384; ++k) random.rand();
    std::array<char, 512> randomRule{};
    randomDigits(random, randomRule.data(), 500, 512);
    std::vector<RuleCase> cases = {
        {"stored", "", std::string("'#") + static_cast<char>('1' + stored) + "'"},
        {"random", "X", digits(randomRule)},
    };
    for (const char* n : {"22", "90", "110"}) {
        const std::string name = std::string("E") + n;
        std::string keys = "r";  // the rule editor: 512 digits, then Enter
        keys += elementaryDigits(std::atoi(n));
        keys += "{Enter}";
        cases.push_back({name, keys, name});
    }
    return cases;
}

// The values after `label` in a dump, as the screen shows them.
std::vector<std::string> valuesAfter(const std::string& text, const std::string& label, int count) {
    const size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " not in\n" << text;
    std::vector<std::string> values;
    if (at == std::string::npos) return values;
    static const std::regex number(R"(-?\d+\.\d{3})");
    std::string rest = text.substr(at + label.size());
    for (std::sregex_iterator it(rest.begin(), rest.end(), number), end; it != end && static_cast<int>(values.size()) < count; ++it)
        values.push_back(it->str());
    return values;
}

// The block chart's lines: "(n-block)  0:P0  1:P1", then "00:.. 01:.. 10:.. 11:..".
std::vector<std::string> blockValues(const std::string& text, int n) {
    return valuesAfter(text, "(" + std::to_string(n) + "-block)", n == 1 ? 2 : 6);
}

class WorkbenchNumbers : public ::testing::TestWithParam<RuleCase> {};

TEST_P(WorkbenchNumbers, TheoryMeasureAndDebruijnPrintWhatTheWorkbenchShows) {
    const RuleCase& rc = GetParam();
    Folder scratch;
    std::string script = "{ahead}x" + rc.keys + "t";
    script += "a{text:a.txt}x*{text:coef.txt}";
    for (int n = 1; n <= 5; ++n) script += std::to_string(n) + "{text:block" + std::to_string(n) + ".txt}";
    script += "n{text:sums.txt}M{text:mc.txt}{Enter}de{text:eden.txt}c{text:rings.txt}";
    const KeshRun program = runKeshLine(scratch, "--headless --seed " + std::to_string(SEED) + " --keys '" + script + "'");
    ASSERT_EQ(program.status, 0) << program.errors;

    const KeshRun theory = runKeshLine(scratch, "theory --rule " + rc.cliRule);
    ASSERT_EQ(theory.status, 0) << theory.errors;
    const json t = json::parse(theory.output);
    const std::string a = readAll(scratch / "a.txt");
    EXPECT_EQ(valuesAfter(a, "lambda:", 1), std::vector<std::string>{mils(t["lambda"])});
    EXPECT_EQ(valuesAfter(a, "entropy:", 1), std::vector<std::string>{mils(t["rule_entropy"])});
    std::vector<std::string> coef;
    for (int k = 0; k < 10; ++k) coef.push_back(mils(t["mf_c" + std::to_string(k)].get<double>() / 512));
    EXPECT_EQ(valuesAfter(readAll(scratch / "coef.txt"), "0:", 10), coef);
    // A chart stops once a step changes its table by 1e-4 or less, kesh theory only below 1e-12:
    // where the map settles, the chart's three decimals lie within a few thousandths of the limit.
    for (int n = 1; n <= 5; ++n) {
        const std::string stem = "lst" + std::to_string(n) + "_";
        ASSERT_TRUE(t[stem + "settled"].get<bool>()) << n << "-block";
        std::vector<double> limit = {t[stem + "p0"], t[stem + "p1"]};
        if (n >= 2)
            for (const char* ab : {"00", "01", "10", "11"}) limit.push_back(t[stem + "p" + ab]);
        const std::vector<std::string> shown = blockValues(readAll(scratch / ("block" + std::to_string(n) + ".txt")), n);
        ASSERT_EQ(shown.size(), limit.size()) << n << "-block";
        for (size_t k = 0; k < shown.size(); ++k) EXPECT_NEAR(std::stod(shown[k]), limit[k], 0.002) << n << "-block " << k;
    }

    // 'n' measures generations 1 ... 25 of the start-up line, 'M' then 26 ... 75.
    const std::string line = "--seed " + std::to_string(lineSeed()) + " --density 500";
    const KeshRun sums = runKeshLine(scratch, "measure --format json --rule " + rc.cliRule + " " + line + " --generations 25 --window 25");
    ASSERT_EQ(sums.status, 0) << sums.errors;
    const json s = json::parse(sums.output);
    std::vector<std::string> ws;
    for (int k = 0; k < 10; ++k) ws.push_back(mils(s["ws" + std::to_string(k)]));
    EXPECT_EQ(valuesAfter(readAll(scratch / "sums.txt"), "0:", 10), ws);

    const KeshRun mc = runKeshLine(scratch, "measure --format json --rule " + rc.cliRule + " " + line + " --generations 75 --window 50");
    ASSERT_EQ(mc.status, 0) << mc.errors;
    const json m = json::parse(mc.output);
    const std::string shown = readAll(scratch / "mc.txt");
    EXPECT_EQ(valuesAfter(shown, "lambda       =", 1), std::vector<std::string>{mils(m["last_density"])});
    EXPECT_EQ(valuesAfter(shown, "entropy      =", 2), (std::vector<std::string>{mils(m["entropy"]), mils(m["pair_entropy"])}));
    EXPECT_EQ(valuesAfter(shown, "average      =", 2), (std::vector<std::string>{mils(m["mean0"]), mils(m["mean1"])}));
    EXPECT_EQ(valuesAfter(shown, "deviation    =", 2),
              (std::vector<std::string>{mils(m["deviation0"]), mils(m["deviation1"])}));
    EXPECT_EQ(valuesAfter(shown, "frequencies", 6),
              (std::vector<std::string>{mils(m["f0"]), mils(m["f1"]), mils(m["p00"]), mils(m["p01"]), mils(m["p10"]),
                                        mils(m["p11"])}));

    const KeshRun db = runKeshLine(scratch, "debruijn --rule " + rc.cliRule);
    ASSERT_EQ(db.status, 0) << db.errors;
    const json d = json::parse(db.output.substr(0, db.output.find('\n')));
    const std::string eden = readAll(scratch / "eden.txt");
    if (d["onto"] == true) {
        EXPECT_NE(eden.find("the rule is onto"), std::string::npos) << eden;
    } else {
        EXPECT_NE(eden.find("without an ancestor (" + std::to_string(d["orphan_length"].get<int>()) + " cells)"),
                  std::string::npos)
            << eden;
        EXPECT_NE(eden.find(d["orphan"].get<std::string>()), std::string::npos) << eden;
    }

    // The menu's ring counts of still patterns (period 1, shift 0) for rings of 1 ... 32 cells,
    // three columns of "%3d %11llu %10llu".
    const KeshRun counts = runKeshLine(scratch, "debruijn --rule " + rc.cliRule + " --period 1 --shift 0 --length 32");
    ASSERT_EQ(counts.status, 0) << counts.errors;
    const json c = json::parse(counts.output.substr(counts.output.find('\n') + 1));
    std::map<int, std::pair<unsigned long long, unsigned long long>> shownCounts;
    std::istringstream rows(readAll(scratch / "rings.txt"));
    for (std::string row; std::getline(rows, row);)
        for (size_t column = 0; column < row.size(); column += 26) {
            int length = 0;
            unsigned long long ringCount = 0, cycleCount = 0;
            if (std::sscanf(row.substr(column, 26).c_str(), "%d %llu %llu", &length, &ringCount, &cycleCount) == 3)
                shownCounts[length] = {ringCount, cycleCount};
        }
    ASSERT_EQ(c["rings"].size(), 32u);
    for (int length = 1; length <= 32; ++length) {
        ASSERT_TRUE(shownCounts.count(length)) << "L = " << length << " not shown";
        EXPECT_EQ(shownCounts[length].first, c["rings"][length - 1].get<unsigned long long>()) << "L = " << length;
        EXPECT_EQ(shownCounts[length].second, c["cycles"][length - 1].get<unsigned long long>()) << "L = " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, WorkbenchNumbers, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& p) { return p.param.name; });

// 'g' draws cells 0 ... 319 of 192 generations from pixel row 8: kesh evolve draws the same,
// straight from the packed ring (whole bytes at scale 1) or cell by cell (scaled, or from a
// cell inside a byte).
TEST(EvolveFigure, EqualsTheEvolutionDisplayPixelForPixel) {
    const struct {
        int scheme, from, scale;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme) + " from " + std::to_string(c.from) + " scale " +
                     std::to_string(c.scale));
        Folder scratch;
        const std::string schemeKey = c.scheme == 0 ? "-" : c.scheme == 1 ? "+" : "*";
        const KeshRun program = runKeshLine(scratch, "--headless --seed " + std::to_string(SEED) + " --keys '{ahead}x" + "r" +
                                                    elementaryDigits(110) + "{Enter}" + schemeKey + "g' --png display.png");
        ASSERT_EQ(program.status, 0) << program.errors;
        const KeshRun figure = runKeshLine(scratch, "evolve --rule E110 --seed " + std::to_string(lineSeed()) + " --cells " +
                                                   std::to_string(c.from) + ":320 --generations 192 --scale " +
                                                   std::to_string(c.scale) + " --colours " + std::to_string(c.scheme) +
                                                   " -o figure.png");
        ASSERT_EQ(figure.status, 0) << figure.errors;
        const Picture display = readPng(scratch / "display.png"), made = readPng(scratch / "figure.png");
        ASSERT_EQ(made.width, (320 - c.from) * c.scale);
        ASSERT_EQ(made.height, 192 * c.scale);
        ASSERT_EQ(display.width, 320);
        for (int y = 0; y < made.height; ++y)
            for (int x = 0; x < made.width; ++x) {
                const int g = y / c.scale, cell = c.from + x / c.scale;
                if (cell == 319) continue;  // the display's marker column until a row is drawn
                ASSERT_EQ(std::memcmp(made.at(y, x), display.at(8 + g, cell), 3), 0) << "generation " << g << " cell " << cell;
            }
    }
}

}  // namespace
}  // namespace kesh::test
