#pragma once
// Moving the bits of a word apart and together again, for node sets whose nodes pair up.
#include <cstdint>

namespace kesh::debruijn {

// Bits 0, 2, 4 ... of x as bits 0 ... 31.
inline uint64_t evenBits(uint64_t x) {
    x &= 0x5555555555555555u;
    x = (x | x >> 1) & 0x3333333333333333u;
    x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x >> 4) & 0x00FF00FF00FF00FFu;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFu;
    return (x | x >> 16) & 0xFFFFFFFFu;
}

// Bits 0 ... 31 of x as bits 0, 2, 4 ...
inline uint64_t spreadBits(uint64_t x) {
    x &= 0xFFFFFFFFu;
    x = (x | x << 16) & 0x0000FFFF0000FFFFu;
    x = (x | x << 8) & 0x00FF00FF00FF00FFu;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x << 2) & 0x3333333333333333u;
    return (x | x << 1) & 0x5555555555555555u;
}

}  // namespace kesh::debruijn
