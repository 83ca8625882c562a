#pragma once
#include <array>

// The neighbourhoods of the multi-dimensional geometries. A lattice is stored as rows along
// its x axis (the contiguous one); a geometry names, for each bit of the index from bit 8
// down to bit 0, the shift along x and the row it reads.
namespace kesh::lattice {

// 128 x 128, row = y; the eight Moore neighbours and the centre.
struct Moore2d {
    static constexpr int WIDTH = 128;
    static constexpr int DX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    static std::array<int, 9> rows(int r) {
        const int up = (r + 1) & 127, down = (r - 1) & 127;
        return {up, up, up, r, r, r, down, down, down};
    }
};

// 128 x 128, row = y; the cross of radius 2, centre last.
struct Cross2d {
    static constexpr int WIDTH = 128;
    static constexpr int DX[9] = {0, 0, 0, 0, -2, 2, -1, 1, 0};
    static std::array<int, 9> rows(int r) {
        return {(r - 2) & 127, (r + 2) & 127, (r - 1) & 127, (r + 1) & 127, r, r, r, r, r};
    }
};

// 32 x 32 x 16, row = y + 32 z; the eight diagonal neighbours (x+1 first), centre last.
struct Diagonal3d {
    static constexpr int WIDTH = 32;
    static constexpr int DX[9] = {1, 1, 1, 1, -1, -1, -1, -1, 0};
    static std::array<int, 9> rows(int r) {
        const int y = r & 31, z = r >> 5;
        const int yUp = (y + 1) & 31, yDown = (y - 1) & 31;
        const int zUp = ((z + 1) & 15) << 5, zDown = ((z - 1) & 15) << 5;
        return {yUp + zUp, yUp + zDown, yDown + zUp, yDown + zDown, yUp + zUp, yUp + zDown, yDown + zUp, yDown + zDown, r};
    }
};

// 16 x 8 x 16 x 8 (a, b, c, d), row = b + 8 c + 128 d; a-1, a+1, b-1, ... d+1, centre last.
struct Axes4d {
    static constexpr int WIDTH = 16;
    static constexpr int DX[9] = {-1, 1, 0, 0, 0, 0, 0, 0, 0};
    static std::array<int, 9> rows(int r) {
        // A step along one axis, wrapped within that axis's bits of the row number.
        const auto along = [r](int mask, int delta) { return (r & ~mask) | ((r + delta) & mask); };
        return {r,
                r,
                along(7, -1),
                along(7, 1),
                along(15 << 3, -(1 << 3)),
                along(15 << 3, 1 << 3),
                along(7 << 7, -(1 << 7)),
                along(7 << 7, 1 << 7),
                r};
    }
};

}  // namespace kesh::lattice
