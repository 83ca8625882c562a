#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "debruijn/basins.h"
#include "evolve/generation.h"
#include "files/rule_format.h"
#include "research/rule_set.h"
#include "research/survey_row.h"
#include "research/survey_run.h"
#include "rules/rule_conversions.h"
#include "state/random.h"

namespace kesh::research {
namespace {

TEST(RuleSet, EachFormGivesItsRules) {
    // Both ends belong to the range: 5-7 has places 0, 1 and 2 for the numbers 5, 6 and 7, so
    // place 1 is number 6.
    const RuleSet totalistic = RuleSet::parse("totalistic:5-7");
    EXPECT_EQ(totalistic.size(), 3u);
    EXPECT_EQ(totalistic.numberAt(1), 6u);
    const RuleText t6 = totalistic.ruleAt(1, 1);
    EXPECT_EQ(isTotalisticForm(t6), 1);
    EXPECT_EQ(t6[0], '0');    // no ones: bit 0 of 6
    EXPECT_EQ(t6[1], '1');    // one 1: bit 1
    EXPECT_EQ(t6[511], '0');  // nine ones: bit 9

    const RuleText e110 = RuleSet::parse("elementary:110-110").ruleAt(0, 1);
    // An elementary rule reads only bits 3 to 5 of the entry index, so entries that differ
    // elsewhere agree. Entry 8 gives (8 >> 3) & 7 = 1, and bit 1 of 110 (binary 01101110) is 1.
    for (int i = 0; i < RULE_SIZE; ++i) ASSERT_EQ(e110[i] - '0', (110 >> ((i >> 3) & 7)) & 1) << i;

    // born 3 (bit 3), live 2 and 3 (bits 2, 3): Life's counts.
    const RuleText life = RuleSet::parse("bornlive:2056-2056").ruleAt(0, 1);
    // Bit 4 of the index is the centre cell; the other eight bits are the neighbours that are
    // counted.
    EXPECT_EQ(life[0b111000000], '1');           // centre 0, three others
    EXPECT_EQ(life[0b110010000], '1');           // centre 1, two others
    EXPECT_EQ(life[0b110000000], '0');           // centre 0, two others
    EXPECT_EQ(isBornLiveForm(life), 1);

    const RuleSet random = RuleSet::parse("random:4:250");
    // A set drops duplicates, so a size of 4 at the end means that no two places share a rule.
    std::set<std::string> distinct;
    for (uint64_t p = 0; p < 4; ++p) {
        const RuleText r = random.ruleAt(p, 9);
        EXPECT_EQ(r, random.ruleAt(p, 9));  // a place's rule comes from the seed and the place alone
        distinct.insert(std::string(r.begin(), r.end()));
    }
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_NE(random.ruleAt(0, 9), random.ruleAt(0, 10));
}

// A rule list takes every rule text, one a line, with blank lines and '#' comments between.
TEST(RuleSet, AFileListsRuleTextsWithCommentsAndBlankLines) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kesh_rule_list_test.txt";
    // The hex and digit forms are made from known rules, so their lines in the file must come back
    // under the names T-992 and E30.
    const std::string hex = ruleToHex(parseRuleText("T-992", "t").ruleText);
    const std::string digits = ruleToDigits(parseRuleText("E30", "t").ruleText);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // parse opens the file.
    std::ofstream(path) << "# rules to compare\n\nE110   # the universal one\n  #2\nB3/S23\n(S-8,12)\nT-992\n#comment\n"
                        << hex << "\n" << digits << "\t# rule 30 in full\n";
    const RuleSet set = RuleSet::parse("file:" + path.string());
    std::vector<std::string> names;
    for (uint64_t p = 0; p < set.size(); ++p) names.push_back(ruleName(set.ruleAt(p, 1)));
    // Order and duplicates are kept. (S-8,12) is named B3/S23 because 8 is bit 3 alone and 12 is
    // bits 2 and 3. The line "#2" counts as a rule although it starts with the comment sign.
    EXPECT_EQ(names, (std::vector<std::string>{"E110", ruleName(parseRuleText("#2", "t").ruleText), "B3/S23", "B3/S23", "T-992", "T-992", "E30"}));
    std::filesystem::remove(path);
}

// A rule file as kesh writes it is a set of its one rule; a random set's density may be a fraction.
TEST(RuleSet, ARuleFileIsASetOfOneAndARandomDensityAFraction) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kesh_rule_file_set_test.rule";
    writeRuleFile(path.string(), parseRuleText("E110", "t").ruleText, nullptr);
    const RuleSet set = RuleSet::parse("file:" + path.string());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(ruleName(set.ruleAt(0, 1)), "E110");
    std::filesystem::remove(path);
    EXPECT_EQ(RuleSet::parse("random:3:0.25").ruleAt(2, 5), RuleSet::parse("random:3:250").ruleAt(2, 5));
}

