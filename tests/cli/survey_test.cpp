// kesh survey end to end: the same table whatever the threads, the shards, a stop by a signal
// and a resume; and every bad argument refused with one line and exit 2.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// Threads, shard and output name are left out for the runs to add, since they must not change a
// row; the settings given here do decide the rows and so stay fixed.
const std::string SURVEY = "survey --rules random:40 --columns density,pairs,entropy,windowsums,lambda,lst3,pair,onto "
                           "--generations 60 --window 20 --seed 5";

// The one-thread table is the reference, and the others are compared with it byte by byte, so a
// row out of order or a number rounded otherwise fails as surely as a wrong one.
TEST(Survey, TheTableIsTheSameForOneFourAndFifteenThreadsAndForTwoShards) {
    Folder scratch;
    ASSERT_EQ(runKeshLine(scratch, SURVEY + " --threads 1 -o one.csv").status, 0);
    const std::string one = readAll(scratch / "one.csv");
    ASSERT_NE(one.find("# kesh survey --rules random:40"), std::string::npos);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 2 + 1 + 40);  // settings, field names, rows
    for (const char* threads : {"4", "15"}) {
        // The second pass finds more.csv left by the first, and an existing table is refused
        // without --force.
        ASSERT_EQ(runKeshLine(scratch, SURVEY + " --threads " + threads + " --force -o more.csv").status, 0);
        EXPECT_EQ(readAll(scratch / "more.csv"), one) << threads << " threads";
    }
    ASSERT_EQ(runKeshLine(scratch, SURVEY + " --shard 1/2 -o a.csv").status, 0);
    ASSERT_EQ(runKeshLine(scratch, SURVEY + " --shard 2/2 --threads 3 -o b.csv").status, 0);
    // The second shard's file holds rows only, so that shards can be joined in order without a
    // heading in the middle.
    EXPECT_EQ(readAll(scratch / "a.csv") + readAll(scratch / "b.csv"), one);
    // The second shard's settings stand beside it.
    const std::string settings = readAll(scratch / "b.csv.settings");
    // The search stops at the newline before the row of place 0, and the + 1 keeps that newline.
    // What is cut out is therefore the whole heading, which the settings file repeats before its
    // own shard line.
    EXPECT_EQ(settings, one.substr(0, one.find("\n0,") + 1) + "# shard 2/2\n");
}

TEST(Survey, BasinColumnsAreTheSameForOneFourAndFifteenThreadsAndTheirRingStandsInTheSettings) {
    Folder scratch;
    // A ring of 11 two-coloured cells has 2^11 = 2048 states, few enough to go through for 30
    // rules in every run of this test.
    const std::string args = "survey --rules random:30 --columns basins,onto --basin-length 11 --seed 7";
    ASSERT_EQ(runKeshLine(scratch, args + " --threads 1 -o one.csv").status, 0);
    const std::string one = readAll(scratch / "one.csv");
    // The options not given are written with their defaults, and the position 0 asks for this line
    // at the very start of the table.
    EXPECT_EQ(one.find("# kesh survey --rules random:30 --columns basins,onto --generations 500 --window 100 "
                       "--density 500 --seed 7 --dn 1 --co 1 --basin-length 11\n"),
              0u);
    // One name in --columns can stand for several fields: basins gives the five from attractors to
    // largest_basin, and onto follows in the order asked for.
    EXPECT_NE(one.find("\nplace,number,rule,rule_name,line_seed,attractors,cycle_states,gardens,longest_transient,largest_basin,onto,"),
              std::string::npos);
    for (const char* threads : {"4", "15"}) {
        ASSERT_EQ(runKeshLine(scratch, args + " --threads " + threads + " --force -o more.csv").status, 0);
        EXPECT_EQ(readAll(scratch / "more.csv"), one) << threads << " threads";
    }
}

