#include "frontends/terminal/picture_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kesh {

namespace {

constexpr int REACH = 4;  // a pixel's neighbourhood: the 9x9 pixels around it
constexpr int SIDE = 2 * REACH + 1;
constexpr int THIN_LIMIT = 3 * SIDE;   // lit pixels of about three lines across it, at most
constexpr int LINE_PIECE = REACH + 1;  // a piece of a line this long at least
constexpr int SPECKLE_LIMIT = 2;       // lit pixels of shorter pieces, apart from its own
constexpr double LINE_SPREAD = 1.0;    // pixels squared: the variance across a plotted curve

// How many pixels of a rectangle have a property, at once: sums over the corners.
class AreaCount {
public:
    template <typename Has>
    AreaCount(int width, int height, Has has) : stride_(width + 1), sums_(static_cast<size_t>(stride_) * (height + 1)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) sum(y + 1, x + 1) = sum(y, x + 1) + sum(y + 1, x) - sum(y, x) + (has(y, x) ? 1 : 0);
    }
    // Pixels [x0, x1) x [y0, y1).
    int count(int y0, int y1, int x0, int x1) const { return sum(y1, x1) - sum(y0, x1) - sum(y1, x0) + sum(y0, x0); }

private:
    int& sum(int y, int x) { return sums_[static_cast<size_t>(y) * stride_ + x]; }
    int sum(int y, int x) const { return sums_[static_cast<size_t>(y) * stride_ + x]; }

    int stride_;
    std::vector<int> sums_;
};

// Tells the pixels of thin lines and lone points from those of textures.
class ThinFinder {
public:
    explicit ThinFinder(const Pixels& picture)
        : picture_(picture),
          lit_(picture.width, picture.height, [&](int y, int x) { return picture.at(y, x) != 0; }),
          alone_(picture.width, picture.height, [&](int y, int x) { return alone(y, x); }) {}

    // Whether lit pixel (y, x) lies on a thin line or is a lone point.
    bool thin(int y, int x) const {
        const int y0 = std::max(0, y - REACH), y1 = std::min(picture_.height, y + REACH + 1);
        const int x0 = std::max(0, x - REACH), x1 = std::min(picture_.width, x + REACH + 1);
        if (lit_.count(y0, y1, x0, x1) > THIN_LIMIT) return false;
        // Lone pixels are speckle for certain: too many of them, and only a line can help.
        const bool fewAlone = alone_.count(y0, y1, x0, x1) - (alone(y, x) ? 1 : 0) <= SPECKLE_LIMIT;
        return (fewAlone && speckle(y, x, y0, y1, x0, x1) <= SPECKLE_LIMIT) || alongOneLine(y0, y1, x0, x1);
    }

private:
    bool lit(int y, int x) const { return picture_.at(y, x) != 0; }

    // A lit pixel with no lit pixel among its eight neighbours.
    bool alone(int y, int x) const {
        return lit(y, x) && lit_.count(std::max(0, y - 1), std::min(picture_.height, y + 2), std::max(0, x - 1),
                                       std::min(picture_.width, x + 2)) == 1;
    }

