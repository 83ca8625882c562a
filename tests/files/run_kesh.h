/*
 * Runs the program through the shell and collects what it leaves behind. A Folder gives each test
 * an empty place to work in, and runKesh changes into it, starts the program named by KESH without
 * input, and reads both output streams back from files there. Results on disk must be read while
 * the Folder lives, since its destructor removes them.
 */
#pragma once
// The real program in a process of its own, in a fresh folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kesh::test {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoteForShell(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped within single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Folder {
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

// kesh with these arguments (each quoted), run in `folder`; stderr kept.
inline KeshRun runKesh(const Folder& folder, const std::vector<std::string>& arguments, const std::string& environment = "") {
    const char* kesh = std::getenv("KESH");
    EXPECT_NE(kesh, nullptr) << "KESH names the program under test";
    std::string command = "cd ";
    // The environment is not quoted, so that the shell takes it as assignments before the command.
    command.append(quoteForShell(folder.path.string())).append(" && ").append(environment).append(" ");
    command.append(quoteForShell(kesh ? kesh : "kesh"));
    for (const auto& a : arguments) command.append(" ").append(quoteForShell(a));
    command.append(" 2> ").append(quoteForShell((folder / ".stderr").string())).append(" < /dev/null > ");
    command.append(quoteForShell((folder / ".stdout").string()));
    const int raw = std::system(command.c_str());
    KeshRun run;
    // A shell that did not exit normally gives -1, which no exit status equals.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = readAll(folder / ".stderr");
    run.output = readAll(folder / ".stdout");
    return run;
}

}  // namespace kesh::test