TEST(RuleSet, BadSetsAreRefusedWithTheirReason) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"totalistic:9-3", "A is greater than B"},
        {"totalistic:0-1024", "above 1023"},
        {"elementary:x-3", "give elementary:A-B"},
        {"random:0", "COUNT >= 1"},
        {"random:5:1001", "DENSITY a fraction 0 ... 1 in steps of 0.001 (0.5) or thousandths 0 ... 1000"},
        {"random:5:0.0001", "DENSITY a fraction"},
        {"elementry:0-3", "unknown rule set 'elementry'; did you mean 'elementary'?"},
        {"lattice:1-2", "unknown rule set"},
        {"totalistic", "give random:COUNT"},
        {"file:/nonexistent/rules.txt", "/nonexistent/rules.txt"},
    };
    for (const auto& c : cases) {
        try {
            RuleSet::parse(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const RuleSetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// Every column of the reference has values, one a field: a column added to the reference and
// not to the table, or a fill that writes one value too few, would shift every later field.
TEST(Columns, EveryColumnWritesOneValueForEachOfItsFields) {
    const RuleText e110 = RuleSet::parse("elementary:110-110").ruleAt(0, 1);
    SurveySettings settings;
    settings.evolution.generations = 40;
    settings.evolution.window = 10;
    settings.basinLength = 8;
    const size_t rowFieldsFirst = rowFields({}).size();
    for (const ColumnInfo& c : allColumns())
        EXPECT_EQ(surveyRow(e110, 0, 110, {c.name}, settings).size(), rowFieldsFirst + c.fields.size()) << c.name;
    EXPECT_THROW(surveyColumn("nonesuch"), std::logic_error);
}

// A row's numbers read back as the doubles computed: the density mean of rule 110 within 2 ulp
// of the exact mean of its measured generations (counted here as whole numbers), and every
// float field of a row exactly as the kernel made it.
TEST(Columns, NumbersReadBackAsTheDoublesComputed) {
    const RuleText e110 = RuleSet::parse("elementary:110-110").ruleAt(0, 1);
    SurveySettings settings;
    const auto row = surveyRow(e110, 0, 110, {"density", "lambda"}, settings);
    std::vector<uint8_t> line(RING_SIZE);
    placeLine(settings, 0, line.data());
    long long ones = 0;
    int measured = 0;
    const EvolutionMeasures m = evolveAndMeasure(ruleEntriesOf(e110), line.data(), RING_SIZE, settings.evolution,
                                                 [&](const GenerationMeasures& g) {
                                                     ones += g.census.count[1];
                                                     ++measured;
                                                 });
    const double exact = static_cast<double>(static_cast<long double>(ones) / (static_cast<long double>(measured) * RING_SIZE));
    const double written = std::stod(row[5]);
    EXPECT_LE(std::fabs(written - exact), 2 * (std::nextafter(exact, 1.0) - exact)) << row[5];
    EXPECT_EQ(written, m.moments.mean(1));
    EXPECT_EQ(std::stod(row[6]), m.moments.deviation(1));
    for (double v : {0.1, 1.0 / 3, 2.0 / 3 * 1e-300, 123456789.123456789, 5e-324})
        EXPECT_EQ(std::strtod(real(v).c_str(), nullptr), v) << real(v);
    EXPECT_EQ(real(0.5), "0.5");
}

TEST(SurveyRun, RowsComeInPlaceOrderWhateverTheThreadsAndShards) {
    const RuleSet set = RuleSet::parse("random:23");
    SurveyJob job;
    job.rules = &set;
    job.columns = parseColumnList("density,lambda,lst2");
    job.settings.evolution.generations = 30;
    job.settings.evolution.window = 10;
    // Changes the shared job and runs it over the places from first up to but not including last,
    // returning the lines joined in the order they were written.
    auto table = [&](int threads, uint64_t first, uint64_t last) {
        job.threads = threads;
        job.first = first;
        job.last = last;
        std::string text;
        std::vector<uint64_t> places;
        std::atomic<bool> stop{false};
        // The writer appends to a plain vector and string without a lock, so it relies on
        // runSurvey not calling it from two threads at once.
        runSurvey(job, [&](uint64_t place, const std::string& line) { places.push_back(place); text += line; }, {}, stop);
        // The k-th line must belong to place first + k, which rules out gaps, repeats and swaps.
        // Lines lost at the end show up in the comparison with the whole table.
        for (size_t k = 0; k < places.size(); ++k) EXPECT_EQ(places[k], first + k);
        return text;
    };
    const std::string whole = table(1, 0, 23);
    EXPECT_EQ(table(4, 0, 23), whole);
    EXPECT_EQ(table(15, 0, 23), whole);
    uint64_t a0, a1, b0, b1;
    // Shards are counted from 1, and their ranges are half open: the end of one is the start of
    // the next. 23 is odd, so the two halves differ in length.
    shardRange(23, 1, 2, a0, a1);
    shardRange(23, 2, 2, b0, b1);
    EXPECT_EQ(a0, 0u);
    EXPECT_EQ(a1, b0);
    EXPECT_EQ(b1, 23u);
    // Joined shards equal the whole table only if a line carries nothing that depends on its shard
    // or thread count.
    EXPECT_EQ(table(3, a0, a1) + table(5, b0, b1), whole);
}

// The whole of `set`, its density column only, on `threads` threads.
SurveyJob densityJob(const RuleSet& set, int threads) {
    // The job keeps a pointer to the set, so the set must outlive it; a temporary passed here
    // would leave the pointer dangling.
    SurveyJob job;
    job.rules = &set;
    job.columns = parseColumnList("density");
    job.threads = threads;
    job.last = set.size();
    return job;
}

TEST(SurveyRun, AStopFinishesTheRowsUnderWayAndBeginsNoOther) {
    const RuleSet set = RuleSet::parse("totalistic:0-200");
    const SurveyJob job = densityJob(set, 4);
    std::atomic<bool> stop{false};
    uint64_t rows = 0;
    const uint64_t written = runSurvey(job, [&](uint64_t place, const std::string&) {
        // The job starts at place 0, so the number of rows written so far is also the place
        // expected next.
        EXPECT_EQ(place, rows);
        if (++rows == 10) stop = true;
    }, {}, stop);
    EXPECT_EQ(written, rows);
    // The flag is raised inside the tenth write, while other threads may have rows under way. The
    // count can therefore exceed 10, and only bounds are checked.
    EXPECT_GE(written, 10u);
    EXPECT_LT(written, set.size());  // the rows begun before the stop, written in order, and no more
}

// The identity on 23 cells has more attractors than the kernel lists: its totals stand, and the
// two fields only a list gives are left empty rather than made up.
TEST(Columns, BasinFieldsAreTheKernelsTotalsAndALengthOutOfRangeIsRefused) {
    const RuleText e110 = RuleSet::parse("elementary:110-110").ruleAt(0, 1);
    BornLiveRows bornLive;
    bornLiveFromStored(2, bornLive);
    RuleText stored;
    ruleFromBornLive(bornLive, stored);
    // Rule 204 maps each state to itself, so on 23 cells it has 2^23 = 8388608 attractors of one
    // state each.
    const struct {
        RuleText rule;
        int length;
        bool complete;
    } cases[] = {{e110, 12, true}, {stored, 9, true}, {RuleSet::parse("elementary:204-204").ruleAt(0, 1), 23, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SurveySettings settings;
        settings.basinLength = c.length;
        const auto row = surveyRow(c.rule, 0, 0, {"basins"}, settings);
        debruijn::NoProgress progress;
        // The expected values come from a direct call to the kernel, so this checks that the row
        // passes them on, not that the kernel counts correctly.
        const debruijn::BasinSummary b = debruijn::basinsOf(debruijn::ruleTableOf(c.rule), c.length, progress);
        EXPECT_EQ(b.outcome == debruijn::Outcome::complete, c.complete);
        uint64_t largest = 0;
        for (const auto& a : b.attractors) largest = std::max(largest, a.basin);
        // The first five fields (place, number, rule, rule_name, line_seed) come before those of
        // the requested column and are skipped.
        EXPECT_EQ(std::vector<std::string>(row.begin() + 5, row.end()),
                  (std::vector<std::string>{std::to_string(b.attractorCount), std::to_string(b.cycleStates),
                                            std::to_string(b.gardens),
                                            c.complete ? std::to_string(b.longestTransient) : "",
                                            c.complete ? std::to_string(largest) : ""}));
    }
    SurveySettings settings;
    // The length is checked when the row is computed; assigning it to the settings does not throw.
    for (int length : {0, 29}) {
        settings.basinLength = length;
        EXPECT_THROW(surveyRow(e110, 0, 0, {"basins"}, settings), std::invalid_argument);
    }
}

TEST(Columns, UnknownAndRepeatedColumnsAreNamed) {
    EXPECT_THROW(parseColumnList("density,nosuch"), std::invalid_argument);
    EXPECT_THROW(parseColumnList("density,density"), std::invalid_argument);
    // A column may yield several fields: lambda adds rule_entropy, and onto adds orphan_length and
    // onto_outcome. Fields follow the order of the requested columns.
    const auto fields = rowFields(parseColumnList("lambda,onto"));
    EXPECT_EQ(fields, (std::vector<std::string>{"place", "number", "rule", "rule_name", "line_seed", "lambda",
                                                "rule_entropy", "onto", "orphan_length", "onto_outcome"}));
}

// A write that fails (a full disk) ends the survey with that failure once every thread has
// stopped; nothing after it is written.
TEST(SurveyRun, AFailedWriteStopsEveryThreadAndIsReported) {
    const RuleSet set = RuleSet::parse("totalistic:0-300");
    const SurveyJob job = densityJob(set, 6);
    std::atomic<bool> stop{false};
    uint64_t rows = 0;
    EXPECT_THROW(runSurvey(job, [&](uint64_t, const std::string&) {
        if (rows == 5) throw std::runtime_error("disk full");
        ++rows;
    }, {}, stop), std::runtime_error);
    EXPECT_EQ(rows, 5u);

    // A progress report that fails (an interrupt seen by the caller) ends the run the same way,
    // long before the whole set is made.
    const RuleSet many = RuleSet::parse("random:1000000");
    EXPECT_THROW(runSurvey(densityJob(many, 6), [](uint64_t, const std::string&) {},
                           [](uint64_t) { throw std::runtime_error("interrupted"); }, stop),
                 std::runtime_error);
}

}  // namespace
}  // namespace kesh::research

namespace kesh::research {
namespace {

// The generator never sees bit 31 of a seed: line seeds are 31 bits, so two rows' seeds differ
// exactly when their lines do; each stands for the line its 32-bit form gave before.
TEST(SurveyRun, LineSeedsAreThirtyOneBitsAndEachIsALineOfItsOwn) {
    SurveySettings settings;
    std::set<uint32_t> seeds;
    for (uint64_t place = 0; place < 4096; ++place) {
        const uint32_t seed = lineSeed(settings, place);
        EXPECT_LE(seed, MAX_SEED) << place;
        seeds.insert(seed);
    }
    EXPECT_EQ(seeds.size(), 4096u);
    // Place 150 of a --seed 1 table: 3439751148 before, and the same line.
    EXPECT_EQ(lineSeed(settings, 150), 3439751148u & MAX_SEED);
    Random before(3439751148u), now(lineSeed(settings, 150));
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(before.rand(), now.rand()) << k;
}

}  // namespace
}  // namespace kesh::research

namespace kesh::research {
namespace {

// Rule 110's line at place 0 of seed 1 was drawn with the top bit of its line seed set
// (3793791033, now written 1646307385): its lines are the same, and so must be the cells the
// damage changes, so that the damage reads as in every earlier table.
TEST(Columns, TheDamageOfALineSeedThatLostItsTopBitIsAsBefore) {
    const SurveySettings settings;
    EXPECT_EQ(lineSeed(settings, 0), 3793791033u - (1u << 31));
    const auto fields = rowFields({"damage"});
    const auto row = surveyRow(RuleSet::parse("elementary:110-110").ruleAt(0, 1), 0, 110, {"damage"}, settings);
    const auto at = [&](const char* name) { return row[std::find(fields.begin(), fields.end(), name) - fields.begin()]; };
    EXPECT_EQ(at("damage_one"), "0.0098876953125");
    EXPECT_EQ(at("damage_few"), "0.4683837890625");
}

}  // namespace
}  // namespace kesh::research
