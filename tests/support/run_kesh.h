#pragma once
// The real program (its path in $KESH) in a process of its own, in a fresh folder of the test,
// and what it leaves: its output, its files, its pictures.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kesh::test {

inline std::string keshPath() {
    const char* kesh = std::getenv("KESH");
    return kesh ? kesh : "./kesh";
}

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoteForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A folder of its own under the temporary folder, made empty, removed at the end: named
// `name`, or after the test that makes it.
struct Folder {
    Folder() : Folder("kesh-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::filesystem::path path;
};

struct KeshRun {
    int status = -1;
    std::string errors;
    std::string output;
};

// kesh run in `folder` with `commandLine` as the shell reads it (quote what needs it), after
// the shell's variable settings `environment`; no standard input.
inline KeshRun runKeshLine(const Folder& folder, const std::string& commandLine, const std::string& environment = "") {
    EXPECT_NE(std::getenv("KESH"), nullptr) << "KESH names the program under test";
    std::string command = "cd ";
    command.append(quoteForShell(folder.path.string())).append(" && ").append(environment).append(" ");
    command.append(quoteForShell(keshPath())).append(" ").append(commandLine);
    command.append(" 2> ").append(quoteForShell((folder / ".stderr").string())).append(" < /dev/null > ");
    command.append(quoteForShell((folder / ".stdout").string()));
    const int raw = std::system(command.c_str());
    KeshRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = readAll(folder / ".stderr");
    run.output = readAll(folder / ".stdout");
    return run;
}

// kesh with these arguments, each as it is.
inline KeshRun runKesh(const Folder& folder, const std::vector<std::string>& arguments, const std::string& environment = "") {
    std::string commandLine;
    for (const auto& a : arguments) commandLine.append(commandLine.empty() ? "" : " ").append(quoteForShell(a));
    return runKeshLine(folder, commandLine, environment);
}

// kesh refusing `commandLine` as bad usage: exit status 2 and one line of errors that says `says`.
inline KeshRun expectRefused(const Folder& folder, const std::string& commandLine, const std::string& says) {
    const KeshRun r = runKeshLine(folder, commandLine);
    EXPECT_EQ(r.status, 2) << commandLine;
    EXPECT_NE(r.errors.find(says), std::string::npos) << commandLine << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << commandLine << ": " << r.errors;
    return r;
}

// A PNG as 8-bit RGB, row after row; empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* at(int row, int column) const { return &pixels[(static_cast<size_t>(row) * width + column) * 3]; }
};

inline Picture readPng(const std::filesystem::path& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr);
    return p;
}

}  // namespace kesh::test
