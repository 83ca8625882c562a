/*
 * Runs a shell command line in a folder of the running test, waits for it, and returns its exit
 * status with both output streams; PNG files are decoded to RGB bytes for comparison. A Scratch
 * must outlive the reading of its files, because its destructor deletes the folder. Failures come
 * back as values: status -1, or a Picture of zero size when the PNG header cannot be read.
 */
#pragma once
// Runs the kesh binary (its path in $KESH) with arguments, in a scratch folder of the test.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kesh::test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Scratch {
    // Needs a running test, since current_test_info() is null outside one. A second Scratch in the
    // same test gets the same path and empties it.
    Scratch()
        : path(fs::temp_directory_path() / ("kesh-cli-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string keshPath() {
    const char* kesh = std::getenv("KESH");
    return kesh ? kesh : "./kesh";
}

// `arguments` go to the shell as written: quote what needs it.
inline Result runKesh(const Scratch& scratch, const std::string& arguments) {
    const std::string out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const std::string command = "cd " + scratch.path.string() + " && " + keshPath() + " " + arguments + " >" + out +
                                " 2>" + err;
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows are packed: row 2, column 5 of a picture 320 wide starts at byte (2 * 320 + 5) * 3 =
    // 1935.
    const uint8_t* at(int row, int column) const { return &rgb[(static_cast<size_t>(row) * width + column) * 3]; }
};

inline Picture readPng(const std::string& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    // Set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr);
    return p;
}

}  // namespace kesh::test
