#pragma once
// The program's state of record and its constants: what the kernels take, without the
// screen, the keyboard or the clock.
#include <array>
#include <cstdint>

namespace kesh {

constexpr int RING_SIZE = 16384;
constexpr int AL = RING_SIZE;  // the ring length as the parameter sheet shows it
constexpr int RULE_SIZE = 512;
constexpr char FREE_MARK = ' ';
constexpr char FIXED_MARK = '+';
constexpr int B_FACTOR_COUNT = 25;

// The visible window: cells 0 ... 319, eight rows of 40; the line editor's cursor stays in it.
constexpr int VIEW_ROWS = 8;
constexpr int VIEW_COLUMNS = 40;
constexpr int VIEW_CELLS = VIEW_ROWS * VIEW_COLUMNS;

// The stored-rule chooser's places: two columns of 20 rows, its cursor in screen column 1 or 32.
constexpr int CHOOSER_ROWS = 20;
constexpr int CHOOSER_LEFT_COLUMN = 1, CHOOSER_RIGHT_COLUMN = 32;

// The colour schemes of the evolution display ('-', '+', '*').
constexpr int COLOUR_SCHEMES = 3;

// A complete rule as characters '0'/'1' (ruleText) and as numbers 0/1 (ruleTable).
using RuleText = std::array<char, RULE_SIZE>;
using RuleEntries = std::array<uint8_t, RULE_SIZE>;

// Every global of the program, with its value at load: zero unless given here. Start-up
// sets the rest, in its own order.
struct ProgramState {
    // The ring and the evolution.
    std::array<uint8_t, RING_SIZE> cells{};
    std::array<uint8_t, RING_SIZE> nextCells{};

    // The rule.
    RuleText ruleText{};
    std::array<char, RULE_SIZE> ruleMask{};
    RuleEntries ruleTable{};
    std::array<std::array<char, 9>, 2> bornLive{};
    std::array<char, 10> totalRule{};
    int16_t chooserRow = 0;
    int16_t chooserColumn = 0;

    // The line editor's cursor.
    int16_t lineCursorColumn = 0;
    int16_t lineCursorRow = 0;

    // Workbench parameters.
    int16_t pl = 0;
    int16_t pr = 0;
    int16_t co = 0;
    int16_t dn = 0;
    double mf = 0.0;
    int16_t bi = 0;
    std::array<double, B_FACTOR_COUNT> bFactors{};

    // Workbench results, kept between commands and visits.
    std::array<double, B_FACTOR_COUNT> bernsteinCoef{};
    double lowFixedPoint = 0.0;
    double highFixedPoint = 0.0;
    double lowPreimage = 0.0;
    std::array<double, 5> quarticCoef{};
    std::array<double, 10> measuredWindowSums{};
    std::array<double, 10> modelWindowSums{};
};

// The defaults that start-up sets before the banner, in their order.
void setDefaults(ProgramState& state);

}  // namespace kesh
