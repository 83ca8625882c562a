#pragma once
// The page of a gallery (index.html beside its pictures): the run's settings at the top, a card
// for each rule (its pictures, name and hex digits to copy, class as a colour, values, a link
// to the workbench page on its rule and line, the command line of the same picture), filters
// by class and by ranges of any column, a sort by any field either way. One file: the cards'
// script and style are in it, the same the hunt page uses. No screen, no keyboard.
#include <string>
#include <vector>

#include "research/gallery.h"

namespace kesh::research {

struct GalleryRun {
    std::string title;     // what made the gallery: "kesh gallery --rules ..."
    std::string columns;   // as given
    SurveySettings survey;
    GalleryPicture picture;
    std::string site = "../index.html";  // the workbench page the cards link to
};

// The settings the rows and pictures were made with, as kesh gallery's options.
std::string gallerySettings(const GalleryRun& run);

// The page of the cards, in the order given; `fields` names their values.
std::string galleryPage(const GalleryRun& run, const std::vector<std::string>& fields,
                        const std::vector<GalleryCard>& cards);

}  // namespace kesh::research
