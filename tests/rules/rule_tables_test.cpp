/*
 * Checks the conversions between the compact forms of a rule and its 512-entry text, the random
 * fillers and the mirror symmetry. An entry index is a nine-bit pattern: bit 4, worth 16, picks
 * the live row instead of the born row, and the number of set bits among the other eight picks the
 * digit. The totalistic form goes by the count of all nine bits. The tests call the rule functions
 * on a ProgramState directly, with no screen or keyboard, and fix the seed where draws matter so
 * that the digits can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/rule_tables.h"

namespace kesh {
namespace {

std::string text(const ProgramState& s) { return std::string(s.ruleText.begin(), s.ruleText.end()); }

// k counts from 0, so 0 is stored rule 1. The expansion has to follow the load, because it derives
// the entries from the born and live digits.
ProgramState withStoredRule(int k) {
    ProgramState s;
    setDefaults(s);
    loadStoredRule(s, k);
    ruleFromBornLive(s);
    return s;
}

TEST(StoredRules, LoadAndExpand) {
    struct Case {
        int born, live;
    } numbers[] = {{104, 150}, {203, 58}, {205, 361}, {332, 289}};
    for (int k = 0; k < 4; ++k) {
        const ProgramState s = withStoredRule(k);
        // The digit for count n is worth 2 to the n: born row 000101100 has counts 3, 5 and 6 set,
        // which is 8 + 32 + 64 = 104.
        EXPECT_EQ(bornLiveNumber(s, 0), numbers[k].born) << k;
        EXPECT_EQ(bornLiveNumber(s, 1), numbers[k].live) << k;
        EXPECT_EQ(isBornLiveForm(s), 1) << k;
        // Totalistic form needs born count n and live count n - 1 to agree, as both make total n.
        // Stored rule 1 breaks this at total 2: born 2 is '0', live 1 is '1'.
        EXPECT_EQ(isTotalisticForm(s), 0) << k;
    }
    // Stored rule 1, born row 000101100 and live row 011010010, by hand.
    const ProgramState s = withStoredRule(0);
    // Entry 272 is 256 + 16, a live centre with one neighbour, so it takes live digit 1. Entry
    // 0b111100011 has bit 4 clear and six others set, so it takes born digit 6.
    struct Entry {
        int index;
        char value;
    } entries[] = {{0, '0'}, {16, '0'}, {272, '1'}, {7, '1'}, {23, '0'}, {0b111100011, '1'}, {0b111101111, '0'}, {0b111111111, '0'}};
    for (auto [index, value] : entries) EXPECT_EQ(s.ruleText[index], value) << index;
}

TEST(Totalistic, FromNumberAndBack) {
    ProgramState s;
    struct Case {
        int n;
        char every;  // the value of every entry, or 0 when mixed
        int number;
    } cases[] = {{0, '0', 0}, {1023, '1', 1023}, {1024, '0', 0}, {-1, '1', 1023}, {65535 + 6, 0, 5}};
    for (const auto& c : cases) {
        // The low ten bits of the number count, so 1024 acts as 0 and -1 as 1023.
        totalisticFromNumber(s, c.n);
        ruleFromTotalistic(s);
        EXPECT_EQ(totalisticNumber(s), c.number) << c.n;
        if (c.every) {
            EXPECT_EQ(text(s), std::string(512, c.every)) << c.n;
        }
        EXPECT_EQ(isTotalisticForm(s), 1) << c.n;
        // The centre and the neighbour count together fix the total, so a totalistic rule has
        // born/live form as well.
        EXPECT_EQ(isBornLiveForm(s), 1) << c.n;
    }
    // Rule 5 (totals 0 and 2): one entry of each class by hand.
    EXPECT_EQ(s.ruleText[0], '1');
    // These entries are what the last case left: 65541 is 64 times 1024 plus 5.
    EXPECT_EQ(s.ruleText[1], '0');
    // The centre and one neighbour make total 2, as do the two neighbours without the centre in
    // the next entry.
    EXPECT_EQ(s.ruleText[0b100010000], '1');
    EXPECT_EQ(s.ruleText[0b000000011], '1');
    EXPECT_EQ(s.ruleText[0b000000111], '0');
}

TEST(FormTests, EveryTotalisticRuleHasBornLiveFormAndOneChangedEntryBreaksBoth) {
    ProgramState s;
    for (int n = 0; n < 1024; n += 37) {
        totalisticFromNumber(s, n);
        ruleFromTotalistic(s);
        ASSERT_EQ(isBornLiveForm(s), 1) << n;
        ASSERT_EQ(isTotalisticForm(s), 1) << n;
        // One entry flipped, away from the representatives.
        s.ruleText[0b010101010] = s.ruleText[0b010101010] == '0' ? '1' : '0';
        // Entry 170 has a dead centre and four neighbours, like entry 15, and now disagrees with
        // it. A form test that looked at one entry per class would miss this.
        ASSERT_EQ(isBornLiveForm(s), 0) << n;
        ASSERT_EQ(isTotalisticForm(s), 0) << n;
    }
}

TEST(RuleFromNumber, SetsOnlyTheSixteenLowEntries) {
    ProgramState s;
    ruleFromNumber(s, 1);
    EXPECT_EQ(text(s), "1" + std::string(511, '0'));
    // Both numbers have the same sixteen low bits, all set.
    for (int n : {65535, -1}) {
        ruleFromNumber(s, n);
        EXPECT_EQ(text(s), std::string(16, '1') + std::string(496, '0')) << n;
    }
    // Bits 1, 2 and 15 are set and bit n goes to entry n, so entry 16 is already beyond the
    // number.
    ruleFromNumber(s, 0b1000000000000110);
    EXPECT_EQ(text(s).substr(0, 17), "01100000000000010");
}

TEST(RandomDigits, OneDrawPerDigitAgainstTheDensity) {
    Random random(1);
    char digits[5];
    // A digit is '1' when its draw mod 1000 is below the density: 113 and 51 are below 500, the
    // other three are not.
    randomDigits(random, digits, 500, 5);  // draws mod 1000: 838 758 113 515 51
    EXPECT_EQ(std::string(digits, 5), "00101");
    // A second generator moved on by five draws shows that no extra draw was taken.
    Random after(1);
    for (int k = 0; k < 5; ++k) after.rand();
    EXPECT_EQ(random.rand(), after.rand());

    ProgramState s;
    // Draws mod 1000 lie in 0 to 999, so a density of 0 or less never gives '1' and one of 1000 or
    // more always does.
    for (auto [density, every] : {std::pair{0, '0'}, {-5, '0'}, {1000, '1'}, {4000, '1'}}) {
        randomDigits(random, s.ruleText.data(), density, RULE_SIZE);
        EXPECT_EQ(text(s), std::string(512, every)) << density;
    }
}

TEST(RandomFreeEntries, BitsLowestFirstAndANewDrawWhenThePoolIsEmpty) {
    {  // every entry free: 16838 gives 15 bits, then 5758 gives 13, then 10113
        ProgramState s;
        fillSpaces(s.ruleMask.data(), RULE_SIZE);
        Random random(1);
        randomFreeEntries(s, random);
        // Leading zero bits of a draw are not used: 5758 is 1011001111110 in binary, so it fills
        // 13 entries, lowest bit first, before the next draw.
        EXPECT_EQ(text(s).substr(0, 40), "0110001110000010111111001101100000011110");
    }
    {  // entry 15 fixed: the pool runs dry there, so it draws although the entry takes no bit
        ProgramState s;
        fillSpaces(s.ruleMask.data(), RULE_SIZE);
        s.ruleText.fill('x');
        s.ruleMask[15] = FIXED_MARK;
        Random random(1);
        randomFreeEntries(s, random);
        // Entry 15 keeps its 'x', and 5758 starts with its lowest bit at entry 16, so the fixed
        // entry costs no bit.
        EXPECT_EQ(text(s).substr(0, 40), "011000111000001x011111100110110000001111");
    }
    {  // every entry fixed: nothing changes
        ProgramState s = withStoredRule(2);
        const std::string before = text(s);
        s.ruleMask.fill(FIXED_MARK);
        Random random(1);
        randomFreeEntries(s, random);
        EXPECT_EQ(text(s), before);
    }
}

TEST(Symmetrize, LowerIndexOfEachPairDecidesAndItIsIdempotent) {
    ProgramState s;
    s.ruleText.fill('0');
    s.ruleText[1] = '1';  // mirror of 256
    s.ruleText[2] = '0';
    s.ruleText[128] = '1';  // mirror of 2: the lower index, 2, wins
    s.ruleText[0b100010001] = '1';  // a palindrome keeps its value
    symmetrizeRule(s);
    EXPECT_EQ(s.ruleText[256], '1');
    EXPECT_EQ(s.ruleText[1], '1');
    EXPECT_EQ(s.ruleText[128], '0');
    EXPECT_EQ(s.ruleText[0b100010001], '1');

    Random random(7);
    randomDigits(random, s.ruleText.data(), 500, RULE_SIZE);
    symmetrizeRule(s);
    // Mirroring reverses the nine index bits, so 1 pairs with 256 and 2 with 128.
    for (int i = 0; i < RULE_SIZE; ++i) ASSERT_EQ(s.ruleText[mirrorIndex(i)], s.ruleText[i]) << i;
    const std::string once = text(s);
    symmetrizeRule(s);
    EXPECT_EQ(text(s), once);
    EXPECT_EQ(mirrorIndex(0b100000110), 0b011000001);
}

}  // namespace
}  // namespace kesh
