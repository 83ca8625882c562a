// The save and load keys of the command loops, driven through the whole program.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run_files.h"
#include "files/line_format.h"
#include "files/rule_format.h"
#include "tests/support/run_kesh.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// Each case in a folder of its own, which the program takes as its current folder.
class FileKeys : public ::testing::Test {
protected:
    // The old folder is remembered before the change, as the initializers run ahead of the body.
    FileKeys() : folder_("kesh_file_keys"), previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path);
    }
    // The body runs before the members are destroyed, so folder_ is no longer the current folder
    // when its turn comes.
    ~FileKeys() override { std::filesystem::current_path(previous_); }

    // The program on `script` with the files of a run attached.
    std::string run(ProgramRun& program) {
        // The program keeps a pointer to the fixture's files_, so all runs of one case that come
        // through here share it.
        program.files = &files_;
        return program.run();
    }

    Folder folder_;
    std::filesystem::path previous_;
    RunFiles files_;
};

TEST_F(FileKeys, SavedRuleStandsOnTheBottomRowUntilTheNextKeyPutsTheScreenBack) {
    ProgramRun plain("xy");
    const std::string menu = plain.run();
    // {key:19} and a letter save: r the rule, l the line, s the session. {key:15}, a name and
    // {Enter} load.
    ProgramRun saving("xy{key:19}r{text:message.txt}");
    run(saving);
    const RuleSpec saved = readRuleFile("kesh-20261222-140000.rule");
    EXPECT_EQ(saved.ruleText, saving.state().ruleText);
    EXPECT_EQ(saved.ruleMask, saving.state().ruleMask);
    const std::string message = readAll("message.txt");
    EXPECT_NE(message.find("saved kesh-20261222-140000.rule"), std::string::npos) << message;

    // The key after the message goes on as usual, on the screen as it was.
    ProgramRun goingOn("xy{key:19}r{key:19}lQ");
    // The closing Q takes the second message off, so the whole screen can be compared with that of
    // the run that saved nothing.
    EXPECT_EQ(run(goingOn), menu);
    // The line gets the plain name although a rule of the same time is there: the extension keeps
    // them apart.
    EXPECT_EQ(readLineFile("kesh-20261222-140000.line"), goingOn.state().cells);
    // The clock gives every run the same time, so a rule name already taken in this folder gets a
    // number.
    ProgramRun again("x{key:19}r");
    run(again);
    EXPECT_TRUE(std::filesystem::exists("kesh-20261222-140000-2.rule"));
}

TEST_F(FileKeys, ABadFileSaysWhatIsWrongAndChangesNothing) {
    {
        // The inner block closes the stream, so the text is on disk before the program reads it.
        std::ofstream bad("bad.rule");
        // One digit short of the 512 of a rule, on the file's second line, hence "bad.rule:2" in
        // the message.
        bad << "kesh rule 1\nrule " << std::string(511, '1') << "\n";
    }
    ProgramRun plain("xt");
    plain.run();
    ProgramRun loading("xt{key:15}bad.rule{Enter}{text:message.txt}");
    run(loading);
    EXPECT_EQ(loading.state().ruleText, plain.state().ruleText);
    EXPECT_EQ(loading.state().cells, plain.state().cells);
    const std::string message = readAll("message.txt");
    EXPECT_NE(message.find("bad.rule:2: a rule of 511 digits; a"), std::string::npos) << message;
    // No t this time: the main menu's own loop must report a failed load too.
    ProgramRun missing("x{key:15}nothing.here{Enter}{text:missing.txt}");
    run(missing);
    EXPECT_NE(readAll("missing.txt").find("nothing.here: cannot open: No such file or directory"), std::string::npos)
        << readAll("missing.txt");
}

