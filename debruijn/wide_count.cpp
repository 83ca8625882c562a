/*
 * Adds counters limb by limb, lowest first, and prints them in decimal by repeated division. The
 * limb count never grows here, so a carry out of the top limb is dropped.
 */
#include "debruijn/wide_count.h"

#include <algorithm>

namespace kesh::debruijn {

void WideCount::add(const WideCount& other, size_t active) {
    uint64_t carry = 0;
    size_t k = 0;
    for (; k < active; ++k) {
        const uint64_t a = limbs_[k], b = other.limbs_[k];
        const uint64_t sum = a + b + carry;
        // With a carry in and b all ones, the sum wraps round to exactly a, so equality then also
        // means overflow.
        carry = (sum < a || (carry && sum == a)) ? 1 : 0;
        limbs_[k] = sum;
    }
    for (; carry && k < limbs_.size(); ++k) carry = ++limbs_[k] == 0;
}

bool WideCount::isZero() const {
    return std::all_of(limbs_.begin(), limbs_.end(), [](uint64_t w) { return w == 0; });
}

std::string WideCount::decimal() const {
    // Divide by 10^9 again and again, 32 bits at a time, so no wider type is needed.
    std::vector<uint32_t> halves;
    for (uint64_t w : limbs_) {
        halves.push_back(static_cast<uint32_t>(w));
        halves.push_back(static_cast<uint32_t>(w >> 32));
    }
    std::string digits;
    constexpr uint32_t BILLION = 1000000000;
    while (std::any_of(halves.begin(), halves.end(), [](uint32_t h) { return h != 0; })) {
        uint64_t rest = 0;
        for (size_t k = halves.size(); k-- > 0;) {
            const uint64_t part = rest << 32 | halves[k];
            halves[k] = static_cast<uint32_t>(part / BILLION);
            rest = part % BILLION;
        }
        // Each pass gives nine digits, lowest first, inner zeros included: 1000000005 yields 5 and
        // eight zeros, then 1 and eight zeros, which are trimmed before reversing.
        for (int d = 0; d < 9; ++d, rest /= 10) digits.push_back(static_cast<char>('0' + rest % 10));
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace kesh::debruijn
