/*
 * Builds the gallery's page as one string of HTML. The run and its cards are gathered into a JSON
 * object, laid in a script element that the browser does not run; the boot script parses it, turns
 * each card's values into a row and hands the rows to the gallery script. Text placed straight in
 * the markup goes through escaped, the JSON through scriptSafe.
 */
#include "research/gallery_page.h"

#include <nlohmann/json.hpp>

#include "research/gallery_assets.h"
#include "research/survey_header.h"

namespace kesh::research {

namespace {

// Goes character by character, so the ampersand of a replacement is never escaped a second time.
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

// JSON inside a script element: "</" would end the element.
std::string scriptSafe(std::string json) {
    // In dumped JSON a < can stand only inside a string, where \/ reads back as a plain slash, so
    // the parsed data is unchanged. The search resumes at the slash of the replacement, past the
    // match.
    for (size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 2)) json.replace(at, 2, "<\\/");
    return json;
}

// Turns the page's data into the gallery: the cards' rows typed as the field reference types
// them, and each picture an image of the folder.
constexpr const char* BOOT_SCRIPT = R"(
const data = JSON.parse(document.getElementById('gallery-data').textContent);
const images = new Map();
const rows = data.cards.map((c) => {
  const row = KeshCards.rowOf(data.fields, data.types, c.values);
  images.set(row.place, c);
  return row;
});
const picture = (row, from, filtered) => {
  const c = images.get(row.place), src = filtered ? c.filtered : from ? c.later : c.image;
  return src ? KeshCards.element('img', { src, loading: 'lazy', width: data.picture.width, height: data.picture.height,
    alt: `${KeshCards.ruleName(row)}, generations from ${from}${filtered ? ', its background filtered out' : ''}` }) : null;
};
KeshGallery.mount(document.getElementById('gallery'), data, picture).show(rows);
)";

constexpr const char* PAGE_STYLE = R"(
body { font: 14px/1.4 sans-serif; margin: 0 1em 2em; background: #f4f4f4; color: #222; }
h1 { font-size: 20px; word-break: break-all; }
)";

}  // namespace

std::string gallerySettings(const GalleryRun& run) {
    const SurveySettings& s = run.survey;
    std::string text = "--columns " + run.columns + " --generations " + std::to_string(s.evolution.generations) +
                       " --window " + std::to_string(s.evolution.window) + " --density " + std::to_string(s.density) +
                       " --seed " + std::to_string(s.seed) + " --width " + std::to_string(run.picture.width) +
                       " --height " + std::to_string(run.picture.height);
    // A ring of RING_SIZE cells is left unsaid.
    if (s.ring != RING_SIZE) text += " --ring " + std::to_string(s.ring);
    return text + "; pictures from generation 0 and " + std::to_string(GALLERY_LATER);
}

std::string galleryPage(const GalleryRun& run, const std::vector<std::string>& fields,
                        const std::vector<GalleryCard>& cards) {
    // The types and cards start as empty arrays, so a gallery without cards still gives the boot
    // script a list to map over, not null.
    nlohmann::json data = {
        {"title", run.title},
        {"settings", run.title + " " + gallerySettings(run)},
        {"site", run.site},
        {"density", run.survey.density},
        {"ring", run.survey.ring},
        {"picture", {{"width", run.picture.width}, {"height", run.picture.height}, {"later", GALLERY_LATER}}},
        {"fields", fields},
        {"types", nlohmann::json::array()},
        {"cards", nlohmann::json::array()},
    };
    for (const FieldType type : rowFieldTypes(fields)) data["types"].push_back(fieldTypeName(type));
    // An empty later or filtered name counts as false in the boot script, which then makes no img
    // for it.
    for (const GalleryCard& card : cards)
        data["cards"].push_back({{"name", card.name},
                                 {"image", card.image},
                                 {"later", card.laterImage},
                                 {"filtered", card.filteredImage},
                                 {"values", card.values}});
    // The div and the data element precede the boot script, which looks both up by id as soon as
    // the parser reaches it. dump throws when a string is not valid UTF-8.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           escaped(run.title) + "</title>\n<style>" + PAGE_STYLE + GALLERY_CARDS_CSS + "</style>\n</head>\n<body>\n<h1>" +
           escaped(run.title) + "</h1>\n<div id=\"gallery\"><noscript>The gallery's cards need JavaScript; the pictures are " +
           "the PNG files of this folder.</noscript></div>\n<script type=\"application/json\" id=\"gallery-data\">" +
           scriptSafe(data.dump()) + "</script>\n<script>" + GALLERY_CARDS_JS + "</script>\n<script>" + GALLERY_JS +
           "</script>\n<script>" + BOOT_SCRIPT + "</script>\n</body>\n</html>\n";
}

}  // namespace kesh::research
