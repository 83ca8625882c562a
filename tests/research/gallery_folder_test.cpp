#include <gtest/gtest.h>

#include "research/gallery_page.h"
#include "research/gallery_folder.h"

namespace kesh::research {
namespace {

// The folder knows a gallery's page by its first bytes: the page as the command line and the
// module title it, and nothing else.
TEST(GalleryFolder, KnowsAGallerysPageFromAnyOther) {
    for (const char* title : {"kesh gallery --rules elementary:0-3", "kesh gallery of 4 rules"}) {
        GalleryRun run;
        run.title = title;
        EXPECT_TRUE(isGalleryPage(galleryPage(run, {"class"}, {}).substr(0, 1024))) << title;
    }
    EXPECT_FALSE(isGalleryPage("<!DOCTYPE html>\n<html><head><title>my page</title>"));
    EXPECT_FALSE(isGalleryPage("<title>kesh gallery</title>"));
    EXPECT_FALSE(isGalleryPage(""));
}

}  // namespace
}  // namespace kesh::research
