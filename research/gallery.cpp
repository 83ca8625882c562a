#include "research/gallery.h"

#include <algorithm>
#include <cctype>

#include "evolve/generation.h"
#include "research/behaviour_columns.h"
#include "research/bit_ring.h"
#include "research/diagram_png.h"

namespace kesh::research {

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Sorting by a field: numbers as numbers (empty last), other texts as texts; a second click
// on the same field reverses the order.
constexpr const char* PAGE_SCRIPT = R"(
const grid = document.getElementById('cards');
let sortedBy = null, up = true;
function sortBy(field) {
  up = sortedBy === field ? !up : true;
  sortedBy = field;
  const key = c => c.dataset[field];
  const cards = Array.from(grid.children);
  cards.sort((a, b) => {
    const x = key(a), y = key(b);
    if (x === '' || y === '') return (x === '') - (y === '');
    const nx = Number(x), ny = Number(y);
    const order = !isNaN(nx) && !isNaN(ny) ? nx - ny : x.localeCompare(y);
    return up ? order : -order;
  });
  cards.forEach(c => grid.appendChild(c));
  document.querySelectorAll('button').forEach(b => b.className = b.dataset.field === field ? 'on' : '');
}
)";

constexpr const char* PAGE_STYLE = R"(
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; }
#cards { display: flex; flex-wrap: wrap; gap: 8px; }
figure { margin: 0; padding: 4px; background: white; border: 1px solid #ccc; font-size: 11px; }
figure img { display: block; image-rendering: pixelated; }
figcaption b { font-size: 13px; }
button { margin: 2px; } button.on { font-weight: bold; }
)";

// Field names as data- attributes: letters and digits only, so that the page's keys are safe.
std::string dataKey(const std::string& field) {
    std::string key;
    for (char c : field) key += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : 'x';
    return "f" + key;
}

}  // namespace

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

GalleryCard galleryCard(const RuleText& rule, uint64_t place, uint64_t number, const std::vector<std::string>& columns,
                        const SurveySettings& settings, const GalleryPicture& picture, const std::string& folder) {
    GalleryCard card;
    card.values = surveyRow(rule, place, number, columns, settings);
    const std::vector<std::string> fields = rowFields(columns);
    const auto name = static_cast<size_t>(std::find(fields.begin(), fields.end(), "rule_name") - fields.begin());
    card.name = card.values[name];
    if (card.name.empty()) card.name.append("#").append(std::to_string(place));
    card.image = "rule-" + std::to_string(place) + ".png";
    const std::vector<uint8_t> cells = galleryDiagram(rule, place, settings, picture);
    const int width = std::min(picture.width, settings.ring);
    writeDiagramPng(folder + "/" + card.image, cells, width, picture.height);
    return card;
}

std::string galleryPage(const std::string& title, const std::vector<std::string>& fields,
                        const std::vector<GalleryCard>& cards) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
                       "</title>\n<style>" + PAGE_STYLE + "</style>\n</head>\n<body>\n<h1>" + escaped(title) +
                       "</h1>\n<p>" + std::to_string(cards.size()) +
                       " rules. Sort by:\n<button data-field=\"fname\" onclick=\"sortBy('fname')\">name</button>\n";
    for (const std::string& f : fields)
        page += "<button data-field=\"" + dataKey(f) + "\" onclick=\"sortBy('" + dataKey(f) + "')\">" + escaped(f) +
                "</button>\n";
    page += "</p>\n<div id=\"cards\">\n";
    for (const GalleryCard& card : cards) {
        page += "<figure data-fname=\"" + escaped(card.name) + "\"";
        for (size_t k = 0; k < fields.size() && k < card.values.size(); ++k)
            page += " data-" + dataKey(fields[k]) + "=\"" + escaped(card.values[k]) + "\"";
        page += ">\n<img src=\"" + escaped(card.image) + "\" alt=\"" + escaped(card.name) + "\" loading=\"lazy\">\n";
        page += "<figcaption><b>" + escaped(card.name) + "</b>";
        for (size_t k = 0; k < fields.size() && k < card.values.size(); ++k) {
            // The name stands above; 128 hex digits would crowd the caption (they sort all the same).
            if (fields[k] == "rule" || fields[k] == "rule_name" || fields[k] == "canonical_rule") continue;
            page += "<br>" + escaped(fields[k]) + " " + escaped(card.values[k]);
        }
        page += "</figcaption>\n</figure>\n";
    }
    page += "</div>\n<script>" + std::string(PAGE_SCRIPT) + "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace kesh::research
