/*
 * Exercises the reading and writing of a ring line, both as one text and as a file. Texts go
 * through parseLineText and files through parseLineFile; both end in the same RingCells, so many
 * expectations reach one line by two ways and compare the cells. cellsToBits and formatLineFile
 * lead back from cells to text for the round trips. Faults are caught by formatErrorOf and
 * compared as whole messages, which begin with the name passed as second argument ("t", "f" or
 * "--line").
 */
#include <gtest/gtest.h>

#include "files/line_format.h"
#include "state/random.h"
#include "tests/files/format_error_of.h"

namespace kesh {
namespace {

TEST(LineText, CellsRepeatToFillTheRing) {
    // '0', '1' and '.' become 0, 1 and 2. The ring's 16384 cells are no multiple of three, so the
    // last repeat is cut: cell 16383 starts a new "01." and holds 0.
    const RingCells cells = parseLineText("01.", "t");
    for (int i = 0; i < LINE_CELLS; ++i) ASSERT_EQ(cells[i], i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 2) << i;
    const RingCells whole = parseLineText(std::string(LINE_CELLS, '1'), "t");
    for (uint8_t c : whole) ASSERT_EQ(c, 1);
}

TEST(LineText, RandomLineIsTheGeneratorsLine) {
    // The density counts in thousandths: a cell is 1 when its draw modulo 1000 is below 300. Each
    // cell takes one draw in ring order, so an extra draw or another order would change the line
    // that a seed stands for.
    const RingCells cells = parseLineText("random:300:7", "t");
    Random random(7);
    for (int i = 0; i < LINE_CELLS; ++i) ASSERT_EQ(cells[i], random.rand() % 1000 < 300 ? 1 : 0) << i;
}

TEST(LineText, PackedBitsGiveTheCellsBack) {
    for (const char* text : {"0", "1", "0111010010", "random:500:7"}) {
        const RingCells cells = parseLineText(text, "t");
        const std::string bits = cellsToBits(cells);
        // Five characters are "bits:"; 16384 bits at six to a digit take 2730.67 digits, hence
        // 2731, with no "=" padding.
        EXPECT_EQ(bits.size(), 5u + 2731u) << text;
        EXPECT_EQ(parseLineText(bits, "t"), cells) << text;
    }
    // Cell 0 is the high bit of the first byte: "g" is 100000 in base64url.
    EXPECT_EQ(cellsToBits(parseLineText("1" + std::string(LINE_CELLS - 1, '0'), "t")).substr(0, 7), "bits:gA");
    EXPECT_EQ(cellsToBits(parseLineText("01.", "t")), "");  // unknown cells have no bit
    const std::string good = cellsToBits(parseLineText("0", "t"));
    EXPECT_EQ(formatErrorOf([] { parseLineText("bits:AAAA", "--line"); }),
              "--line: a packed line is bits: and the 16384 cells' 2048 bytes in base64url; 4 characters given");
    // One digit is swapped for "=", so the length stays right and the fault is found in the digit,
    // not in the count.
    EXPECT_EQ(formatErrorOf([&] { parseLineText(good.substr(0, good.size() - 1) + "=", "--line"); }),
              "--line: a packed line is bits: and the 16384 cells' 2048 bytes in base64url; \"=\" is no base64url digit");
}

TEST(LineFile, WrittenAndReadBack) {
    // Unlike the packed form, the file keeps unknown cells, so "01." belongs here too.
    for (const char* text : {"0", "1", "01.", "random:500:1", "random:1000:0"}) {
        const RingCells cells = parseLineText(text, "t");
        EXPECT_EQ(parseLineFile(formatLineFile(cells), "f"), cells) << text;
    }
    EXPECT_EQ(parseLineFile("kesh line 1\n# seeded\nrandom 250 9\n", "f"), parseLineText("random:250:9", "t"));
    // Successive cells lines are joined before the ring is filled: "01" and "1" repeat as "011".
    EXPECT_EQ(parseLineFile("kesh line 1\ncells 01\ncells 1\n", "f"), parseLineText("011", "t"));
}

// A file of one line text alone is that line, as --line takes the text.
TEST(LineFile, OneLineTextAloneIsTheLine) {
    for (const char* text : {"0011", "random:0.25:9", "random:250:9", "01."}) {
        const RingCells given = parseLineText(text, "t");
        for (const std::string& content : {std::string(text), std::string(text) + "\n", "\n  " + std::string(text) + " \r\n\n"})
            EXPECT_EQ(parseLineFile(content, "f"), given) << content;
    }
    EXPECT_EQ(parseLineText("random:0.25:9", "t"), parseLineText("random:250:9", "t"));
    EXPECT_EQ(formatErrorOf([] { parseLineFile("\n0120\n", "f"); }), "f:2: character 3 is \"2\", not a cell ('0', '1' or '.' for unknown)");
    EXPECT_EQ(formatErrorOf([] { parseLineFile("0011\n0011\n", "f"); }),
              "f:1: not a kesh line file: the first line must be \"kesh line 1\", or the file holds one line text alone");
}

TEST(LineFile, MalformedFilesNameTheLine) {
    // A seed above 2147483647 is refused, and the message names the seed in range with the same
    // draws: 3439751148 - 2147483648 = 1292267500.
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"kesh rule 1\ncells 01\n", "f:1: not a kesh line file: the first line must be \"kesh line 1\", or the file holds one line text alone"},
        {"kesh line 1\ncells 0120\n", "f:2: character 3 is \"2\", not a cell ('0', '1' or '.' for unknown)"},
        {"kesh line 1\nrandom 1001 3\n", "f:2: a random line is random DENSITY SEED, density a fraction 0 ... 1 in steps of 0.001 (0.5) or thousandths 0 ... 1000 (500), seeds are 0 ... 2147483647"},
        {"kesh line 1\nrandom 500\n", "f:2: a random line is random DENSITY SEED, density a fraction 0 ... 1 in steps of 0.001 (0.5) or thousandths 0 ... 1000 (500), seeds are 0 ... 2147483647"},
        {"kesh line 1\nrandom 500 3439751148\n", "f:2: a random line is random DENSITY SEED, density a fraction 0 ... 1 in steps of 0.001 (0.5) or thousandths 0 ... 1000 (500), "
                                                 "seeds are 0 ... 2147483647; 3439751148 gives the draws of 1292267500"},
        {"kesh line 1\nrandom 5 5\ncells 1\n", "f:3: more after the random line"},
        {"kesh line 1\n" + std::string("cells ") + std::string(16384, '0') + "\ncells 1\n", "f:3: more than 16384 cells"},
        {"kesh line 1\n", "f: has no \"cells ...\" line"},
        {"kesh line 1\nrow 01\n", "f:2: unknown line \"row\"; a line file has \"cells ...\" lines or one \"random D S\" line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatErrorOf([&] { parseLineFile(c.content, "f"); }), c.message) << c.content.substr(0, 40);
    EXPECT_EQ(formatErrorOf([] { parseLineText(std::string(LINE_CELLS + 1, '0'), "--line"); }),
              "--line: 16385 cells; the ring holds 16384");
}

}  // namespace
}  // namespace kesh
