#include "research/shortest_double.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef __EMSCRIPTEN__
#include <charconv>
#endif

namespace kesh::research {

std::string shortestDoubleByPrintf(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    // The fewest digits whose correctly rounded text reads back as v: d.ddd e±x.
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(v));
        if (std::strtod(text, nullptr) == std::fabs(v)) break;
    }
    const std::string scientific(text);
    const size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string figures;
    for (const char c : mantissa)
        if (c != '.') figures += c;
    // The scientific form as to_chars writes it: at least two exponent digits.
    char power[8];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string inScientific = mantissa + power;
    std::string inFixed;
    const int count = static_cast<int>(figures.size());
    if (exponent < 0) {
        inFixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + figures;
    } else if (count <= exponent + 1) {
        // A whole number is written with every digit of its value, as the fixed form does.
        char whole[330];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
        inFixed = whole;
    } else {
        inFixed = figures.substr(0, static_cast<size_t>(exponent + 1)) + "." + figures.substr(static_cast<size_t>(exponent + 1));
    }
    return sign + (inFixed.size() <= inScientific.size() ? inFixed : inScientific);
}

std::string shortestDouble(double v) {
#ifdef __EMSCRIPTEN__
    return shortestDoubleByPrintf(v);
#else
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
#endif
}

}  // namespace kesh::research