// An undisturbed run gives the reference. A second run is interrupted part way and must leave a
// beginning of that same table, from which a third run has to reach the identical file.
TEST(Survey, ASignalLeavesCompleteRowsAndAResumeMakesTheWholeTable) {
    Folder scratch;
    const std::string args = "survey --rules random:1500 --columns density,lst5 --generations 100 --window 50";
    ASSERT_EQ(runKeshLine(scratch, args + " -o whole.csv").status, 0);
    const std::string whole = readAll(scratch / "whole.csv");

    // exec puts kesh in the shell's place under the same process id, so the signal below reaches
    // kesh itself and waitpid returns its exit status, not a shell's.
    const std::string command = "cd " + scratch.path.string() + " && exec " + keshPath() + " " + args +
                                " --threads 2 -o cut.csv 2>stopped.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit ends the forked copy without
        // running the test program's exit handlers or flushing its buffers a second time.
        _exit(127);
    }
    // The signal comes once some rows are written, while many are still to come.
    auto lines = [&] {
        // The rows can be watched under the table's own name because a new table grows in place,
        // which is also what leaves something to resume.
        const std::string text = readAll(scratch / "cut.csv");
        return std::count(text.begin(), text.end(), '\n');
    };
    // With a heading of three lines, eight lines mean that five rows are written. The wait gives
    // up after 2000 sleeps of 5 ms, about ten seconds, so that a run that writes nothing cannot
    // hang the test.
    for (int wait = 0; wait < 2000 && lines() < 8; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    // The survey must catch SIGINT and exit by itself; a process killed by the signal would fail
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    const std::string cut = readAll(scratch / "cut.csv");
    // On a fast machine all 1500 rows may be done before the signal arrives; then there is no cut
    // table to test, which is no failure.
    if (WEXITSTATUS(status) == 0) GTEST_SKIP() << "the survey ended before the signal";
    // 130 is the shell's convention for an end by SIGINT, 128 + 2.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(readAll(scratch / "stopped.txt").find("--resume carries on"), std::string::npos);
    ASSERT_LT(cut.size(), whole.size());
    // Comparing only the first cut.size() characters asks for a prefix. It holds only if rows are
    // written in order of place, even when two threads finish them in another order.
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << "the stopped table is a run of whole rows of the full one";
    EXPECT_EQ(cut.back(), '\n');

    // Four threads carry on what two began: the number of threads is no part of the settings that
    // a resume compares.
    ASSERT_EQ(runKeshLine(scratch, args + " --threads 4 --resume -o cut.csv").status, 0);
    EXPECT_EQ(readAll(scratch / "cut.csv"), whole);
    // A table made with other settings is not carried on.
    const KeshRun other = runKeshLine(scratch, "survey --rules random:1500 --columns density --resume -o cut.csv");
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.errors.find("other settings: --columns density,lst5 there, --columns density here"), std::string::npos)
        << other.errors;
}