TEST_F(FileKeys, LoadedRuleAndLineShowInTheLoopThatLoadedThem) {
    writeRuleFile("life.rule", parseRuleText("B3/S23", "t").ruleText, nullptr);
    writeLineFile("stripes.line", parseLineText("0011", "t"));
    ProgramRun loading("x{key:15}life.rule{Enter}{key:15}stripes.line{Enter}{text:main.txt}t{key:15}life.rule{Enter}{text:wb.txt}");
    run(loading);
    EXPECT_EQ(loading.state().ruleText, parseRuleText("B3/S23", "t").ruleText);
    EXPECT_EQ(loading.state().cells, parseLineText("0011", "t"));
    const std::string menu = readAll("main.txt");
    // Column k of each S row stands for k live neighbours and counts 2 to the power k here: born 3
    // gives 8, live 2 and 3 give 4 + 8 = 12. The workbench shows the same rule as digits.
    EXPECT_NE(menu.find("(S- 8,12)"), std::string::npos) << menu;
    EXPECT_NE(menu.find("..11..11..11"), std::string::npos) << menu;
    EXPECT_NE(readAll("wb.txt").find("S: 000100000,001100000"), std::string::npos) << readAll("wb.txt");
}

// A file of one rule or line text loads as that rule or line; 512 digits are a rule unless the
// name says line.
TEST_F(FileKeys, AFileOfOneTextLoadsAsItsRuleOrLine) {
    // 4 + 508 = 512 digits, all 0 or 1, fit a rule and a line alike, so the last two rows differ
    // only in the file's name.
    const std::string digits = "0011" + std::string(508, '1');
    const struct {
        // Just one of rule and line is set in a row; it spells the expected value in plain form,
        // without the blanks, line ends or fraction of content.
        const char *name, *content, *rule, *line;
    } cases[] = {
        {"life.txt", "B3/S23\n", "B3/S23", nullptr},
        {"e110", "  E110\r\n", "E110", nullptr},
        {"stripes.txt", "0011\n", nullptr, "0011"},
        {"random.txt", "random:0.25:3\n", nullptr, "random:250:3"},
        {"digits.rule", digits.c_str(), digits.c_str(), nullptr},
        {"digits.line", digits.c_str(), nullptr, digits.c_str()},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, before the program starts.
        std::ofstream(c.name) << c.content;
        ProgramRun loading("x{key:15}" + std::string(c.name) + "{Enter}{text:message.txt}");
        run(loading);
        EXPECT_NE(readAll("message.txt").find("loaded " + std::string(c.name)), std::string::npos) << readAll("message.txt");
        if (c.rule) {
            EXPECT_EQ(loading.state().ruleText, parseRuleText(c.rule, "t").ruleText) << c.name;
        }
        if (c.line) {
            EXPECT_EQ(loading.state().cells, parseLineText(c.line, "t")) << c.name;
        }
    }
}

// A message longer than the row is broken between words.
TEST_F(FileKeys, ALongMessageBreaksBetweenWords) {
    std::ofstream("two.txt") << "E110\nE30\n";
    ProgramRun loading("x{key:15}two.txt{Enter}{text:message.txt}");
    run(loading);
    const std::string message = readAll("message.txt");
    // The first row holds 79 characters up to "or"; a blank and "line" would make it 84, so the
    // break replaces that blank.
    EXPECT_NE(message.find("two.txt:1: not a kesh file: no \"kesh rule|line|session 1\" line, nor one rule or\nline text\n"),
              std::string::npos)
        << message;
}

TEST_F(FileKeys, TheDeBruijnMenuSavesButDoesNotLoad) {
    ProgramRun menu("xd{key:19}s{key:15}{text:message.txt}");
    // No name follows {key:15}: the refusal must come at once, without a prompt.
    run(menu);
    EXPECT_TRUE(std::filesystem::exists("kesh-20261222-140000.session"));
    EXPECT_NE(readAll("message.txt").find("load a file from the main menu or the workbench"), std::string::npos);
}

}  // namespace
}  // namespace kesh::test
