#include "files/survey_table.h"

#include <gtest/gtest.h>

namespace kesh {
namespace {

std::string settings(const std::string& options) { return "# kesh survey --rules elementary:0-255" + options + "\nplace,number\n"; }

// Each differing option is named with its values on both sides, a flag such as --unique
// without a value, whichever side has it.
TEST(SurveyTable, TheSettingsThatDifferAreNamedWithTheirValues) {
    const std::string plain = " --columns density --generations 500 --window 100 --seed 1";
    const std::string unique = " --unique --columns density --generations 500 --window 100 --seed 1";
    const struct {
        std::string kept, here, said;
    } cases[] = {
        {plain, " --columns density --generations 500 --window 100 --seed 3", "--seed 1 there, --seed 3 here"},
        {unique, " --unique --columns density --generations 500 --window 100 --seed 3", "--seed 1 there, --seed 3 here"},
        {unique, plain, "--unique there, no --unique here"},
        {plain, unique, "no --unique there, --unique here"},
        {plain + " --ring 999", plain, "--ring 999 there, no --ring here"},
    };
    for (const auto& c : cases) EXPECT_EQ(settingsDifference(settings(c.kept), settings(c.here)), c.said) << c.kept;
    EXPECT_EQ(settingsDifference(settings(plain), "# kesh survey --rules elementary:0-255" + plain + "\nplace,rule\n"),
              "other columns or header (line 2)");
}

// The header as it is written reads back: the settings named, a file's changed rules found.
TEST(SurveyTable, AWrittenHeaderNamesWhatDiffers) {
    const std::string fields = "place,number,rule\n";
    const std::string kept = surveyTableHeader("# kesh survey --rules file:r.txt --seed 1", 3, "ab12", fields);
    EXPECT_EQ(kept.substr(kept.size() - fields.size()), fields);
    EXPECT_EQ(settingsDifference(kept, surveyTableHeader("# kesh survey --rules file:r.txt --seed 3", 3, "ab12", fields)),
              "--seed 1 there, --seed 3 here");
    EXPECT_EQ(settingsDifference(kept, surveyTableHeader("# kesh survey --rules file:r.txt --seed 1", 4, "cd34", fields)),
              "other rules in the file (the rules: 3, sha256 ab12 there)");
}

}  // namespace
}  // namespace kesh
