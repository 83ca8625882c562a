#include "rules/rule_tables.h"

namespace kesh {

void randomDigits(Random& random, char* buffer, int density, int count) {
    for (int k = 0; k < count; ++k) buffer[k] = random.rand() % 1000 < density ? '1' : '0';
}

void fillSpaces(char* buffer, int count) {
    for (int k = 0; k < count; ++k) buffer[k] = ' ';
}

void randomBitDigits(Random& random, char* buffer, int count) {
    int draw = 0;
    for (int j = 0; j < count; ++j) {
        if (j % 8 == 0) draw = random.rand();
        buffer[j] = static_cast<char>('0' + ((draw >> (j % 8)) & 1));
    }
}

void ruleFromNumber(ProgramState& s, int n) {
    unsigned v = static_cast<uint16_t>(n);
    for (int i = 0; i < RULE_SIZE; ++i) {
        s.ruleText[i] = static_cast<char>('0' + v % 2);
        v /= 2;
    }
}

void randomFreeEntries(ProgramState& s, Random& random) {
    // A draw gives its bits lowest first until only zeros are left; the pool is refilled
    // whenever it is empty, also on a fixed entry, which takes no bit.
    unsigned pool = 0;
    for (int i = 0; i < RULE_SIZE; ++i) {
        if (pool == 0) pool = static_cast<unsigned>(random.rand());
        if (s.ruleMask[i] == FREE_MARK) {
            s.ruleText[i] = static_cast<char>('0' + pool % 2);
            pool /= 2;
        }
    }
}

void symmetrizeRule(ProgramState& s) {
    // In place: the lower index of each mirrored pair is visited first and decides both.
    for (int i = 0; i < RULE_SIZE; ++i) s.ruleText[mirrorIndex(i)] = s.ruleText[i];
}

}  // namespace kesh
