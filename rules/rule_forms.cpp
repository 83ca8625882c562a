/*
 * Applies the array conversions to the fields of one ProgramState; loading a short form and
 * expanding it into ruleText are separate calls, and the overloads are told apart by their
 * arguments.
 */
#include "rules/rule_tables.h"

namespace kesh {

// Thin wrappers: the conversions themselves work on arrays (rules/rule_conversions.h).
void loadStoredRule(ProgramState& s, int k) { bornLiveFromStored(k, s.bornLive); }

void ruleFromBornLive(ProgramState& s) { ruleFromBornLive(s.bornLive, s.ruleText); }

void ruleFromTotalistic(ProgramState& s) { ruleFromTotalistic(s.totalRule, s.ruleText); }

void totalisticFromNumber(ProgramState& s, int n) { totalisticFromNumber(n, s.totalRule); }

// The first stored rule's born row, 000101100, gives 8 + 32 + 64 = 104.
int bornLiveNumber(const ProgramState& s, int r) { return digitRowNumber(s.bornLive[r]); }

int totalisticNumber(const ProgramState& s) { return digitRowNumber(s.totalRule); }

int isBornLiveForm(const ProgramState& s) { return isBornLiveForm(s.ruleText); }

int isTotalisticForm(const ProgramState& s) { return isTotalisticForm(s.ruleText); }

}  // namespace kesh
