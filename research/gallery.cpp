#include "research/gallery.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "evolve/generation.h"
#include "files/rule_format.h"
#include "research/behaviour_columns.h"
#include "research/bit_ring.h"
#include "research/diagram_png.h"

namespace kesh::research {

std::vector<uint8_t> galleryDiagram(const RuleText& rule, uint64_t place, const SurveySettings& settings,
                                    const GalleryPicture& picture) {
    const PackedRule step = packedRuleOf(ruleEntriesOf(rule));
    BitRing ring = placeRing(settings, place), next;
    const int width = std::min(picture.width, ring.length());
    std::vector<uint8_t> cells(static_cast<size_t>(width) * static_cast<size_t>(picture.height));
    for (int g = 0; g < picture.from; ++g) {
        stepRing(step, ring, next);
        std::swap(ring, next);
    }
    for (int g = 0; g < picture.height; ++g) {
        for (int x = 0; x < width; ++x) cells[static_cast<size_t>(g) * width + x] = ring.cell(x) ? 1 : 0;
        stepRing(step, ring, next);
        std::swap(ring, next);
    }
    return cells;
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
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
        std::string stem = "rule-" + name;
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
    const auto name = static_cast<size_t>(std::find(fields.begin(), fields.end(), "rule_name") - fields.begin());
    card.name = card.values[name];
    if (card.name.empty()) card.name.append("#").append(std::to_string(place));
    card.image = stem + ".png";
    card.laterImage = stem + "-later.png";
    const int width = std::min(picture.width, settings.ring);
    GalleryPicture later = picture;
    later.from = GALLERY_LATER;
    writeDiagramPng(folder + "/" + card.image, galleryDiagram(rule, place, settings, picture), width, picture.height);
    writeDiagramPng(folder + "/" + card.laterImage, galleryDiagram(rule, place, settings, later), width, picture.height);
    return card;
}

}  // namespace kesh::research
