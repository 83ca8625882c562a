/*
 * Evolves a rule from its survey ring, keeps a stretch of the generations and turns it into 0/1
 * cells for PNG pictures. stretchOf does the evolving and leftCells crops its rows, either as they
 * are or after findBackground has marked the defects. galleryCard joins these pictures with the
 * rule's survey row. Nothing is kept between calls, so a stretch is evolved again from generation
 * 0 whenever one is asked for.
 */
#include "research/gallery.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "evolve/generation.h"
#include "files/rule_format.h"
#include "research/background.h"
#include "research/behaviour_columns.h"
#include "evolve/packed_step.h"
#include "research/diagram_png.h"

namespace kesh::research {

namespace {

// The whole ring's generations picture.from ... picture.from + picture.height - 1.
Diagram stretchOf(const RuleText& rule, uint64_t place, const SurveySettings& settings, const GalleryPicture& picture) {
    const PackedRule step = packedRuleOf(ruleEntriesOf(rule));
    BitRing ring = placeRing(settings, place), next;
    Diagram rows;
    for (int g = 0; g < picture.from + picture.height; ++g) {
        // Stored before the step, so the first row kept is generation picture.from itself. With
        // from 1600 and height 160, generations 1600 to 1759 are kept.
        if (g >= picture.from) rows.push_back(ring);
        stepRing(step, ring, next);
        // The old ring becomes the buffer that the next step writes into.
        std::swap(ring, next);
    }
    return rows;
}

// The first picture.width cells of each row, row by row.
std::vector<uint8_t> leftCells(const Diagram& rows, const GalleryPicture& picture) {
    // A ring shorter than the picture narrows it: 100 cells against a width of 256 give rows of
    // 100. Without rows there is no front() to ask.
    const int width = rows.empty() ? 0 : std::min(picture.width, rows.front().length());
    std::vector<uint8_t> cells(static_cast<size_t>(width) * rows.size());
    for (size_t g = 0; g < rows.size(); ++g)
        for (int x = 0; x < width; ++x) cells[g * width + x] = rows[g].cell(x) ? 1 : 0;
    return cells;
}

}  // namespace

std::vector<uint8_t> galleryDiagram(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                    const GalleryPicture& picture) {
    return leftCells(stretchOf(rule, place, settings, picture), picture);
}

namespace {

std::vector<uint8_t> filteredCells(const RuleText& rule, const Diagram& rows, const GalleryPicture& picture) {
    Diagram defects;
    // The background is sought on whole rows, before cropping. An empty result means none was
    // found, unlike a picture of zeros, which is background without defects.
    if (!findBackground(rows, ruleReach(ruleEntriesOf(rule)), &defects).found) return {};
    return leftCells(defects, picture);
}

}  // namespace

std::vector<uint8_t> galleryFiltered(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                     const GalleryPicture& picture) {
    return filteredCells(rule, stretchOf(rule, place, settings, picture), picture);
}

std::vector<std::string> galleryColumns(const std::string& columns) {
    std::vector<std::string> names = parseColumnList(columns);
    if (std::find(names.begin(), names.end(), "class") == names.end()) names.insert(names.begin(), "class");
    return names;
}

std::vector<std::string> galleryStems(const std::vector<RuleText>& rules) {
    std::vector<std::string> stems;
    std::map<std::string, int> taken;
    for (const RuleText& rule : rules) {
        std::string name = ruleName(rule);
        if (name.empty()) name = ruleToHex(rule);
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
        std::string stem = "rule-" + name;
        // Counted after the replacement, since B3/S23 and B3_S23 both become rule-B3_S23; the
        // second gets -2.
        if (const int times = ++taken[stem]; times > 1) stem += "-" + std::to_string(times);
        stems.push_back(stem);
    }
    return stems;
}

GalleryCard galleryCard(const RuleText& rule, uint64_t place, uint64_t number, const std::vector<std::string>& columns,
                        const SurveySettings& settings, const GalleryPicture& picture, const std::string& folder,
                        const std::string& stem) {
    GalleryCard card;
    card.values = surveyRow(rule, place, number, columns, settings);
    const std::vector<std::string> fields = rowFields(columns);
    // Relies on rowFields listing rule_name and on surveyRow filling its values in the same order.
    const auto name = static_cast<size_t>(std::find(fields.begin(), fields.end(), "rule_name") - fields.begin());
    card.name = card.values[name];
    if (card.name.empty()) card.name.append("#").append(std::to_string(place));
    card.image = stem + ".png";
    card.laterImage = stem + "-later.png";
    // Must equal the width leftCells crops to, because the cells carry no row length.
    const int width = std::min(picture.width, settings.ring);
    GalleryPicture later = picture;
    later.from = GALLERY_LATER;
    writeDiagramPng(folder + "/" + card.image, galleryDiagram(rule, place, settings, picture), width, picture.height);
    // Evolved once for both the plain and the filtered picture.
    const Diagram laterRows = stretchOf(rule, place, settings, later);
    writeDiagramPng(folder + "/" + card.laterImage, leftCells(laterRows, later), width, picture.height);
    // Without a background filteredImage stays empty, and GalleryFolder::commit moves no file for
    // it.
    if (const auto filtered = filteredCells(rule, laterRows, later); !filtered.empty()) {
        card.filteredImage = stem + "-filtered.png";
        writeDiagramPng(folder + "/" + card.filteredImage, filtered, width, picture.height);
    }
    return card;
}

}  // namespace kesh::research
