/*
 * Keeps the field reference in step with its markdown copy, the command help and the survey
 * columns. Each test walks the reference by command, group and field, or compares its whole text.
 */
#include "research/field_reference.h"

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "research/survey_row.h"

namespace kesh::research {
namespace {

TEST(FieldReference, DocsColumnsHoldsTheSameReference) {
    std::ifstream file(KESH_COLUMNS_MD);
    std::stringstream text;
    // The comparison is of the whole text, line ends included. A file that cannot be opened leaves
    // the text empty, which then differs from the reference.
    text << file.rdbuf();
    EXPECT_EQ(text.str(), fieldReferenceMarkdown()) << "run scripts/update-field-reference";
}

TEST(FieldReference, EveryFieldIsNamedOnceInItsRecordAndDescribed) {
    for (const CommandFields& c : fieldReference()) {
        EXPECT_FALSE(c.about.empty()) << c.command;
        for (const FieldGroup& g : c.groups) {
            // The set starts afresh for each group, so a name may recur in another group but not
            // within one.
            std::set<std::string> names;
            for (const Field& f : g.fields) {
                EXPECT_TRUE(names.insert(f.name).second) << c.command << " " << g.name << " " << f.name;
                EXPECT_FALSE(f.meaning.empty()) << f.name;
                // A '|' would split the field's row of the markdown table.
                EXPECT_EQ((f.name + f.range + f.meaning + f.empty).find('|'), std::string::npos) << f.name;
            }
        }
    }
    // A survey row's fields are all distinct, whatever the columns.
    std::string every;
    for (const ColumnInfo& c : allColumns()) every += (every.empty() ? "" : ",") + c.name;
    const std::vector<std::string> fields = rowFields(parseColumnList(every));
    EXPECT_EQ(std::set<std::string>(fields.begin(), fields.end()).size(), fields.size());
}

TEST(FieldReference, TheHelpNamesEveryField) {
    for (const CommandFields& c : fieldReference()) {
        const std::string help = fieldHelp(c.command);
        // The space before the name makes it match only where a word begins.
        for (const FieldGroup& g : c.groups)
            for (const Field& f : g.fields) EXPECT_NE(help.find(" " + f.name), std::string::npos) << f.name;
    }
}

}  // namespace
}  // namespace kesh::research
