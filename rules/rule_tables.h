#pragma once
// The rule in its forms: the complete rule `ruleText` (entry i is the next state for
// neighbourhood index i, with cell x-4 as bit 8, the centre as bit 4 and x+4 as bit 0), its
// mask, the born/live form and the totalistic form. Pure: no screen, no keyboard.
//
// Every walk over the 512 entries goes in ascending index order, which fixes the order in
// which random numbers are drawn and the result of the in-place mirror.
#include "rules/rule_conversions.h"
#include "state/program_state.h"
#include "state/random.h"

namespace kesh {

// Stored rule k + 1 (k = 0 ... 3) into `bornLive`; `ruleText` is left alone.
void loadStoredRule(ProgramState& state, int k);
// `ruleText` from `bornLive`: the row of the centre cell, the column of the other eight's 1s.
void ruleFromBornLive(ProgramState& state);
// `ruleText` from `totalRule`: the entry of the number of 1s among all nine cells.
void ruleFromTotalistic(ProgramState& state);
// `totalRule` from the ten low bits of n, taken as an unsigned 16-bit number.
void totalisticFromNumber(ProgramState& state, int n);

// Born number (r = 0) or live number (r = 1): row r of `bornLive`, column k as bit k.
int bornLiveNumber(const ProgramState& state, int r);
// `totalRule` read the same way: entry k as bit k.
int totalisticNumber(const ProgramState& state);
// 1 when `ruleText` has born/live (outer totalistic) form, else 0.
int isBornLiveForm(const ProgramState& state);
// 1 when `ruleText` has totalistic form, else 0.
int isTotalisticForm(const ProgramState& state);

// count characters '0'/'1', one draw each: '1' when the draw mod 1000 is below density.
void randomDigits(Random& random, char* buffer, int density, int count);
void fillSpaces(char* buffer, int count);
// count characters '0'/'1' eight to a draw: digit j is bit j mod 8 of the draw made at digit
// 8 (j div 8), lowest bit first. The short-form editors' random rows.
void randomBitDigits(Random& random, char* buffer, int count);

// `ruleText` from the bits of n taken as unsigned 16-bit: entry i gets bit i, entries 16...511 '0'.
void ruleFromNumber(ProgramState& state, int n);
// Random bits into the entries whose mask is FREE_MARK (see the .cpp for the bit pool).
void randomFreeEntries(ProgramState& state, Random& random);
// Left-right mirror in place: entry of the reversed index = entry of the index, ascending.
void symmetrizeRule(ProgramState& state);

}  // namespace kesh
