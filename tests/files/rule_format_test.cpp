/*
 * Exercises the rule notations and the rule file. Whatever the notation, parseRuleText yields 512
 * '0'/'1' entries, one per nine-cell neighbourhood, so notations are tested by comparing entries,
 * and ruleToDigits, ruleToHex, ruleShortText and ruleName are tested from entries back to text.
 * The file tests add the layout around a rule text: header, comments, mask and line numbers in
 * messages. The last two work on real paths in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "files/rule_format.h"
#include "files/text_file.h"
#include "tests/files/format_error_of.h"

namespace kesh {
namespace {

// Keeps the entries alone, for tests that don't look at the other parts of a RuleSpec; a fault in
// the text throws with the prefix "test".
RuleDigits rule(const std::string& text) { return parseRuleText(text, "test").ruleText; }

// The entry for a neighbourhood given as nine cells, x-4 first.
char entry(const RuleDigits& r, const char* cells) { return r[std::stoi(cells, nullptr, 2)]; }

// The nine cells read as a binary number give the index: x-4 is worth 256, the centre 16 and x+4
// is worth 1. Born/live counts leave the centre out, so "110010000" is a live centre with two live
// neighbours.
TEST(RuleText, EveryFormGivesItsEntries) {
    const RuleDigits life = rule("B3/S23");
    EXPECT_EQ(entry(life, "111000000"), '1');  // born on three
    EXPECT_EQ(entry(life, "110000000"), '0');
    EXPECT_EQ(entry(life, "110010000"), '1');  // centre alive with two
    EXPECT_EQ(entry(life, "111110000"), '0');  // centre alive with four
    EXPECT_EQ(rule("b3s23"), life);
    EXPECT_EQ(rule("(S-8,12)"), life);  // the menu's S-number: born 2^3, live 2^2 + 2^3

    // 992 is 1111100000 in binary: bits 5 to 9 are set, and bit n is the entry for n live cells
    // among all nine, centre included.
    const RuleDigits majority = rule("T-992");  // five or more of the nine
    for (int i = 0; i < 512; ++i) ASSERT_EQ(majority[i], std::popcount(unsigned(i)) >= 5 ? '1' : '0') << i;
    EXPECT_EQ(rule("T992"), majority);

    // An elementary rule looks at the middle three cells alone, bits 3 to 5 of the index. With
    // these at 011 the shift gives 3, and bit 3 of 110 is 1.
    const RuleDigits e110 = rule("E110");
    for (int i = 0; i < 512; ++i) ASSERT_EQ(e110[i], '0' + ((110 >> ((i >> 3) & 7)) & 1)) << i;

    // Stored rule 1: born 000101100, live 011010010.
    const RuleSpec stored = parseRuleText("#1", "test");
    EXPECT_EQ(stored.storedRule, 1);
    // Place n of a row answers for n live neighbours. "100010000" has a live centre and one
    // neighbour, so it reads place 1 of the live row, '1'; the born row has '0' there, so mixing
    // up the rows would show.
    EXPECT_EQ(entry(stored.ruleText, "000000000"), '0');
    EXPECT_EQ(entry(stored.ruleText, "100010000"), '1');
    // The row is copied by length, nine characters, so nothing depends on a terminator after it.
    EXPECT_EQ(std::string(stored.bornLive->at(0).data(), 9), "000101100");
}

TEST(RuleText, DigitsAndHexRoundTrip) {
    RuleDigits r;
    for (int i = 0; i < 512; ++i) r[i] = (i * 37 + i / 7) % 3 == 0 ? '1' : '0';
    EXPECT_EQ(rule(ruleToDigits(r)), r);
    EXPECT_EQ(rule(ruleToHex(r)), r);
    // The rule number: entry 0 is bit 0, the last hex digit's lowest bit.
    RuleDigits one;
    one.fill('0');
    one[0] = '1';
    EXPECT_EQ(ruleToHex(one), std::string(127, '0') + "1");
    // Entry 511 is bit 511 = 127 * 4 + 3, the top bit of the first hex digit, which makes it 8.
    // Entry 0 is still set, so only the front is looked at.
    one[511] = '1';
    EXPECT_EQ(ruleToHex(one).front(), '8');
}

TEST(RuleText, ShortFormsAreReadOffTheDigits) {
    // The parser sees nothing but digits here, so totalRule and bornLive must be worked out from
    // the entries. A rule that depends on the total of nine also has a born/live form, hence both
    // are present.
    const RuleSpec fromDigits = parseRuleText(ruleToDigits(rule("T-992")), "test");
    ASSERT_TRUE(fromDigits.totalRule && fromDigits.bornLive);
    EXPECT_EQ(digitRowNumber(*fromDigits.totalRule), 992);
    // B3/S23 has no T- form: four live cells give 1 with a live centre but 0 with a dead one.
    // ruleShortText leaves elementary rules without a text; ruleName covers them.
    EXPECT_EQ(ruleShortText(rule("B3/S23")), "B3/S23");
    EXPECT_EQ(ruleShortText(rule("T-992")), "T-992");
    EXPECT_EQ(ruleShortText(rule("E110")), "");
    // The name takes the shortest form the rule has.
    for (const char* name : {"E110", "E0", "T-992", "B3/S23", "B36/S23"})
        EXPECT_EQ(ruleName(rule(name)), name);
    // 1023 has all ten bits set, so every entry is '1', the same rule as E255, and the E form
    // wins.
    EXPECT_EQ(ruleName(rule("T-1023")), "E255");
    // Entries 0 and 1 differ though their middle three cells agree, so it isn't elementary;
    // entries 1 and 2 differ though both have one live neighbour, so it has no count form either.
    EXPECT_EQ(ruleName(rule("01" + std::string(510, '0'))), "");  // one cell, x+4, decides alone
    // With a dead centre and one live neighbour, middle cells 001 give 1 but 100 give 0, so the
    // count of neighbours doesn't settle E110.
    EXPECT_FALSE(parseRuleText("E110", "t").bornLive);
}

TEST(RuleText, BadTextsSayWhatIsWrong) {
    // The bare numbers show that the advice follows the size: 3 fits E, T and #, 110 fits E and T,
    // 300 only T, 2000 none. The long E number is beyond any integer type and must still end in
    // the range message.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {std::string(511, '1'), "test: a rule of 511 digits; a complete rule has 512 '0'/'1' digits"},
        {std::string(127, 'a'), "test: a rule of 127 hex digits; a complete rule has 128"},
        {"#5", "test: no stored rule \"#5\"; the stored rules are #1 ... #4"},
        {"#0", "test: no stored rule \"#0\"; the stored rules are #1 ... #4"},
        {"T-1024", "test: bad totalistic rule \"T-1024\"; give T-0 ... T-1023"},
        {"E256", "test: bad elementary rule \"E256\"; give E0 ... E255"},
        {"E99999999999999999999999", "test: bad elementary rule \"E99999999999999999999999\"; give E0 ... E255"},
        {"B9/S2", "test: bad born/live rule \"B9/S2\"; give B<counts>/S<counts> with counts 0-8, or S-born,live (0 ... 511)"},
        {"B33/S2", "test: bad born/live rule \"B33/S2\"; give B<counts>/S<counts> with counts 0-8, or S-born,live (0 ... 511)"},
        {"110", "test: a bare number \"110\" is no rule; give E110 or T-110"},
        {"3", "test: a bare number \"3\" is no rule; give E3, T-3 or #3"},
        {"300", "test: a bare number \"300\" is no rule; give T-300"},
        {"2000", "test: a bare number \"2000\" is no rule; numbered rules are E0 ... E255, T-0 ... T-1023 and #1 ... #4"},
        {"0101", "test: a rule of 4 digits; a complete rule has 512 '0'/'1' digits"},
        {"", "test: no rule given"},
        {"glider", "test: not a rule: \"glider\" (give 512 '0'/'1' digits, 128 hex digits, B3/S23, T-992, #1 ... #4 or E110)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatErrorOf([&] { parseRuleText(c.text, "test"); }), c.message) << c.text;
}

TEST(RuleFile, WrittenAndReadBack) {
    // In memory a free place is a blank, while the messages for files call it '.'. The marks at 3
    // and 511 show that no place is shifted and that the last one isn't dropped.
    RuleDigits mask;
    mask.fill(' ');
    mask[3] = '+';
    mask[511] = '1';
    for (const char* text : {"B3/S23", "E110", "T-992", "#2"}) {
        const RuleDigits r = rule(text);
        const RuleSpec back = parseRuleFile(formatRuleFile(r, &mask), "f");
        EXPECT_EQ(back.ruleText, r) << text;
        EXPECT_EQ(back.ruleMask, mask) << text;
    }
    // A null mask must come back as no mask at all, not as a mask of 512 blanks.
    const RuleSpec noMask = parseRuleFile(formatRuleFile(rule("E30"), nullptr), "f");
    EXPECT_FALSE(noMask.ruleMask);
    // Short forms and comments in a hand-written file.
    EXPECT_EQ(parseRuleFile("kesh rule 1\n# life\n\n  rule  B3/S23  \r\n", "f").ruleText, rule("B3/S23"));
}

// A file of one rule text alone is that rule, in every form --rule takes.
TEST(RuleFile, OneRuleTextAloneIsTheRule) {
    for (const char* text : {"B3/S23", "E110", "T-992", "#2", "(S-104,150)", "b3s23"})
        for (const std::string& content : {std::string(text), std::string(text) + "\n", "\n  " + std::string(text) + " \r\n\n"})
            EXPECT_EQ(parseRuleFile(content, "f").ruleText, rule(text)) << content;
    const std::string hex = ruleToHex(rule("E110"));
    EXPECT_EQ(parseRuleFile(hex + "\n", "f").ruleText, rule("E110"));
    EXPECT_EQ(parseRuleFile(ruleToDigits(rule("E30")), "f").ruleText, rule("E30"));
}

TEST(RuleFile, MalformedFilesNameTheLine) {
    const std::string digits(512, '0');
    // Faults in a line carry its number, with comment and blank lines counted; a missing rule line
    // or an empty file has no line to name, so only "f:" stands there. The last content is given
    // with its length, 19 bytes, and its unprintable bytes appear in the message as \x01 and \xFF.
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"", "f: is empty; a rule file begins \"kesh rule 1\", or the file holds one rule text alone"},
        {"kesh line 1\nrule E110\n", "f:1: not a kesh rule file: the first line must be \"kesh rule 1\", or the file holds one rule text alone"},
        {"E110\nE30\n", "f:1: not a kesh rule file: the first line must be \"kesh rule 1\", or the file holds one rule text alone"},
        {"\nglider\n", "f:2: not a rule: \"glider\" (give 512 '0'/'1' digits, 128 hex digits, B3/S23, T-992, #1 ... #4 or E110)"},
        {"kesh rule 1\n", "f: has no \"rule ...\" line"},
        {"kesh rule 7\nrule E110\n", "f:1: version \"7\" is not known; this kesh reads version 1"},
        {"kesh rule 1\n# c\nrule " + digits.substr(1) + "\n", "f:3: a rule of 511 digits; a complete rule has 512 '0'/'1' digits"},
        {"kesh rule 1\nrule E110\nrule E30\n", "f:3: a second rule line"},
        {"kesh rule 1\nrule E110\nmask +++\n", "f:3: a mask of 3 marks; it needs 512 ('.' free, '+' fixed)"},
        {"kesh rule 1\nrule E110\nmask x" + std::string(511, '.') + "\n", "f:3: mark 1 of the mask is \"x\"; marks are '.' free, '+' fixed"},
        {"kesh rule 1\nrul E110\n", "f:2: unknown line \"rul\"; a rule file has \"rule ...\" and \"mask ...\" lines"},
        {"kesh rule 1\n# nothing\n", "f: has no \"rule ...\" line"},
        {std::string("kesh rule 1\nrule \x01\xff", 19), "f:2: not a rule: \"\\x01\\xFF\" (give 512 '0'/'1' digits, 128 hex digits, B3/S23, T-992, #1 ... #4 or E110)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatErrorOf([&] { parseRuleFile(c.content, "f"); }), c.message) << c.content;
}

TEST(RuleFile, OnDiskAndAsArgument) {
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kesh_rule_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "glider.rule").string();
    writeRuleFile(path, rule("B3/S23"), nullptr);
    EXPECT_EQ(loadRuleArgument(path, "--rule").ruleText, rule("B3/S23"));
    EXPECT_EQ(loadRuleArgument("E110", "--rule").ruleText, rule("E110"));
    // Only the renamed file is left: no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // An argument that is neither a rule nor a file has to say both, since the user may have meant
    // either. The message is searched for its parts rather than compared whole.
    const std::string missing = formatErrorOf([&] { loadRuleArgument((folder / "missing.rule").string(), "--rule"); });
    EXPECT_NE(missing.find("--rule: not a rule"), std::string::npos) << missing;
    EXPECT_NE(missing.find("nor a file of that name"), std::string::npos) << missing;
    EXPECT_EQ(formatErrorOf([&] { readRuleFile(folder.string()); }), folder.string() + ": is a folder, not a file");
    // The missing parent folders aren't created for a rule file; the write fails instead.
    EXPECT_NE(formatErrorOf([&] { writeRuleFile((folder / "no" / "such" / "x.rule").string(), rule("E110"), nullptr); })
                  .find("cannot write"),
              std::string::npos);
    std::filesystem::remove_all(folder);
}

// A name that is not a regular file (a FIFO here, /dev/null or /dev/stdout in use) is written
// into, never replaced by a renamed file.
TEST(RuleFile, WrittenIntoADeviceOrFifoThatStaysOne) {
    const auto folder = std::filesystem::temp_directory_path() / ("kesh_rule_fifo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "pipe").string();
    // Asserted before the thread starts: returning later with the reader unjoined would end the
    // whole process.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO normally waits for the other end, so reader and writer need separate threads;
    // on one thread the first open would wait forever.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    writeRuleFile(fifo, rule("E110"), nullptr);
    // The reader stops at end of file, once the writer has closed the FIFO. Only after the join
    // may this thread read received.
    reader.join();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(parseRuleFile(received, "pipe").ruleText, rule("E110"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kesh
