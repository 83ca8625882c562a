#pragma once
#include <span>
#include <string>

#include "screen/screen.h"

namespace kesh {

// Rows of values over graphics never wrap at column 40, where the row written next would
// overwrite the wrapped values: a row that fits stands as its format lays it out, one that
// does not is laid out so that every value can still be read.

struct NamedValue {
    const char* name;
    double value;
};

// "aa = %6.3f, bb = %6.3f, cc = %6.3f" when it fits; otherwise without blanks and padding
// ("aa=-113.894, bb=123.041, cc=-32.682"), and failing that with four significant digits.
std::string namedValuesRow(std::span<const NamedValue> values);

// Values "k:%5.3f " (k from 0), five a row on `row` and the rows below, when every such row
// fits; otherwise as many whole items a row as fit, from `row` on.
void printIndexedValues(Screen& screen, int row, std::span<const double> values);

}  // namespace kesh
