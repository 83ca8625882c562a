/*
 * Checks the file stems given to a gallery's rules and the cells of its pictures: a diagram is one
 * byte per cell, row after row, and its filtered form keeps that size or comes back empty.
 */
#include "research/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/rule_format.h"
#include "research/rule_set.h"

namespace kesh::research {
namespace {

RuleText only(const std::string& set) { return RuleSet::parse(set).ruleAt(0, 7); }

TEST(GalleryStems, NameTheRuleAndTellRepeatsApart) {
    const RuleText e110 = only("elementary:110-110"), life = only("bornlive:6152-6152"), other = only("random:1:300");
    // Repeats are numbered per rule, not by place in the list. The number 6152 is 8 + 2048 + 4096,
    // bits 3, 11 and 12: born on 3 and, with the live counts starting at bit 9, live on 2 and 3.
    const auto stems = galleryStems({e110, other, e110, life, e110});
    EXPECT_EQ(stems, (std::vector<std::string>{"rule-E110", "rule-" + ruleToHex(other), "rule-E110-2", "rule-B3_S23",
                                               "rule-E110-3"}));
}

TEST(GalleryDiagram, ALaterStretchGoesOnFromTheStart) {
    SurveySettings settings;
    const RuleText e110 = only("elementary:110-110");
    const auto whole = galleryDiagram(e110, 3, settings, {64, 30, 0});
    const auto later = galleryDiagram(e110, 3, settings, {64, 10, 20});
    // The 20 generations skipped are 20 * 64 = 1280 cells, which leaves the last 10 of the 30 rows
    // to compare.
    EXPECT_EQ(later, std::vector<uint8_t>(whole.begin() + 20 * 64, whole.end()));
}

TEST(GalleryFiltered, LeavesTheParticlesOfABackgroundAndNothingWithoutOne) {
    SurveySettings settings;
    const GalleryPicture later{256, 100, GALLERY_LATER};
    const RuleText e110 = only("elementary:110-110");
    const auto filtered = galleryFiltered(e110, 0, settings, later);
    const auto diagram = galleryDiagram(e110, 0, settings, later);
    ASSERT_EQ(filtered.size(), diagram.size());
    // Rule 110's ether goes; its gliders stay, a small part of the stretch.
    const auto ones = std::count(filtered.begin(), filtered.end(), 1);
    EXPECT_GT(ones, 0);
    // The stretch is 256 * 100 = 25600 cells, so fewer than 8533 may stay 1.
    EXPECT_LT(ones, static_cast<long>(filtered.size()) / 3);
    EXPECT_TRUE(galleryFiltered(only("elementary:30-30"), 0, settings, later).empty());
}

}  // namespace
}  // namespace kesh::research
