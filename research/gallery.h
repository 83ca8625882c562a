#pragma once
// A gallery of rules: a small space-time picture of each (PNG) and a page that shows them
// side by side with each rule's name, class and chosen column values, sortable by any of
// them (index.html, no outside scripts or styles). kesh gallery and the Python module make
// the same files. No screen, no keyboard.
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

// The picture's cells, row by row (0 or 1): the rule's line of the survey at `place` on the
// settings' ring, evolved, from generation `picture.from` on.
std::vector<uint8_t> galleryDiagram(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                    const GalleryPicture& picture);

// The columns a gallery shows: `columns`, with class first when they do not name it.
std::vector<std::string> galleryColumns(const std::string& columns);

// One rule of a gallery: its name (the row's rule_name, E110, T-992, B3/S23, else #place),
// its picture's file name, and the values of its survey row.
struct GalleryCard {
    std::string name;
    std::string image;
    std::vector<std::string> values;
};

// The card of the rule at `place`, its picture written into `folder` (rule-PLACE.png, through
// a temporary file). Throws std::runtime_error when the picture cannot be written.
GalleryCard galleryCard(const RuleText& rule, uint64_t place, uint64_t number, const std::vector<std::string>& columns,
                        const SurveySettings& settings, const GalleryPicture& picture, const std::string& folder);

// The page of the cards, in the order given, under `title`; `fields` names their values.
std::string galleryPage(const std::string& title, const std::vector<std::string>& fields,
                        const std::vector<GalleryCard>& cards);

}  // namespace kesh::research