// An existing table is kept unless --resume carries it on or --force writes it anew; -o -
// writes the table to standard output.
TEST(Survey, AnExistingTableIsRefusedWithoutResumeOrForceAndDashIsStandardOutput) {
    Folder scratch;
    const std::string args = "survey --rules totalistic:0-9 --columns lambda";
    ASSERT_EQ(runKeshLine(scratch, args + " -o t.csv").status, 0);
    const std::string table = readAll(scratch / "t.csv");
    // Contents that no survey would write show whether a refused run touched the file. The
    // temporary stream is closed at the end of the statement, before kesh starts.
    std::ofstream(scratch / "t.csv") << "mine\n";
    const KeshRun refused = runKeshLine(scratch, args + " -o t.csv");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("t.csv exists: --resume carries it on, --force writes it anew"), std::string::npos)
        << refused.errors;
    EXPECT_EQ(readAll(scratch / "t.csv"), "mine\n");
    EXPECT_EQ(runKeshLine(scratch, args + " --force -o t.csv").status, 0);
    EXPECT_EQ(readAll(scratch / "t.csv"), table);
    // Carrying on and writing anew contradict each other, so the pair is refused rather than one
    // of them winning.
    EXPECT_EQ(runKeshLine(scratch, args + " --force --resume -o t.csv").status, 2);

    const KeshRun out = runKeshLine(scratch, args + " -o -");
    EXPECT_EQ(out.status, 0) << out.errors;
    // Standard output gets the same bytes as the file, heading included, so any other message
    // there would break a piped table.
    EXPECT_EQ(out.output, table);
    EXPECT_FALSE(std::filesystem::exists(scratch / "-"));
    // Standard output has no earlier rows to read back, so there is nothing to resume.
    EXPECT_EQ(runKeshLine(scratch, args + " --resume -o -").status, 2);

    // The default seed 1 stands in the table's settings although it was never typed; that is how
    // the message can name both values.
    const KeshRun seed = runKeshLine(scratch, args + " --seed 4 --resume -o t.csv");
    EXPECT_EQ(seed.status, 2);
    EXPECT_NE(seed.errors.find("--seed 1 there, --seed 4 here"), std::string::npos) << seed.errors;
}

TEST(Survey, AHalfRowLeftByACrashIsCutBeforeTheResume) {
    Folder scratch;
    const std::string args = "survey --rules totalistic:0-9 --columns lambda";
    ASSERT_EQ(runKeshLine(scratch, args + " -o whole.csv").status, 0);
    const std::string whole = readAll(scratch / "whole.csv");
    {
        // The inner block closes the stream, and so flushes it, before kesh opens the file.
        std::ofstream cut(scratch / "cut.csv", std::ios::binary);
        // A row holds a rule text of 128 digits, so taking 30 characters off the end leaves the
        // last row begun but not finished. The resume has to drop that piece and make the row
        // again, not append to it.
        cut << whole.substr(0, whole.size() - 30);
    }
    ASSERT_EQ(runKeshLine(scratch, args + " --resume -o cut.csv").status, 0);
    EXPECT_EQ(readAll(scratch / "cut.csv"), whole);
}

// A file set's rules are part of the settings: changed between runs, the table is refused.
TEST(Survey, AResumeRefusesATableOfAFileSetWhoseRulesChanged) {
    Folder scratch;
    std::ofstream(scratch / "rules.txt") << "E110\nE30\nE90\n";
    const std::string args = "survey --rules file:rules.txt --columns lambda -o t.csv";
    ASSERT_EQ(runKeshLine(scratch, args).status, 0);
    const std::string table = readAll(scratch / "t.csv");
    // The same rules, written otherwise, are the same set.
    std::ofstream(scratch / "rules.txt") << "\nE110\n  E30\nE90\n";
    // Blank lines and indentation do not count, so the set compares equal; the table is already
    // complete and the run simply succeeds.
    EXPECT_EQ(runKeshLine(scratch, args + " --resume").status, 0);
    // The --rules text is still file:rules.txt and the number of rules is still three, so only
    // something drawn from the rules themselves can tell the two sets apart.
    std::ofstream(scratch / "rules.txt") << "E110\nE54\nE90\n";
    const KeshRun changed = runKeshLine(scratch, args + " --resume");
    EXPECT_EQ(changed.status, 2);
    EXPECT_NE(changed.errors.find("other settings"), std::string::npos) << changed.errors;
    EXPECT_EQ(readAll(scratch / "t.csv"), table);
}

