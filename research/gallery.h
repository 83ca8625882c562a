#pragma once
// A gallery of rules: two space-time pictures of each (PNG: the start, and a later stretch
// where transients have died out) and a page that shows them as cards with each rule's name,
// class and chosen column values, to filter and sort (gallery_page.h). kesh gallery and the
// Python module make the same files. No screen, no keyboard.
#include <cstdint>
#include <string>
#include <vector>

#include "research/survey_row.h"

namespace kesh::research {

struct GalleryPicture {
    int width = 256;   // the first cells of the ring
    int height = 160;  // generations from ... from + height - 1
    int from = 0;
};

// The first generation of a card's later stretch.
constexpr int GALLERY_LATER = 1600;

// The picture's cells, row by row (0 or 1): the rule's line of the survey at `place` on the
// settings' ring, evolved, from generation `picture.from` on.
std::vector<uint8_t> galleryDiagram(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                    const GalleryPicture& picture);

// The same stretch with the background filtered out: 1 where a cell is off the diagram's
// regular background (background.h), 0 on it; empty when the stretch has no background.
std::vector<uint8_t> galleryFiltered(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                     const GalleryPicture& picture);

// The columns a gallery shows: `columns`, with class first when they do not name it.
std::vector<std::string> galleryColumns(const std::string& columns);

// The stems of the rules' picture files: "rule-" and the rule's name (E110, T-992, B3_S23:
// characters other than letters, digits, '-' and '_' as '_') or else its hex digits; a stem
// already taken by an earlier rule gets "-2", "-3" ...
std::vector<std::string> galleryStems(const std::vector<RuleText>& rules);

// One rule of a gallery: its name (the row's rule_name, E110, T-992, B3/S23, else #place),
// its pictures' file names, and the values of its survey row.
struct GalleryCard {
    std::string name;
    std::string image;       // generations 0 on
    std::string laterImage;  // generations GALLERY_LATER on
    std::string filteredImage;  // the later stretch without its background; "" when it has none
    std::vector<std::string> values;
};

// The card of the rule at `place`, its pictures written into `folder` (STEM.png,
// STEM-later.png and, where the later stretch has a background, STEM-filtered.png, each
// through a temporary file). Throws std::runtime_error when a picture
// cannot be written.
GalleryCard galleryCard(const RuleText& rule, uint64_t place, uint64_t number, const std::vector<std::string>& columns,
                        const SurveySettings& settings, const GalleryPicture& picture, const std::string& folder,
                        const std::string& stem);

}  // namespace kesh::research
