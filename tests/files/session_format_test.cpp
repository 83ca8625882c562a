/*
 * Exercises the session file, which carries a ProgramState and its SessionExtras from one run to
 * another. busyState fills a state with values that are easily lost in text, and formatSession and
 * parseSession take it there and back. Damaged texts must then give an exact message and leave the
 * target state untouched. The last test goes through a whole ProgramRun and its RunFiles, and
 * reads the kept session from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include <unistd.h>

#include "app/run_files.h"
#include "files/session_format.h"
#include "state/session.h"
#include "tests/files/format_error_of.h"
#include "tests/support/harness.h"

namespace kesh {
namespace {

// A state with every field away from its default, some doubles at their awkward values.
std::unique_ptr<ProgramState> busyState(unsigned seed) {
    // The same seed builds the same state, which lets a test make states that are filled alike or,
    // with another seed, surely different.
    auto s = std::make_unique<ProgramState>();
    Random random(seed);
    // Cells take 0 to 2, nextCells only 0 and 1.
    for (auto& c : s->cells) c = static_cast<uint8_t>(random.rand() % 3);
    for (auto& c : s->nextCells) c = static_cast<uint8_t>(random.rand() % 2);
    for (int i = 0; i < RULE_SIZE; ++i) {
        s->ruleText[i] = static_cast<char>('0' + random.rand() % 2);
        s->ruleMask[i] = " +01"[random.rand() % 4];
        s->ruleTable[i] = static_cast<uint8_t>(random.rand() % 2);
    }
    for (auto& row : s->bornLive)
        for (auto& c : row) c = static_cast<char>('0' + random.rand() % 2);
    for (auto& c : s->totalRule) c = static_cast<char>('0' + random.rand() % 2);
    // The chooser and cursor fields stand at the upper end of what the parser accepts: row 19 of 0
    // to 19, column 32 of 1 or 32, then 39 of 0 to 39 and 7 of 0 to 7. Anything higher would be
    // refused on loading.
    s->chooserRow = 19;
    s->chooserColumn = 32;
    s->lineCursorColumn = 39;
    s->lineCursorRow = 7;
    // The lowest 16-bit value, also the lowest that a pl line may hold.
    s->pl = -32768;
    s->pr = 1001;
    s->co = 6;
    s->dn = 7;
    // The sum is 0.30000000000000004, not 0.3: written with fewer than 17 significant digits it
    // would come back as another double.
    s->mf = 0.1 + 0.2;
    s->bi = 24;
    for (int k = 0; k < B_FACTOR_COUNT; ++k) s->bFactors[k] = 1.0 / (k + 3.0);
    // Starts at 2^-1074, the smallest positive double, and doubles from there; 2^-1050 at k = 24
    // is still subnormal, so a reader that flushes or refuses such numbers fails.
    for (std::size_t k = 0; k < s->bernsteinCoef.size(); ++k) s->bernsteinCoef[k] = std::ldexp(1.0, -1074 + static_cast<int>(k));
    s->lowFixedPoint = -0.0;
    s->highFixedPoint = std::numeric_limits<double>::infinity();
    s->lowPreimage = std::numeric_limits<double>::quiet_NaN();
    s->quarticCoef = {1e300, -1e-300, 3.0, 4.0, 5.5};
    for (int k = 0; k < 10; ++k) {
        s->measuredWindowSums[k] = k / 7.0;
        s->modelWindowSums[k] = -k / 9.0;
    }
    return s;
}

// Comparing with == would take -0.0 for 0.0 and never match a NaN. Comparing bytes keeps the sign
// of zero, and two NaNs count as equal whatever their bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST(SessionFile, EveryValueComesBack) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto saved = busyState(seed);
        // 0xDEADBEEF is above 2^31 - 1, so the random state must be written and read as unsigned.
        // Across the three seeds both places occur, and seed 3 leaves the screen out to cover a
        // session without a picture.
        SessionExtras extras{0xDEADBEEF, 2, seed == 1 ? Place::Workbench : Place::DeBruijn, std::nullopt};
        if (seed != 3) {
            ScreenPicture& p = extras.screen.emplace();
            p.mode = 4;
            p.palette = 0;
            p.cursorRow = 24;
            p.cursorColumn = 40;
            // The product is cut to a byte: k = 37 gives 259, stored as 3, so values over the
            // whole byte range have to survive.
            for (std::size_t k = 0; k < p.chars.size(); ++k) p.chars[k] = static_cast<uint8_t>(k * 7);
            for (std::size_t k = 0; k < p.pixels.size(); ++k) p.pixels[k] = static_cast<uint8_t>(k % 4);
        }
        auto loaded = std::make_unique<ProgramState>();
        SessionExtras back;
        parseSession(formatSession(*saved, extras), "s", *loaded, back);
        EXPECT_EQ(loaded->cells, saved->cells);
        EXPECT_EQ(loaded->nextCells, saved->nextCells);
        EXPECT_EQ(loaded->ruleText, saved->ruleText);
        EXPECT_EQ(loaded->ruleMask, saved->ruleMask);
        EXPECT_EQ(loaded->ruleTable, saved->ruleTable);
        EXPECT_EQ(loaded->bornLive, saved->bornLive);
        EXPECT_EQ(loaded->totalRule, saved->totalRule);
        EXPECT_EQ(loaded->chooserRow, 19);
        EXPECT_EQ(loaded->lineCursorColumn, 39);
        EXPECT_EQ(loaded->lineCursorRow, 7);
        EXPECT_EQ(loaded->pl, -32768);
        EXPECT_EQ(loaded->mf, 0.1 + 0.2);
        for (std::size_t k = 0; k < 25; ++k) {
            EXPECT_TRUE(sameBits(loaded->bFactors[k], saved->bFactors[k]));
            EXPECT_TRUE(sameBits(loaded->bernsteinCoef[k], saved->bernsteinCoef[k]));
        }
        EXPECT_TRUE(sameBits(loaded->lowFixedPoint, -0.0));
        EXPECT_TRUE(std::isinf(loaded->highFixedPoint));
        EXPECT_TRUE(std::isnan(loaded->lowPreimage));
        EXPECT_EQ(loaded->quarticCoef, saved->quarticCoef);
        EXPECT_EQ(loaded->measuredWindowSums, saved->measuredWindowSums);
        EXPECT_EQ(loaded->modelWindowSums, saved->modelWindowSums);
        EXPECT_EQ(back.randomState, 0xDEADBEEF);
        EXPECT_EQ(back.colourScheme, 2);
        EXPECT_EQ(back.place, extras.place);
        EXPECT_EQ(back.screen, extras.screen);
        // And the text itself is a fixed point.
        EXPECT_EQ(formatSession(*loaded, back), formatSession(*saved, extras));
    }
}

// Each fault gives its message and leaves the state as it was.
TEST(SessionFile, MalformedFilesChangeNothing) {
    const auto good = busyState(5);
    const std::string text = formatSession(*good, SessionExtras{});
    // The text with the first line of `key` changed to `line` (and `extra` lines after it).
    auto changed = [&](const std::string& key, const std::string& line) {
        // The newline before the key and the blank after it make the match a whole key at the
        // start of a line, so "co" doesn't hit "colourScheme". The key must be in the text:
        // otherwise npos + 1 is 0 and the header line would be replaced.
        std::string t = text;
        const std::size_t at = t.find("\n" + key + " ") + 1;
        t.replace(at, t.find('\n', at) - at, line);
        return t;
    };
    // The cell digits are spread over lines of 128, each with its key. Cutting 200 characters
    // takes the last line, 139 with its newline, then another newline and 60 digits: 128 + 60 =
    // 188 are gone and 16196 left. A count that falls short is reported at the key's first line,
    // here 156.
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {text.substr(0, text.size() / 2), "s:28: cells: needs 16384 digits, has 15033"},
        {text.substr(0, text.find("\ncells ")), "s: has no \"cells\" line (the file is cut short?)"},
        {text.substr(0, text.size() - 200), "s:156: nextCells: needs 16384 digits, has 16196"},
        {"kesh session 2" + text.substr(text.find('\n')), "s:1: version \"2\" is not known; this kesh reads version 1"},
        {changed("pl", "pl 40000"), "s:14: pl: \"40000\" is not a whole number from -32768 to 32767"},
        {changed("mf", "mf 0.3x"), "s:19: mf: \"0.3x\" is not a number"},
        {changed("place", "place attic"), "s:2: place: \"attic\" is not main, workbench or debruijn"},
        {changed("cells", "cells 3" + std::string(127, '0')), "s:28: cells: place 1 is \"3\", not a digit 0 ... 2"},
        {changed("cells", "cells 00"), "s:28: cells: needs 16384 digits, has 16258"},
        {changed("co", "co 6\nco 6"), "s:17: a second \"co\" line"},
        {changed("ruleText", "ruleText x" + std::string(511, '0')), "s:5: ruleText: character 1 is \"x\""},
        {changed("bFactors", "bFactors 1 2"), "s:20: bFactors: needs 25 numbers, has 2"},
        {"", "s: is empty; a session file begins \"kesh session 1\""},
        {"\xEF\xBB\xBF" + text, "s:1: begins with a UTF-8 byte-order mark; kesh files are plain text without one"},
        // Each field within what the program itself can hold there.
        {changed("lineCursorRow", "lineCursorRow 20000"), "s:13: lineCursorRow: \"20000\" is not a whole number from 0 to 7"},
        {changed("lineCursorRow", "lineCursorRow -32768"), "s:13: lineCursorRow: \"-32768\" is not a whole number from 0 to 7"},
        {changed("lineCursorColumn", "lineCursorColumn 40"), "s:12: lineCursorColumn: \"40\" is not a whole number from 0 to 39"},
        {changed("chooserRow", "chooserRow 20"), "s:10: chooserRow: \"20\" is not a whole number from 0 to 19"},
        {changed("chooserColumn", "chooserColumn 2"), "s:11: chooserColumn: 2 is not 1 or 32"},
        {changed("colourScheme", "colourScheme 3"), "s:4: colourScheme: \"3\" is not a whole number from 0 to 2"},
        // A key not known is named where it stands, not as the key it was meant for missing.
        {changed("lineCursorRow", "lineCursorRw 3"), "s:13: \"lineCursorRw\" is not a key of a session file (misspelt \"lineCursorRow\"?)"},
        {changed("co", "co 6\nwhatever 1"), "s:17: \"whatever\" is not a key of a session file"},
        // A screen line means nothing without the screen's mode.
        {text + "screenPalette 1\nscreenCursor 0 0\n", "s:" + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
                                                          ": screenPalette: a screen line without a \"screenMode\" line"},
    };
    for (const auto& c : cases) {
        // Seed 9 differs from the seed 5 behind the texts, so values stored before the fault was
        // noticed would show in the comparison.
        auto state = busyState(9);
        const auto before = formatSession(*state, SessionExtras{});
        SessionExtras extras;
        EXPECT_EQ(formatErrorOf([&] { parseSession(c.content, "s", *state, extras); }), c.message);
        EXPECT_EQ(formatSession(*state, SessionExtras{}), before) << c.message;
    }
}

// The end of the run keeps the session, to the last random draw, where --resume finds it.
TEST(SessionFile, TheEndOfARunKeepsTheSession) {
    const auto folder = std::filesystem::temp_directory_path() / ("kesh_keep_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number may have left, so the file read below
    // comes from this run.
    std::filesystem::remove_all(folder);
    test::ProgramRun run("xyt{Enter}+q");
    RunFiles files;
    files.keepPath = (folder / "kesh" / "last-session").string();
    run.files = &files;
    run.run();
    ProgramState kept;
    SessionExtras extras;
    readSessionFile(files.keepPath, kept, extras);
    EXPECT_EQ(kept.cells, run.state().cells);
    EXPECT_EQ(kept.ruleText, run.state().ruleText);
    // The generator's state has to match as well as the cells; otherwise a resumed run would draw
    // other numbers than this one would have.
    EXPECT_EQ(extras.randomState, run.session.random.state());
    EXPECT_EQ(extras.colourScheme, 1);
    EXPECT_EQ(extras.place, Place::Main);
    EXPECT_TRUE(files.problems().empty());

    // A run that ends at the banner leaves the kept session as it was.
    test::ProgramRun atBanner("");
    atBanner.files = &files;
    atBanner.run();
    readSessionFile(files.keepPath, kept, extras);
    EXPECT_EQ(kept.cells, run.state().cells);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kesh
