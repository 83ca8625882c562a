#include "measure/apriori.h"

namespace kesh {

AprioriCounts aprioriCounts(const std::array<char, RULE_SIZE>& ruleText) {
    AprioriCounts c;
    // Index order is the leftmost cell outermost, the rightmost innermost.
    for (int k = 0; k < RULE_SIZE; ++k) {
        const int out = ruleText[k] == '1' ? 1 : 0;
        ++c.count[out];
        for (int bit = 0; bit < 9; ++bit)
            if (((k >> bit) & 1) == out) ++c.agree[bit];
    }
    return c;
}

}  // namespace kesh
