// The subcommands called as functions, their options given as a struct, no command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "evolve/generation.h"
#include "files/rule_format.h"
#include "research/evolution.h"
#include "tests/support/run_kesh.h"

namespace kesh::cli {
namespace {

// The record's numbers are the kernel's doubles, read back exactly from their shortest text.
TEST(RunOptions, MeasureWritesTheKernelsNumbersToTheLastBit) {
    test::Folder scratch;
    MeasureOptions options;
    options.rule.text = "E110";
    options.format = "json";
    options.output = (scratch.path / "m.json").string();
    ASSERT_EQ(runMeasure(options), 0);
    const auto record = nlohmann::json::parse(test::readAll(scratch.path / "m.json"));
    const std::array<uint8_t, RING_SIZE> cells = options.line.cells();
    std::vector<uint8_t> line(cells.begin(), cells.end());
    research::EvolutionSettings settings;
    const research::EvolutionMeasures m =
        research::evolveAndMeasure(ruleEntriesOf(options.rule.rule()), line.data(), RING_SIZE, settings);
    EXPECT_EQ(record["generations"], settings.generations);
    EXPECT_EQ(record["mean1"].get<double>(), m.moments.mean(1));
    EXPECT_EQ(record["deviation1"].get<double>(), m.moments.deviation(1));
}

// A text with quotes, backslashes and control characters stays one line of valid JSON.
TEST(RunOptions, RecordTextsAreEscapedWhole) {
    Record r;
    const std::string awkward = "a \"b\" \\ c\x01\n\td";
    r.text("name", awkward);
    const std::string line = r.json();
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(nlohmann::json::parse(line)["name"], awkward);
}

}  // namespace
}  // namespace kesh::cli
