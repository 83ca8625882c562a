/*
 * Holds the key help as constant tables and serves it in two forms: spans that the help screen
 * pages through, and one Markdown text. kReferences ties each topic to a title and its table, and
 * both forms read it, so a changed entry shows up in both. The front-end's keys stand apart in
 * kFrontEnd because they apply under every topic and are added after a topic's own. The tables are
 * static, so the spans and references handed out stay valid for the whole run.
 */
#include "help/key_reference.h"

#include <array>

namespace kesh {

namespace {

// Key texts have at most KEY_WIDTH = 7 characters and actions at most ACTION_WIDTH = 31. With the
// space between them a row takes 7 + 1 + 31 = 39 columns, which fits a 40-column screen.
constexpr KeyEntry kMainLoop[] = {
    {"g", "evolution display, then y/n/cr"},
    {"q", "end the program"},
    {"r", "edit the complete rule"},
    {"S", "edit the born/live rule"},
    {"T", "edit the totalistic rule"},
    {"#", "choose a stored rule (1 ... 4)"},
    {"@nn", "totalistic rule number nn"},
    {"$nn", "show totalistic rules nn ...+11"},
    {"D", "show the four stored rules"},
    {"wnn", "rule from the bits of nn"},
    {"x", "random bits in the free entries"},
    {"X", "random rule of density pr"},
    {"Y", "left-right symmetric rule"},
    {"y", "random line of density pl"},
    {"u", "unit line: cells 4096, 8192"},
    {"=", "repeat the first 40 cells"},
    {"~", "repeat the first 20 cells"},
    {"l", "edit the line"},
    {".", "one generation"},
    {"-", "g in scheme 0: cyan on black"},
    {"+", "g in scheme 1: white on black"},
    {"*", "g in scheme 2: white on magenta"},
    {"onn", "co = nn: write-back scheme"},
    {"t", "probability workbench"},
    {"d", "de Bruijn diagrams"},
    {"Ctrl-S", "save"},
    {"Ctrl-O", "load"},
    {"nn", "digits, ended by any other key"},
};

// Up and Down mark the entry as fixed or free here, where the born/live table below uses the same
// keys to change rows.
constexpr KeyEntry kRuleEditor[] = {
    {"0 1", "set the entry, go to the next"},
    {"Right", "next entry (also space)"},
    {"Left", "entry before (also Backspace)"},
    {"Up", "fix the entry (+) (also Ctrl-K)"},
    {"Down", "free the entry (also Ctrl-J)"},
    {"Enter", "done"},
};

constexpr KeyEntry kBornLiveEditor[] = {
    {"0 1", "set the entry, go to the next"},
    {"Right", "next entry (also space)"},
    {"Left", "entry before (also Backspace)"},
    {"Up", "the other row (also Ctrl-K)"},
    {"Down", "the other row (also Ctrl-J)"},
    {"x", "nine random digits in the row"},
    {"Enter", "the row is done (born, live)"},
};

constexpr KeyEntry kTotalisticEditor[] = {
    {"0 1", "set the entry, go to the next"},
    {"Right", "next entry (also space)"},
    {"Left", "entry before (also Backspace)"},
    {"x", "ten random digits"},
    {"Enter", "done"},
};

// Two entries have empty keys: each carries on the action of the entry above, which would not fit
// in 31 characters. Such a pair has to stay together and in order, as both the screen and the
// Markdown print entries as they come.
constexpr KeyEntry kChooser[] = {
    {"Up", "place above (also Ctrl-K)"},
    {"Down", "place below (also Ctrl-J)"},
    {"Left", "other column (also Right,"},
    {"", "Backspace, Ctrl-L, space)"},
    {"<", "top place"},
    {">", "bottom place"},
    {"Enter", "choose (places 1 ... 4 hold"},
    {"", "the stored rules)"},
};

// Keep this in step with Editor::act in line/line_editor.cpp, which handles these keys; nothing
// checks one against the other. Enter is the exception, taken by editLine before act sees it.
constexpr KeyEntry kLineEditor[] = {
    {"0 1", "set the cell, go to the next"},
    {"Right", "next cell (space, Ctrl-L)"},
    {"Left", "cell before (also Backspace)"},
    {"Down", "row below (also Ctrl-J)"},
    {"Up", "row above (also Ctrl-K)"},
    {"< >", "first / last cell of the row"},
    {"z", "clear the row, go down"},
    {"Z", "clear the whole ring"},
    {"^", "copy the row above, go down"},
    {".", "cell from the rule"},
    {"=", "rule entry from the cell"},
    {"+ -", "fix / free the cell's entry"},
    {"*", "rule entries from the row"},
    {"?", "next row by the rule"},
    {"/", "next row by the fixed entries"},
    {"c", "check the row against the rule"},
    {"C", "check against rule and mask"},
    {"q", "show the whole ring"},
    {"x", "free every rule entry"},
    {"Enter", "done"},
};

// The entry with empty keys is a heading for the three below it, not the rest of the one above:
// "any" holds while the display runs, the others at the question that follows.
constexpr KeyEntry kEvolution[] = {
    {"any", "stop the display"},
    {"", "at y/n/cr (after g):"},
    {"Enter", "go on evolving"},
    {"n", "end the program"},
    {"other", "back to the menu"},
};

// The longest table: 57 entries, a blank and 6 front-end keys make 64, so it takes three pages at
// 40 columns and two at 80. "C-Left" and "C-Right" are shortened because "Ctrl-Right" would need
// 10 characters where 7 are allowed.
constexpr KeyEntry kWorkbench[] = {
    {"Enter", "back to the main menu"},
    {"?", "short help"},
    {"!", "show the parameter sheet"},
    {"/", "clear the whole screen"},
    {"zW", "clear window W: a b c e m x"},
    {"+ -", "palette 1 / palette 0"},
    {"Bnn", "pl = nn: line density, mils"},
    {"Fnn", "pr = nn: rule density, mils"},
    {"onn", "co = nn: write-back scheme"},
    {"Onn", "dn = nn: geometry 1-4, 7"},
    {"Inn", "bi = nn: Bernstein index"},
    {"Xnn", "bx = nn mils: the b factor"},
    {"Right", "bx + mf"},
    {"Left", "bx - mf"},
    {"Up", "bi + 1 (up to 9)"},
    {"Down", "bi - 1 (down to 0)"},
    {"C-Left", "mf / 2"},
    {"C-Right", "mf x 2"},
    {"Esc", "b factors 1, mf 0.05"},
    {"b", "random line of density pl"},
    {"f", "random rule of density pr"},
    {"a", "a priori estimates, entropy"},
    {"h", "entropy curve"},
    {"*", "the ten Bernstein coefficients"},
    {"#", "quadratic map, 3 typed points"},
    {"m", "Monte Carlo, 1 generation"},
    {"M", "Monte Carlo, 50 generations"},
    {"g", "return map, 50 points"},
    {"G", "return map, 200 points"},
    {".", "return map, 1 point"},
    {"S", "return map, 50, 2 gens apart"},
    {"s", "return map, 50, 3 gens apart"},
    {"p", "density trace, 100 gens"},
    {"P", "density histogram, 1000 gens"},
    {"e", "evolution strip, 13 gens"},
    {"E", "25 sections of 16x16 cells"},
    {"n", "window sums, 25 generations"},
    {"N", "window sums, 10 x 10 gens"},
    {"&nn", "model curve, parameter nn mils"},
    {"$", "eleven model curves"},
    {"%", "model for 2 typed mils vs ring"},
    {"K", "model's distance map"},
    {"x", "mean-field map, 9 cells"},
    {"y", "mean-field map, 17 cells"},
    {"cnn", "mean-field orbit from nn mils"},
    {"Cnn", "mean-field series from nn mils"},
    {"dnn", "the same after 2500 steps"},
    {"Dnn", "the same after 50000 steps"},
    {"i j k l", "the map 2, 3, 4, 5 times over"},
    {"L", "return map with two fits"},
    {"H", "the same, 3 points 2 apart"},
    {"t", "two-block probability graph"},
    {"1 ... 5", "n-block bar chart, n = 1 ... 5"},
    {"Ctrl-S", "save"},
    {"Ctrl-O", "load"},
    {"nn", "digits, ended by any other key"},
    {"any", "stops a long display"},
};

// The signs belong to the typed number here: "snn" and "-nn" set the same shift, one to each side,
// while the arrows step it by one.
constexpr KeyEntry kDeBruijn[] = {
    {"Enter", "back to the main menu"},
    {"?", "help in the window"},
    {"pnn", "period p = nn (1 ... 3)"},
    {"snn", "shift s = nn: moved s left"},
    {"-nn", "shift s = -nn: moved right"},
    {"Left", "shift s - 1"},
    {"Right", "shift s + 1"},
    {"c", "count patterns, rings 1 ... 32"},
    {"l", "list the shortest patterns"},
    {"Lnn", "load pattern nn into the ring"},
    {"e", "gardens of Eden: is it onto?"},
    {"i", "is the rule one-to-one?"},
    {"a", "count the line's ancestors"},
    {"A", "load an ancestor of the line"},
    {"bnn", "attractor basins, ring of nn"},
    {"Bnn", "load attractor nn into the ring"},
    {"t", "the basins drawn as trees"},
    {"!", "the diagram: nodes and links"},
    {"Ctrl-S", "save"},
    {"Ctrl-O", "tells where files load"},
    {"nn", "digits, ended by any other key"},
    {"any", "stops a long computation"},
};

// Added to each topic's list by the help screen, and printed once, at the end, in the Markdown.
constexpr KeyEntry kFrontEnd[] = {
    {"F1", "this key reference"},
    {"PgUp", "displays faster"},
    {"PgDn", "displays slower"},
    {"End", "displays at full speed"},
    {"F12", "screenshot (window)"},
    {"F11", "full screen (window)"},
};

// A new HelpTopic needs a row here, or keyReference falls back to the main menu for it. Rows are
// found by topic, not by position, so their order decides just two things: the first is the
// fallback, and the Markdown follows it. The length of a table comes from its array, so adding an
// entry needs no count changed.
constexpr KeyReference kReferences[] = {
    {HelpTopic::MainLoop, "Main menu", kMainLoop},
    {HelpTopic::RuleEditor, "Complete-rule editor (r)", kRuleEditor},
    {HelpTopic::BornLiveEditor, "Born/live editor (S)", kBornLiveEditor},
    {HelpTopic::TotalisticEditor, "Totalistic editor (T)", kTotalisticEditor},
    {HelpTopic::StoredRuleChooser, "Stored-rule chooser (#)", kChooser},
    {HelpTopic::LineEditor, "Line editor (l)", kLineEditor},
    {HelpTopic::Evolution, "Evolution display (g, $, D)", kEvolution},
    {HelpTopic::Workbench, "Probability workbench (t)", kWorkbench},
    {HelpTopic::DeBruijn, "de Bruijn diagrams (d)", kDeBruijn},
};

// A bare bar would end the table cell early, so each gets a backslash before it. Other characters
// pass unchanged, and an empty text gives an empty cell.
std::string markdownCell(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '|') out += '\\';
        out += *p;
    }
    return out;
}

