#pragma once
// The folder a gallery is written into, kept safe for the whole run: one run in it at a time,
// a page that is not a gallery's left alone unless forced, and the earlier gallery whole until
// the new one is complete (its pictures are made in a folder of their own inside, moved beside
// the page only once every one is there). kesh gallery and the Python module both use it.
#include <string>
#include <vector>

#include "files/file_lock.h"
#include "research/gallery.h"

namespace kesh::research {

class GalleryFolder {
public:
    // Makes the folder when missing and holds it. Throws FormatError naming the folder when
    // it cannot be made, another run holds it, or it holds an index.html that is not a
    // gallery's page and `force` is false.
    GalleryFolder(const std::string& folder, bool force);
    ~GalleryFolder();  // unfinished: the pictures made so far are removed
    GalleryFolder(const GalleryFolder&) = delete;
    GalleryFolder& operator=(const GalleryFolder&) = delete;

    // Where the run writes its pictures.
    const std::string& pictures() const { return pictures_; }
    // The cards' pictures (made in pictures()) moved beside the page, then `page` put in place
    // of index.html. Throws FormatError when a step fails.
    void commit(const std::vector<GalleryCard>& cards, const std::string& page);

private:
    std::string folder_;
    FileLock lock_;
    std::string pictures_;
};

// Whether `start`, the first bytes of a page, is one a gallery wrote.
bool isGalleryPage(const std::string& start);

}  // namespace kesh::research
