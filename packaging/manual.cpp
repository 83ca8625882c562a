// Writes the manual page kesh(1) (`man FILE`) or the bash completion of kesh (`bash TEMPLATE
// FILE`, the template's @NAME@ marks filled in) from the tables that kesh --help and kesh help
// SUBCOMMAND print, so that the three never disagree.
#include <cstdio>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "files/text_file.h"
#include "frontends/common_options.h"
#include "research/survey_row.h"

namespace {

// A text as roff reads it: backslashes and hyphens escaped, no line taken for a request.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // A dot or quote is a request only at the start of a line; the zero-width \& in front
        // makes it ordinary text, so ".5" becomes "\&.5".
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

// A text of several lines (a list in an option's help) with its line breaks kept.
std::string roffLines(const std::string& text) {
    std::string out;
    // The bound is inclusive, so an empty text still yields one empty line; after the last line
    // start becomes size + 1 and ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        // The .br is added outside roff(), which would otherwise escape its dot and print it as
        // text.
        out += (start == 0 ? "" : "\n.br\n") + roff(std::string(line));
        start = end + 1;
    }
    return out;
}

std::string upper(std::string text) {
    // Through unsigned char, because toupper is undefined for a negative char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A plain flag expects no items, so its maximum is 0; this decides both the argument shown in the
// manual and the completion's list of valued options.
bool takesValue(const CLI::Option& option) { return option.get_items_expected_max() > 0; }

// The options a user gives (not --help), in the order of the help.
std::vector<const CLI::Option*> optionsOf(const CLI::App& sub) {
    // The pointers belong to the app and are valid only while it lives.
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* option : sub.get_options())
        if (!option->get_lnames().empty() && option->get_lnames().front() != "help") options.push_back(option);
    return options;
}