void appendTable(std::string& out, std::span<const KeyEntry> entries) {
    out += "| key | what it does |\n|---|---|\n";
    for (const KeyEntry& e : entries) {
        // An entry without keys carries on the line above.
        out += "| ";
        // Backquotes keep keys such as * and # from being read as Markdown. Empty keys go without
        // them, since an empty pair would show up as two stray marks.
        if (*e.keys) {
            out += '`';
            out += markdownCell(e.keys);
            out += '`';
        }
        out += " | ";
        out += markdownCell(e.action);
        out += " |\n";
    }
}

}  // namespace

std::span<const KeyReference> keyReferences() { return kReferences; }

const KeyReference& keyReference(HelpTopic topic) {
    for (const KeyReference& r : kReferences)
        if (r.topic == topic) return r;
    // Reached when no row has the topic; the main menu's row is returned so that the caller still
    // gets a valid reference.
    return kReferences[0];
}

std::span<const KeyEntry> frontEndKeys() { return kFrontEnd; }

// Case matters: 'd' opens the de Bruijn diagrams but 'D' an evolution display, and 't' the
// workbench but 'T' the totalistic editor. The three keys that share Evolution are the ones its
// title in kReferences names.
HelpTopic topicOfMainKey(int key) {
    switch (key) {
        case 'r': return HelpTopic::RuleEditor;
        case 'S': return HelpTopic::BornLiveEditor;
        case 'T': return HelpTopic::TotalisticEditor;
        case '#': return HelpTopic::StoredRuleChooser;
        case 'l': return HelpTopic::LineEditor;
        case 'g':
        case '$':
        case 'D': return HelpTopic::Evolution;
        case 't': return HelpTopic::Workbench;
        case 'd': return HelpTopic::DeBruijn;
        default: return HelpTopic::MainLoop;
    }
}

std::string keyReferenceMarkdown() {
    std::string out;
    for (const KeyReference& r : kReferences) {
        out += "### " + std::string(r.title) + "\n\n";
        appendTable(out, r.entries);
        // The blank line ends the table; without it the next heading would follow straight on the
        // last row.
        out += "\n";
    }
    out += "### Keys of the window and the terminal (in every menu; the program never sees them)\n\n";
    appendTable(out, kFrontEnd);
    return out;
}

}  // namespace kesh
