// The readers every front-end shares for what users type: a density in either form, and the
// closest known name for a slip.
#include <gtest/gtest.h>

#include "files/closest_name.h"
#include "files/density.h"

namespace kesh {
namespace {

TEST(Density, FractionsAndThousandthsGiveTheSameThousandths) {
    const struct {
        const char* text;
        std::optional<int> mils;
    } cases[] = {
        {"0.5", 500}, {".25", 250}, {"0.001", 1}, {"1.0", 1000}, {"1.", 1000}, {"1.000", 1000}, {"0.5000", 500}, {"0.", 0},
        {"500", 500}, {"0", 0}, {"1", 1}, {"1000", 1000},
        // Finer than a thousandth, out of range or not a number at all: refused, never rounded.
        {"0.0005", std::nullopt}, {"0.1234", std::nullopt}, {"1.5", std::nullopt}, {"1.001", std::nullopt},
        {"2.0", std::nullopt}, {"1001", std::nullopt}, {"-0.5", std::nullopt}, {"+0.5", std::nullopt}, {".", std::nullopt},
        {"", std::nullopt}, {"0.5e0", std::nullopt}, {" 0.5", std::nullopt}, {"0..5", std::nullopt}, {"00.5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDensity(c.text), c.mils) << c.text;
}

TEST(ClosestName, OneSlipFindsTheNameAnotherWordDoesNot) {
    const std::vector<std::string> columns = {"density", "lambda", "meanfield", "lst5", "onto", "class"};
    const struct {
        const char* given;
        const char* closest;
    } cases[] = {
        {"densty", "density"},   {"denstiy", "density"}, {"Density", "density"}, {"lamdba", "lambda"},
        {"meanfeild", "meanfield"}, {"lst6", "lst5"},   {"clas", "class"},
        {"onto", "onto"},        {"x", ""},              {"entropy", ""},         {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(closestName(c.given, columns), c.closest) << c.given;
    EXPECT_EQ(didYouMean("--widow", {"--window", "--terminal"}), "; did you mean '--window'?");
    EXPECT_EQ(didYouMean("--frobnicate", {"--window", "--terminal"}), "");
}

}  // namespace
}  // namespace kesh