// Builds the page from front to back: fixed header, the front-ends' usage, a section per
// subcommand, then fixed closing sections. Library texts pass through roff(), while literal pieces
// are already escaped by hand.
std::string manPage(const CLI::App& app) {
    std::string version = kesh::versionText();
    // Left in, the line end would split the quoted argument of .TH over two lines.
    version.pop_back();  // its line end
    std::string page = ".TH KESH 1 \"\" \"" + roff(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nkesh \\- a workbench for one\\-dimensional cellular automata\n";
    page += ".SH SYNOPSIS\n.B kesh\n[\\fB\\-\\-window\\fR | \\fB\\-\\-terminal\\fR] [\\fIOPTIONS\\fR]\n.br\n"
            ".B kesh \\-\\-headless\n(\\fB\\-\\-keys\\fR \\fISCRIPT\\fR | \\fB\\-\\-keys\\-file\\fR \\fIFILE\\fR) [\\fIOPTIONS\\fR]\n.br\n"
            ".B kesh\n\\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR]\n";
    // The front-ends' usage as kesh --help prints it, after its two usage lines.
    std::string usage = kesh::usageText();
    // Cuts everything up to and including the first blank line, so the usage text must contain
    // one.
    usage = usage.substr(usage.find("\n\n") + 2);
    // .nf keeps the usage's own line breaks. The text has to end with a line end, or .fi would
    // land in mid-line and be printed.
    page += ".SH DESCRIPTION\n.nf\n" + roff(usage) + ".fi\n";
    // With an empty filter CLI11 returns all subcommands; without an argument it would return just
    // those parsed, and nothing is parsed here.
    for (const CLI::App* sub : app.get_subcommands({})) {
        page += ".SH \"KESH " + upper(sub->get_name()) + "\"\n" + roff(sub->get_description()) + "\n";
        page += ".PP\n.B kesh " + sub->get_name() + "\n[\\fIOPTIONS\\fR]\n";
        for (const CLI::Option* option : optionsOf(*sub)) {
            // The second argument asks for all names of the option, short and long, rather than
            // one. After .TP this line is the tag and the next ones its indented body.
            page += ".TP\n.B " + roff(option->get_name(false, true));
            if (takesValue(*option)) page += " \\fI" + roff(option->get_type_name()) + "\\fR";
            if (option->get_required()) page += " (required)";
            page += "\n" + roffLines(option->get_description()) + "\n";
        }
        if (!sub->get_footer().empty()) page += ".PP\n.nf\n" + roff(sub->get_footer()) + "\n.fi\n";
    }
    page += ".SH EXIT STATUS\n0 done, 1 a failure while running, 2 bad usage or no way to run, 130 a survey stopped by "
            "a signal after writing its complete rows.\n";
    page += ".SH FILES\n.TP\n.I /usr/share/doc/kesh\nthe README, the file formats, the column reference and the examples\n"
            ".TP\n.I /usr/share/kesh/web\nthe workbench as a web site, for any static web server\n";
    return page;
}

// A bash word list: names between blanks.
std::string words(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
}

// The choices of an option checked against a set ("TEXT:{csv,json}"), or none.
std::vector<std::string> choicesOf(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    // For "TEXT:{csv,json}" open is 4 and close 14, so the list starts at 6 and is 14 - 4 - 2 = 8
    // characters long: "csv,json".
    const std::size_t open = type.find(":{"), close = type.rfind('}');
    std::vector<std::string> choices;
    if (open == std::string::npos || close == std::string::npos || close < open) return choices;
    std::string list = type.substr(open + 2, close - open - 2);
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        choices.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return choices;
}

// The template with its @NAME@ marks replaced.
std::string filled(std::string text, const std::vector<std::pair<std::string, std::string>>& marks) {
    // Searching resumes after the inserted value, so a value holding its own mark cannot loop
    // forever. Marks are filled in the given order, so a later mark inside an earlier value would
    // be replaced as well.
    for (const auto& [mark, value] : marks)
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

// Writes one shell case branch per subcommand, setting its options and the subset that take a
// value. Options with a fixed set of choices also get a nested case on $prev that completes those
// choices and returns.
std::string bashCompletion(const CLI::App& app, const std::string& completionTemplate) {
    std::string cases;
    std::vector<std::string> subcommands;
    for (const CLI::App* sub : app.get_subcommands({})) {
        subcommands.push_back(sub->get_name());
        std::vector<std::string> options, valued;
        std::string choices;
        for (const CLI::Option* option : optionsOf(*sub))
            for (const std::string& name : option->get_lnames()) {
                options.push_back("--" + name);
                // Flags are offered as options, but the word after them is not treated as their
                // value.
                if (!takesValue(*option)) continue;
                valued.push_back("--" + name);
                if (const auto set = choicesOf(*option); !set.empty())
                    choices += "        --" + name + ") COMPREPLY=($(compgen -W '" + words(set) + "' -- \"$cur\")); return ;;\n";
            }
        cases += "    " + sub->get_name() + ")\n        options='" + words(options) + "' valued='" + words(valued) + "'\n";
        if (!choices.empty()) cases += "        case $prev in\n" + choices + "        esac\n";
        cases += "        ;;\n";
    }
    // Needs at least one subcommand, since pop_back on an empty string is undefined.
    cases.pop_back();  // the template's line holds the last line end
    // Added after the loop, so help is offered as a subcommand but gets no case branch of its own.
    subcommands.push_back("help");
    // Every front-end option not excluded by name below is taken to need a value, so a new flag
    // without one must be added to that condition.
    std::vector<std::string> frontValued;
    for (const std::string& option : kesh::frontEndOptions())
        if (option != "--window" && option != "--terminal" && option != "--headless" && option != "--resume" &&
            option != "--help" && option != "--version")
            frontValued.push_back(option);
    std::vector<std::string> columns;
    for (const auto& c : kesh::research::allColumns()) columns.push_back(c.name);
    return filled(completionTemplate, {{"@SUBCOMMAND_CASES@", cases},
                                       {"@SUBCOMMANDS@", words(subcommands)},
                                       {"@FRONT_END_OPTIONS@", words(kesh::frontEndOptions())},
                                       {"@FRONT_END_VALUED@", words(frontValued)},
                                       {"@COLUMNS@", words(columns)}});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc >= 3 ? argv[1] : "";
    // The argument count is checked per mode, so argv[2] is the template only for bash, and the
    // output file is the last argument in both.
    if (!((what == "man" && argc == 3) || (what == "bash" && argc == 4))) {
        std::fputs("usage: kesh_manual man FILE | kesh_manual bash TEMPLATE FILE\n", stderr);
        return 2;
    }
    // Never called here: the app is built only to read its subcommands and options. Declared
    // before app, it is also destroyed after it.
    std::function<int()> run;
    const std::unique_ptr<CLI::App> app = kesh::cli::subcommandApp(run);
    try {
        // The text is complete before the output is touched, so a FormatError while building it
        // leaves the old file as it was.
        const std::string text = what == "man" ? manPage(*app) : bashCompletion(*app, kesh::readTextFile(argv[2]));
        kesh::writeTextFileAtomically(argv[argc - 1], text);
    } catch (const kesh::FormatError& e) {
        std::fprintf(stderr, "kesh_manual: %s\n", e.what());
        return 1;
    }
    return 0;
}