// Every kept row is checked before a resume adds to the table: a fault is named with its line
// and the table is left as it is; a header cut short by a stop is written again.
TEST(Survey, AResumeChecksEveryKeptRowAndKnowsAHeaderCutShort) {
    Folder scratch;
    const std::string args = "survey --rules totalistic:0-9 --columns lambda";
    ASSERT_EQ(runKeshLine(scratch, args + " -o whole.csv").status, 0);
    const std::string whole = readAll(scratch / "whole.csv");
    // This is the newline that ends the field names; the row of place 0 starts one character
    // later.
    const std::size_t rows = whole.find("\n0,");
    // The length runs up to and including the newline before place 3, so firstRows holds exactly
    // the rows 0, 1 and 2, each whole.
    const std::string header = whole.substr(0, rows + 1), firstRows = whole.substr(rows + 1, whole.find("\n3,") - rows);
    const int rowLine = static_cast<int>(std::count(header.begin(), header.end(), '\n')) + 1;
    // The faults are, in turn, a line that is no row, a row of NUL bytes such as a crash can
    // leave, a row with too few fields, and a table whose first row is missing. All end in a
    // newline, so they cannot pass for a half row that is merely cut off.
    const struct {
        std::string content, says;
    } faults[] = {
        {header + firstRows + "garbage\n", ":" + std::to_string(rowLine + 3) + ": 1 fields where the columns give 7"},
        {header + firstRows + std::string(20, '\0') + "\n", ":" + std::to_string(rowLine + 3) + ": a NUL byte in the row"},
        {header + "0,0,00\n", ":" + std::to_string(rowLine) + ": 3 fields where the columns give 7"},
        {header + firstRows.substr(firstRows.find('\n') + 1), ":" + std::to_string(rowLine) + ": place \"1\" where place 0 belongs"},
    };
    for (const auto& f : faults) {
        std::ofstream(scratch / "t.csv", std::ios::binary) << f.content;
        const KeshRun r = runKeshLine(scratch, args + " --resume -o t.csv");
        EXPECT_EQ(r.status, 2) << f.says;
        // The expected text begins with a colon, so together with the name it asks for the usual
        // file:line: form.
        EXPECT_NE(r.errors.find("t.csv" + f.says), std::string::npos) << r.errors;
        // The good rows before the fault stay too: a refused resume does not trim the table back
        // to them.
        EXPECT_EQ(readAll(scratch / "t.csv"), f.content) << f.says;
    }
    // An empty file, a stop inside the first line, and a heading that lacks only its last newline.
    // None holds a row, so the resume starts from the beginning instead of refusing the file.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, header.size() - 1}) {
        std::ofstream(scratch / "t.csv", std::ios::binary) << header.substr(0, cut);
        const KeshRun r = runKeshLine(scratch, args + " --resume -o t.csv");
        EXPECT_EQ(r.status, 0) << cut << ": " << r.errors;
        EXPECT_EQ(readAll(scratch / "t.csv"), whole) << cut;
    }
}

