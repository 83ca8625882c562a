#pragma once
// Every field the research subcommands write (survey, measure, theory, debruijn, basins): its
// type, unit and range, meaning, and what an empty cell (a JSON null or a missing key) means.
// One table: `kesh help SUBCOMMAND` shows it, docs/columns.md is made from it, and a survey's
// column groups are its survey part. A new field is described here before it is written.
#include <string>
#include <vector>

namespace kesh::research {

// How a value is written. CSV: integer and number as decimal numbers, boolean as 1/0, text
// as is, list as its values with ';' between. JSON: numbers, true/false, strings, arrays.
enum class FieldType { integer, number, boolean, text, list };
const char* fieldTypeName(FieldType type);

struct Field {
    std::string name;
    FieldType type;
    std::string range;    // unit and range of the values
    std::string meaning;
    std::string empty;    // what an empty value means; "" when the field is never empty
};

// A survey column (chosen by --columns), or a kind of record of a subcommand.
struct FieldGroup {
    std::string name;
    std::string meaning;
    std::vector<Field> fields;
    std::vector<std::string> fieldNames() const;
};

struct CommandFields {
    std::string command;  // as on the command line
    std::string about;    // what it writes, in a sentence or two
    std::vector<FieldGroup> groups;
};

const std::vector<CommandFields>& fieldReference();
// The subcommand's part of the reference; throws std::out_of_range for another name.
const CommandFields& commandFields(const std::string& command);

// The fields of a subcommand as its --help shows them, after the options.
std::string fieldHelp(const std::string& command);
// The whole reference as docs/columns.md.
std::string fieldReferenceMarkdown();

}  // namespace kesh::research
