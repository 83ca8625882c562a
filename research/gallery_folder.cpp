#include "research/gallery_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "files/format_error.h"

namespace kesh::research {

namespace {

namespace fs = std::filesystem;

constexpr char PAGE[] = "index.html";
// The pictures of a run under way: .kesh-gallery.PID.XXXXXX, as mkdtemp fills it.
constexpr char STAGING_STEM[] = ".kesh-gallery.";

// The first bytes of the page at `path`, or "" when there is none; a page that is no regular
// file (a link, a pipe) is read as nothing at all.
std::string pageStart(const std::string& path, bool& present) {
    struct stat status {};
    present = ::lstat(path.c_str(), &status) == 0;
    if (!present || !S_ISREG(status.st_mode)) return "";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    char start[1024];
    const ssize_t n = ::read(fd, start, sizeof start);
    ::close(fd);
    return n > 0 ? std::string(start, static_cast<std::size_t>(n)) : "";
}

// Pictures left by runs that were killed: folders of our own pattern whose process is gone.
void removeStaleStaging(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const long pid = temporaryOwner(it->path().filename().string(), STAGING_STEM);
        if (!it->is_directory(error) || it->is_symlink(error)) continue;
        if (processEnded(pid)) fs::remove_all(it->path(), error);
    }
}

std::string madeFolder(const std::string& folder) {
    if (folder.empty()) throw FormatError("\"\"", 0, "cannot make the folder: no name given");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FormatError(folder, 0, "cannot make the folder: " + error.message());
    return folder;
}

}  // namespace

bool isGalleryPage(const std::string& start) {
    return start.rfind("<!DOCTYPE html>", 0) == 0 && start.find("<title>kesh gallery") != std::string::npos;
}

GalleryFolder::GalleryFolder(const std::string& folder, bool force)
    : folder_(madeFolder(folder)), lock_((fs::path(folder_) / PAGE).string()) {
    bool present = false;
    const std::string start = pageStart((fs::path(folder_) / PAGE).string(), present);
    if (present && !force && !isGalleryPage(start))
        throw FormatError(folder_, 0, "holds an index.html that no gallery wrote; --force writes over it");
    removeStaleStaging(folder_);
    std::string staging = (fs::path(folder_) / (STAGING_STEM + std::to_string(::getpid()) + ".XXXXXX")).string();
    if (!::mkdtemp(staging.data())) throw FormatError(folder_, 0, std::string("cannot write: ") + std::strerror(errno));
    pictures_ = staging;
}

GalleryFolder::~GalleryFolder() {
    if (pictures_.empty()) return;
    std::error_code error;
    fs::remove_all(pictures_, error);
}

void GalleryFolder::commit(const std::vector<GalleryCard>& cards, const std::string& page) {
    // The page is ready before the first picture moves, so the earlier page meets the new
    // pictures only for as long as the renames take.
    AtomicFile index((fs::path(folder_) / PAGE).string());
    index.write(page);
    std::vector<std::string> images;
    for (const GalleryCard& card : cards)
        for (const std::string* image : {&card.image, &card.laterImage, &card.filteredImage})
            if (!image->empty()) images.push_back(*image);
    for (const std::string& image : images) {
        const std::string from = (fs::path(pictures_) / image).string(), to = (fs::path(folder_) / image).string();
        if (std::rename(from.c_str(), to.c_str()) != 0)
            throw FormatError(to, 0, std::string("cannot write: ") + std::strerror(errno));
    }
    index.commit();
    std::error_code error;
    fs::remove_all(pictures_, error);
    pictures_.clear();
}

}  // namespace kesh::research