// Each case pairs a command line with a piece of the message it must give. The pieces name the
// option or the value at fault, so a refusal for some other reason does not pass.
TEST(Arguments, EachBadArgumentIsRefusedWithOneLineAndExitTwo) {
    Folder scratch;
    // Several values lie just past a limit: 18446744073709551616 is 2^64, one more than the
    // largest seed, and 1025 threads and length 29 are one too many. The newline after
    // --frobnicate shows that no name is suggested when none is close.
    const struct {
        std::string args, says;
    } cases[] = {
        {"survey --rules totalistic:0-3 --columns density,nosuch -o t.csv", "unknown column 'nosuch'"},
        {"survey --rules totalistic:9-3 --columns density -o t.csv", "A is greater than B"},
        {"survey --rules fractal:1-2 -o t.csv", "unknown rule set"},
        {"survey --rules totalistic:0-3 -o /nonexistent/t.csv", "cannot write /nonexistent/t.csv"},
        {"survey --rules totalistic:0-3 --shard 3/2 -o t.csv", "bad --shard 3/2"},
        {"survey --columns density -o t.csv", "--rules is required"},
        {"theory --rule E300", "bad elementary rule"},
        {"theory --rule 12345", "is no rule"},
        {"measure --rule E110 --window 0", "--window"},
        {"measure --rule E110 --line 012x", "--line"},
        {"measure --rule E110 --format xml", "--format"},
        {"evolve --rule E110 --cells 300:200 -o f.png", "bad --cells 300:200"},
        {"evolve --rule E110 -o /nonexistent/f.png", "/nonexistent/f.png: cannot write: No such file or directory"},
        {"evolve --rule E110 --line 0101 --seed 3 -o f.png", "--seed"},
        {"debruijn --rule E110 --period 1 --shift 9", "bad --shift 9"},
        {"debruijn --rule E110 --period 4", "--period"},
        {"basins --rule E110 --length 0", "--length"},
        {"basins --rule E110 --length 29", "--length"},
        {"basins --rule E110 --length twelve", "--length"},
        {"survey --rules elementary:0-3 --columns basins --basin-length 29 -o t.csv", "--basin-length"},
        {"help frobnicate", "unknown subcommand 'frobnicate'"},
        // The closest name offered for a slip.
        {"help evolv", "unknown subcommand 'evolv'; did you mean 'evolve'?"},
        {"survey --rules totalistic:0-3 --columns densty -o t.csv", "unknown column 'densty'; did you mean 'density'?"},
        {"survey --rules totalstic:0-3 -o t.csv", "unknown rule set 'totalstic'; did you mean 'totalistic'?"},
        {"measure --rule E110 --densty 0.5", "unknown option --densty; did you mean '--density'?"},
        {"survey --rules totalistic:0-3 --thread=2 -o t.csv", "unknown option --thread=2; did you mean '--threads'?"},
        {"measure --rule E110 --frobnicate", "unknown option --frobnicate\n"},
        {"measure --rule E110 --density 0.0005", "--density: \"0.0005\" is not a fraction 0 ... 1 in steps of 0.001"},
        {"survey --rules random:3:1.5 -o t.csv", "DENSITY a fraction 0 ... 1 in steps of 0.001"},
        // Every number read by one reader: no empty value, sign, overflow or other form taken.
        {"survey --rules totalistic:0-3 --dn '' -o t.csv", "--dn: \"\" is not a whole number 1 ... 7"},
        {"measure --rule E110 --seed ''", "--seed: \"\" is not a whole number 0 ... 4294967295"},
        {"survey --rules totalistic:0-3 --seed -1 -o t.csv", "--seed: \"-1\" is not a whole number 0 ... 18446744073709551615"},
        {"survey --rules totalistic:0-3 --seed 18446744073709551616 -o t.csv", "--seed: \"18446744073709551616\" is not"},
        {"survey --rules totalistic:0-3 --seed 99999999999999999999999999 -o t.csv", "--seed: \"999999999999999999999999...\" is not"},
        {"basins --rule E110 --attractors -1", "--attractors: \"-1\" is not a whole number 1 ... 4194304"},
        {"basins --rule E110 --attractors ''", "--attractors: \"\" is not"},
        {"survey --rules totalistic:0-3 --threads 1e3 -o t.csv", "--threads: \"1e3\" is not a whole number 1 ... 1024"},
        {"survey --rules totalistic:0-3 --threads +3 -o t.csv", "--threads: \"+3\" is not"},
        {"survey --rules totalistic:0-3 --threads 0x10 -o t.csv", "--threads: \"0x10\" is not"},
        {"survey --rules totalistic:0-3 --generations ' 5' -o t.csv", "--generations: \" 5\" is not"},
        {"survey --rules totalistic:0-3 --shard +1/2 -o t.csv", "bad --shard +1/2"},
        {"evolve --rule E110 --cells ' 0:5' -o f.png", "bad --cells  0:5"},
        {"evolve --rule E110 --threads 1025 -o f.png", "--threads: \"1025\" is not a whole number 0 ... 1024"},
        {"debruijn --rule E110 --period 1 --shift 4.0", "--shift: \"4.0\" is not"},
        {"gallery --rules elementary:0-1 --seed -1 -o g", "--seed: \"-1\" is not a whole number 0 ... 18446744073709551615"},
        {"gallery --rules elementary:0-1 --ring 0x20 -o g", "--ring: \"0x20\" is not"},
        {"gallery --rules elementary:0-1 --threads 1e3 -o g", "--threads: \"1e3\" is not a whole number 1 ... 1024"},
    };
    // Nothing may reach standard output, where a program reading the results would take an error
    // text for data.
    for (const auto& c : cases) EXPECT_TRUE(expectRefused(scratch, c.args, c.says).output.empty()) << c.args;
    // The evolve cases name f.png, and their refusal has to come before the picture is created.
    EXPECT_FALSE(std::filesystem::exists(scratch / "f.png"));
}

