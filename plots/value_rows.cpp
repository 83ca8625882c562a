/*
 * Fits values into rows of graphics text. Named values become one string, in the first of several
 * ever shorter formats that fits. Indexed values are formatted first and measured, then printed
 * five to a row if every row fits, or packed as tightly as whole items allow.
 */
#include "plots/value_rows.h"

#include <cstdio>
#include <vector>

namespace kesh {

namespace {

constexpr size_t WIDTH = Screen::GRAPHICS_COLUMNS;
constexpr int PER_ROW = 5;

std::string format(const char* pattern, const char* name, double value) {
    char text[64];
    // snprintf cuts the text at 63 characters, so a huge value cannot overrun the buffer.
    std::snprintf(text, sizeof text, pattern, name, value);
    return text;
}

std::string joined(std::span<const NamedValue> values, const char* pattern) {
    std::string row;
    for (size_t k = 0; k < values.size(); ++k) {
        if (k > 0) row += ", ";
        row += format(pattern, values[k].name, values[k].value);
    }
    return row;
}

}  // namespace

std::string namedValuesRow(std::span<const NamedValue> values) {
    // The first pattern writes 4 as "mu =  4.000", 11 characters; the second needs 8.
    for (const char* pattern : {"%s = %6.3f", "%s=%.3f", "%s=%.4g"}) {
        std::string row = joined(values, pattern);
        if (row.size() <= WIDTH) return row;
    }
    // The last resort is returned whatever its length.
    return joined(values, "%s=%.2g");
}

void printIndexedValues(Screen& screen, int row, std::span<const double> values) {
    std::vector<std::string> items;
    for (size_t k = 0; k < values.size(); ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%1d:%5.3f ", static_cast<int>(k), values[k]);
        items.push_back(text);
    }
    bool fits = true;
    // An item such as "3:0.250 " takes 8 characters, five of them 40; a minus sign adds one.
    for (size_t first = 0; first < items.size(); first += PER_ROW) {
        size_t length = 0;
        for (size_t k = first; k < first + PER_ROW && k < items.size(); ++k) length += items[k].size();
        fits = fits && length <= WIDTH;
    }
    if (fits) {
        for (size_t k = 0; k < items.size(); ++k) {
            if (k % PER_ROW == 0) screen.setCursor(0, row + static_cast<int>(k / PER_ROW), 0);
            screen.printf("%s", items[k].c_str());
        }
        return;
    }
    // Whole items a row; a row's last blank may fall off its end.
    size_t used = WIDTH;
    // used starts at the full width, so the first item opens a row.
    for (const std::string& item : items) {
        if (used + item.size() - 1 > WIDTH) {
            screen.setCursor(0, row++, 0);
            used = 0;
        }
        const std::string shown = used + item.size() > WIDTH ? item.substr(0, item.size() - 1) : item;
        screen.printf("%s", shown.c_str());
        // The dropped blank is still counted, which forces the next item onto a new row.
        used += item.size();
    }
}

}  // namespace kesh
