#pragma once
#include <array>
#include <cstdint>

#include "app/clock.h"
#include "app/random.h"
#include "help/help_topic.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

constexpr int RING_SIZE = 16384;
constexpr int AL = RING_SIZE;  // the ring length as the parameter sheet shows it
constexpr int RULE_SIZE = 512;
constexpr char FREE_MARK = ' ';
constexpr char FIXED_MARK = '+';
constexpr int B_FACTOR_COUNT = 25;

// The four stored born/live rules, each a born row of nine followed by a live row of nine.
inline constexpr char STORED_RULES[] =
    "000101100011010010110100110010111000101100110100101101001100101100001001";

// Every global of the program, with its value at load: zero unless given here. Start-up
// sets the rest, in its own order.
struct ProgramState {
    // The ring and the evolution.
    std::array<uint8_t, RING_SIZE> cells{};
    std::array<uint8_t, RING_SIZE> nextCells{};

    // The rule.
    std::array<char, RULE_SIZE> ruleText{};
    std::array<char, RULE_SIZE> ruleMask{};
    std::array<uint8_t, RULE_SIZE> ruleTable{};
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

// One run of the program: its state of record and the devices it talks to.
struct Session {
    Session(Screen& theScreen, Keyboard& theKeyboard, Clock& theClock, uint32_t seed = 1)
        : screen(theScreen), keyboard(theKeyboard), clock(theClock), random(seed) {}

    ProgramState state;
    Screen& screen;
    Keyboard& keyboard;
    Clock& clock;
    Random random;
    // The menu or editor reading keys now: the key reference that F1 shows.
    HelpTopic helpTopic = HelpTopic::MainLoop;
};

// The defaults that start-up sets before the banner, in their order.
void setDefaults(ProgramState& state);

}  // namespace kesh
