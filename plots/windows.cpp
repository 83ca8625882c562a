#include "plots/windows.h"

namespace kesh {

namespace {

struct Window {
    char key;
    int top, left, bottom, right;
};

// Text rows and columns of each window; the plot boxes lie in a, b and c.
constexpr Window kWindows[] = {
    {'e', 1, 0, 2, 39},   {'m', 3, 0, 11, 39},  {'a', 12, 0, 24, 12},
    {'b', 12, 13, 24, 26}, {'c', 12, 27, 24, 39}, {'x', 1, 0, 24, 39},
};

}  // namespace

void clearWorkbenchWindow(Session& s, int key) {
    for (const Window& w : kWindows)
        if (w.key == key) s.screen.scrollWindow(w.top, w.left, w.bottom, w.right, 0, 0);
}

double readMils(Session& s) { return s.keyboard.readNumber(0) * 0.001; }

}  // namespace kesh