    // The lit pixels of [x0, x1) x [y0, y1) on short pieces (8-connected, within it) other
    // than the one of (y, x).
    int speckle(int y, int x, int y0, int y1, int x0, int x1) const {
        std::array<bool, SIDE * SIDE> seen{};
        std::array<int, SIDE * SIDE> stack;
        const int h = y1 - y0, w = x1 - x0;
        int speckle = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                if (seen[r * SIDE + c] || !lit(y0 + r, x0 + c)) continue;
                int size = 0, top = 0;
                bool own = false;
                seen[r * SIDE + c] = true;
                stack[top++] = r * SIDE + c;
                while (top > 0) {
                    const int at = stack[--top], pr = at / SIDE, pc = at % SIDE;
                    ++size;
                    own = own || (y0 + pr == y && x0 + pc == x);
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc) {
                            const int nr = pr + dr, nc = pc + dc;
                            if (nr < 0 || nr >= h || nc < 0 || nc >= w || seen[nr * SIDE + nc] || !lit(y0 + nr, x0 + nc))
                                continue;
                            seen[nr * SIDE + nc] = true;
                            stack[top++] = nr * SIDE + nc;
                        }
                }
                if (!own && size < LINE_PIECE) speckle += size;
            }
        return speckle;
    }

    // Whether the lit pixels of [x0, x1) x [y0, y1) keep close to one straight line, as a
    // curve plotted point by point does: their spread across its direction is small.
    bool alongOneLine(int y0, int y1, int x0, int x1) const {
        double n = 0, sy = 0, sx = 0, syy = 0, sxx = 0, sxy = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (lit(y, x)) n += 1, sy += y, sx += x, syy += y * y, sxx += x * x, sxy += x * y;
        const double vyy = syy / n - (sy / n) * (sy / n), vxx = sxx / n - (sx / n) * (sx / n);
        const double vxy = sxy / n - (sx / n) * (sy / n);
        const double across = (vxx + vyy) / 2 - std::sqrt((vxx - vyy) * (vxx - vyy) / 4 + vxy * vxy);
        return across <= LINE_SPREAD;
    }

    const Pixels& picture_;
    AreaCount lit_;
    AreaCount alone_;  // lit pixels with no lit neighbour
};

// A dot's box of pixels: [x0, x1) x [y0, y1), one pixel at least.
struct Box {
    int x0, x1, y0, y1;
    int size() const { return (x1 - x0) * (y1 - y0); }
};

Box boxOf(const Pixels& picture, int width, int height, int row, int column) {
    const int x0 = column * picture.width / width, y0 = row * picture.height / height;
    return {x0, std::max((column + 1) * picture.width / width, x0 + 1), y0,
            std::max((row + 1) * picture.height / height, y0 + 1)};
}

// The colour most of the box's lit pixels have (0 when none is), and how many are lit.
struct BoxColour {
    uint8_t colour = 0;
    int lit = 0;
};

BoxColour colourOf(const Pixels& picture, const Box& box) {
    std::array<int, 4> count{};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) ++count[picture.at(y, x) & 3];
    BoxColour result;
    for (int c = 1; c < 4; ++c) {
        result.lit += count[c];
        if (count[c] > 0 && (result.colour == 0 || count[c] > count[result.colour])) result.colour = static_cast<uint8_t>(c);
    }
    return result;
}

bool holdsThin(const Pixels& picture, const ThinFinder& finder, const Box& box) {
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (picture.at(y, x) != 0 && finder.thin(y, x)) return true;
    return false;
}

}  // namespace

Pixels reducePicture(const Pixels& picture, int width, int height) {
    Pixels dots(width, height);
    const ThinFinder finder(picture);
    // Floyd-Steinberg: what a dot's decision leaves over goes on to the dots right and below.
    std::vector<float> error(static_cast<size_t>(width) + 2), below(static_cast<size_t>(width) + 2);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Box box = boxOf(picture, width, height, row, column);
            const BoxColour colour = colourOf(picture, box);
            // Empty and full boxes are shown as they are, and pass nothing on.
            if (colour.lit == 0) continue;
            if (colour.lit == box.size()) {
                dots.at(row, column) = colour.colour;
                continue;
            }
            const float wanted = static_cast<float>(colour.lit) / static_cast<float>(box.size()) + error[column + 1];
            const bool lit = wanted >= 0.5f || holdsThin(picture, finder, box);
            if (lit) dots.at(row, column) = colour.colour;
            const float left = std::clamp(wanted - (lit ? 1.0f : 0.0f), -1.0f, 1.0f);
            error[column + 2] += left * 7 / 16;
            below[column] += left * 3 / 16;
            below[column + 1] += left * 5 / 16;
            below[column + 2] += left * 1 / 16;
        }
        error.swap(below);
        std::fill(below.begin(), below.end(), 0.0f);
    }
    return dots;
}

}  // namespace kesh