// A density as a fraction is the same as in thousandths, wherever a density is given.
TEST(Arguments, DensitiesAsFractionsAreTheirThousandths) {
    Folder scratch;
    const struct {
        std::string fraction, thousandths;
    } cases[] = {
        {"survey --rules random:4:0.25 --columns density --generations 20 --window 5 --density 0.5 -o -",
         "survey --rules random:4:250 --columns density --generations 20 --window 5 --density 500 -o -"},
        {"measure --rule E110 --generations 20 --window 5 --density .3 --format csv",
         "measure --rule E110 --generations 20 --window 5 --density 300 --format csv"},
        {"measure --rule E110 --generations 20 --window 5 --line random:1.0:7 --format csv",
         "measure --rule E110 --generations 20 --window 5 --line random:1000:7 --format csv"},
    };
    for (const auto& c : cases) {
        const KeshRun fraction = runKeshLine(scratch, c.fraction), thousandths = runKeshLine(scratch, c.thousandths);
        EXPECT_EQ(fraction.status, 0) << c.fraction << fraction.errors;
        // Without this check two runs that both print nothing would count as equal.
        EXPECT_FALSE(fraction.output.empty()) << c.fraction;
        // The settings line of a survey names its own --rules text; the rest is the same.
        auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
        EXPECT_EQ(body(fraction.output), body(thousandths.output)) << c.fraction;
    }
}

// A file holding one rule or line text is that rule or line.
TEST(Arguments, AFileOfOneRuleOrLineTextIsThatText) {
    Folder scratch;
    // The newline that ends the file is no part of the rule text.
    std::ofstream(scratch / "life.txt") << "B3/S23\n";
    std::ofstream(scratch / "line.txt") << "random:0.3:9\n";
    const std::string stretch = " --cells 0:200 --generations 50 -o ";
    ASSERT_EQ(runKeshLine(scratch, "evolve --rule life.txt --line line.txt" + stretch + "files.png").status, 0);
    ASSERT_EQ(runKeshLine(scratch, "evolve --rule B3/S23 --line random:300:9" + stretch + "texts.png").status, 0);
    // Whole files are compared, so the picture may not carry the name of the file its rule came
    // from.
    EXPECT_EQ(readAll(scratch / "files.png"), readAll(scratch / "texts.png"));
}

TEST(Arguments, HelpForEachSubcommand) {
    Folder scratch;
    for (const char* sub : {"evolve", "measure", "theory", "debruijn", "basins", "survey"}) {
        const KeshRun viaHelp = runKeshLine(scratch, std::string("help ") + sub);
        EXPECT_EQ(viaHelp.status, 0) << sub;
        // The search also matches --rules, which is the spelling survey uses.
        EXPECT_NE(viaHelp.output.find("--rule"), std::string::npos) << sub;
        const KeshRun viaOption = runKeshLine(scratch, std::string(sub) + " --help");
        EXPECT_EQ(viaOption.status, 0) << sub;
        // The two ways of asking must print the same text, and on standard output, so that help
        // can be piped.
        EXPECT_EQ(viaOption.output, viaHelp.output) << sub;
    }
}

}  // namespace
}  // namespace kesh::test
