#include "app/run_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/screen_picture.h"
#include "files/record_format.h"
#include "files/text_file.h"
#include "rules/rule_conversions.h"
#include "screen/keyboard.h"

namespace kesh {

namespace {

constexpr int MESSAGE_ROW = Screen::ROWS - 1;
constexpr std::size_t MAX_NAME = 255;

std::string timeText(Clock& clock, const char* format) {
    std::tm t = clock.localTime();
    char text[40];
    if (std::strftime(text, sizeof text, format, &t) == 0) return "time";
    return text;
}

const char* loopName(Place place) { return place == Place::DeBruijn ? "debruijn" : "workbench"; }

// The bottom rows, cleared for a prompt or a message of `rows` rows.
void clearBottom(Screen& screen, int rows) {
    screen.scrollWindow(Screen::ROWS - rows, 0, Screen::ROWS - 1, screen.columns() - 1, 0, screen.graphics() ? 0 : 7);
}

// Written cell by cell, so that a full bottom row does not scroll the screen.
// The text in rows of at most `columns`, broken at blanks (within a word only where one is
// longer than a row), at most `maxRows` of them.
std::vector<std::string> wrappedRows(const std::string& text, std::size_t columns, std::size_t maxRows) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size() && rows.size() < maxRows) {
        std::size_t end = std::min(text.size(), start + columns);
        if (end < text.size()) {
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start) end = blank;
        }
        rows.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(' ', end);
        if (start == std::string::npos) break;
    }
    if (rows.empty()) rows.emplace_back();
    return rows;
}

void showBottom(Screen& screen, const std::string& text) {
    const std::vector<std::string> rows = wrappedRows(text, static_cast<std::size_t>(screen.columns()), 3);
    const int count = static_cast<int>(rows.size());
    clearBottom(screen, count);
    for (int row = 0; row < count; ++row)
        for (std::size_t k = 0; k < rows[row].size(); ++k) {
            screen.setCursor(0, Screen::ROWS - count + row, static_cast<int>(k));
            screen.writeCharAttr(0, static_cast<uint8_t>(rows[row][k]), screen.graphics() ? 3 : 15, 1);
        }
}

// A file name typed on the bottom row: Enter takes it, Esc (or nothing typed) gives none.
std::optional<std::string> readName(Session& s, const std::string& prompt) {
    std::string name;
    for (;;) {
        const int room = s.screen.columns() - static_cast<int>(prompt.size()) - 1;
        const std::string tail = name.size() > static_cast<std::size_t>(room) ? name.substr(name.size() - room) : name;
        showBottom(s.screen, prompt + tail);
        s.screen.setCursor(0, MESSAGE_ROW, static_cast<int>(prompt.size() + tail.size()));
        const int key = s.keyboard.readKey();
        if (key == keys::ENTER) return name.empty() ? std::nullopt : std::optional<std::string>(name);
        if (key == keys::ESC) return std::nullopt;
        if ((key == keys::BACKSPACE || key == 127) && !name.empty()) name.pop_back();
        else if (key >= 32 && key < 127 && name.size() < MAX_NAME) name += static_cast<char>(key);
    }
}

// The content as a new file kesh-YYYYMMDD-HHMMSS.kind in the current folder (-2, -3, ... where
// one of the second is there). Returns the name; throws FormatError.
std::string saveAsNew(Clock& clock, const char* kind, const std::string& content) {
    return writeNumberedNewFile(std::string("kesh-") + timeText(clock, FILE_NAME_TIME), kind, content);
}

// The kind a file's first line names: "rule", "line", "session"; for a file of one text, the
// kind of text it is ("rule" for 512 digits that could be either, unless the file's name ends
// in ".line"); "" for none.
std::string kindOf(std::string_view content, std::string_view name) {
    for (const char* kind : {"rule", "line", "session"}) {
        const std::string head = std::string("kesh ") + kind + " ";
        if (content.substr(0, head.size()) == head) return kind;
    }
    const auto one = oneText(content);
    if (!one) return "";
    const bool lineName = name.size() >= 5 && name.substr(name.size() - 5) == ".line";
    const bool lineLook = one->text.find_first_not_of("01.") == std::string_view::npos || one->text.substr(0, 7) == "random:";
    if (lineLook && (lineName || !tryRuleText(one->text))) return "line";
    return "rule";
}

}  // namespace

RunFiles::~RunFiles() {
    if (record_ >= 0) ::close(record_);
}

void RunFiles::giveRule(const std::string& argument) { rule_ = loadRuleArgument(argument, "--rule"); }

void RunFiles::giveLine(const std::string& argument) { line_ = loadLineArgument(argument, "--line"); }

void RunFiles::giveSession(const std::string& path) { giveSessionText(readTextFile(path), path); }

void RunFiles::giveSessionText(std::string_view content, const std::string& source) {
    LoadedSession loaded;
    loaded.state = std::make_unique<ProgramState>();
    parseSession(content, source, *loaded.state, loaded.extras);
    session_ = std::move(loaded);
}

void RunFiles::openRecord(const std::string& path) {
    // Without blocking: a FIFO that no one reads is refused at once (ENXIO) rather than waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        throw FormatError(path, 0, std::string("cannot open the record for appending: ") +
                                       (errno == ENXIO ? "a pipe (FIFO) that no process reads" : std::strerror(errno)));
    // A file, or a stream: a pipe, a terminal, a device.
    struct stat status {};
    const bool looked = ::fstat(fd, &status) == 0;
    const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
    const char* why = !looked ? "cannot be looked at" : stream ? nullptr : notAFile(status.st_mode);
    if (why || ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0) {
        ::close(fd);
        throw FormatError(path, 0, why ? why : "cannot be written in order");
    }
    if (record_ >= 0) ::close(record_);
    record_ = fd;
    recordPath_ = path;
}

void applyRule(ProgramState& state, const RuleSpec& rule) {
    state.ruleText = rule.ruleText;
    if (rule.bornLive) state.bornLive = *rule.bornLive;
    if (rule.totalRule) state.totalRule = *rule.totalRule;
    if (rule.ruleMask) state.ruleMask = *rule.ruleMask;
    else state.ruleMask.fill(FREE_MARK);
}

void applyLine(ProgramState& state, const RingCells& cells) { state.cells = cells; }

SessionExtras sessionExtras(const Session& s, Place place, const std::optional<ScreenPicture>& picture) {
    SessionExtras e;
    e.randomState = s.random.state();
    e.colourScheme = s.colourScheme;
    e.place = place;
    e.screen = picture;
    return e;
}

RunFiles::Applied RunFiles::applyStartFiles(Session& s) {
    attachTap(s);
    started_ = true;
    Applied applied;
    if (session_) {
        s.state = *session_->state;
        s.random.seed(session_->extras.randomState);
        s.colourScheme = session_->extras.colourScheme;
        const Place place = session_->extras.place;
        if (place != Place::Main) resumePlace_ = place;
        const auto& picture = session_->extras.screen;
        // The main menu's own screen is put back; a submenu's waits for the submenu.
        if (picture && place == Place::Main && picture->mode < 4) {
            restorePicture(s.screen, *picture);
            applied.screenPutBack = true;
        } else if (picture && place == Place::Workbench && picture->mode >= 4) {
            resumePicture_ = picture;
        }
        applied.ruleChanged = true;
        session_.reset();
    }
    if (rule_) {
        applyRule(s.state, *rule_);
        applied.ruleChanged = true;
        applied.storedRule = rule_->storedRule;
    }
    if (line_) applyLine(s.state, *line_);
    // A rule or line given besides a session changes what the saved screen shows.
    if (rule_ || line_) {
        applied.screenPutBack = false;
        resumePicture_.reset();
    }
    return applied;
}

std::optional<Place> RunFiles::takeResumePlace() {
    auto place = resumePlace_;
    resumePlace_.reset();
    return place;
}

bool RunFiles::resumeScreen(Session& s, Place place) {
    if (place != Place::Workbench || !resumePicture_) return false;
    restorePicture(s.screen, *resumePicture_);
    resumePicture_.reset();
    return true;
}

void RunFiles::attachTap(Session& s) {
    if (record_ < 0 || tapAttached_) return;
    tapAttached_ = true;
    Screen& screen = s.screen;
    screen.formattedTap = [this, &screen](std::string_view text, int row, int column) {
        if (!recording_) return;
        if (isDateLine(text)) {
            endRow_ = -1;
            return;
        }
        // Text that goes on where the last ended continues its segment.
        if (segments_.empty() || row != endRow_ || column != endColumn_) segments_.emplace_back();
        segments_.back() += text;
        endRow_ = screen.cursorRow();
        endColumn_ = screen.cursorColumn();
    };
}

void RunFiles::beginRecord(Session& s, Place place, int key) {
    if (record_ < 0) return;
    recording_ = true;
    recordPlace_ = place;
    recordCommand_ = key >= 32 && key < 127 ? std::string(1, static_cast<char>(key)) : "key:" + std::to_string(key);
    segments_.clear();
    endRow_ = endColumn_ = -1;
    (void)s;
}

void RunFiles::endRecord(Session& s) {
    if (!recording_) return;
    recording_ = false;
    const auto values = namedValues(segments_);
    segments_.clear();
    if (values.empty() || record_ < 0) return;
    RecordHeader header;
    header.command = recordCommand_;
    header.loop = loopName(recordPlace_);
    header.ruleHex = ruleToHex(s.state.ruleText);
    header.time = timeText(s.clock, "%Y-%m-%d %H:%M:%S");
    // From the short-form tables, as the workbench's top row shows them.
    if (isTotalisticForm(s.state.ruleText))
        header.shortForm = {"totalRule", std::string(s.state.totalRule.begin(), s.state.totalRule.end())};
    else if (isBornLiveForm(s.state.ruleText))
        header.shortForm = {"bornLive", std::string(s.state.bornLive[0].begin(), s.state.bornLive[0].end()) + "," +
                                            std::string(s.state.bornLive[1].begin(), s.state.bornLive[1].end())};
    const ProgramState& p = s.state;
    header.parameters = {{"pl", p.pl}, {"pr", p.pr}, {"co", p.co}, {"dn", p.dn}, {"mf", p.mf}, {"bi", p.bi}};
    if (p.bi >= 0 && p.bi < B_FACTOR_COUNT) header.parameters.emplace_back("bx", p.bFactors[p.bi]);
    writeRecordLine(recordLine(header, values) + "\n");
}

// A record line is written whole or not at all: a part written when the disk filled is cut
// off again. The first failure is reported; the record then stops.
void RunFiles::writeRecordLine(const std::string& line) {
    const off_t before = ::lseek(record_, 0, SEEK_END);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(record_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // Cut off the part that went out (a pipe cannot be cut: there it stays).
            if (done > 0 && before >= 0) (void)::ftruncate(record_, before);
            problems_.push_back(recordPath_ + ": cannot write the record: " + std::strerror(error) + "; nothing more was recorded");
            ::close(record_);
            record_ = -1;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

int RunFiles::readKey(Session& s, Place place, const std::function<void()>& redrawAfterLoad) {
    endRecord(s);
    place_ = place;
    for (;;) {
        atPrompt_ = true;
        const int key = s.keyboard.readKey();
        atPrompt_ = false;
        if (putBack_) {
            restorePicture(s.screen, *putBack_);
            putBack_.reset();
        }
        if (key == SAVE_KEY || key == LOAD_KEY) {
            fileKey(s, key, place, redrawAfterLoad);
            continue;
        }
        // The submenus' commands, and the keys that enter them (their frames show the parameters).
        if (place != Place::Main && key != keys::ENTER) beginRecord(s, place, key);
        else if (place == Place::Main && (key == 't' || key == 'd')) beginRecord(s, key == 't' ? Place::Workbench : Place::DeBruijn, key);
        return key;
    }
}

void RunFiles::fileKey(Session& s, int key, Place place, const std::function<void()>& redrawAfterLoad) {
    const ScreenPicture before = capturePicture(s.screen);
    std::string message;
    bool screenPutBack = false;
    if (key == SAVE_KEY) {
        showBottom(s.screen, s.screen.columns() < 80 ? "save s(ession) r(ule) l(ine)?" : "save: s session, r rule, l line (other keys: none)");
        const int kind = s.keyboard.readKey();
        message = saveFile(s, kind, place, before);
    } else if (!redrawAfterLoad) {
        message = "load a file from the main menu or the workbench";
    } else if (const auto name = readName(s, "load file: ")) {
        message = loadFile(s, *name, place, screenPutBack);
    }
    if (message.empty()) {
        restorePicture(s.screen, before);
        return;
    }
    // After a load the loop's views show the new state at once (unless the session brought its
    // own screen); the message stands over them until the next key, which puts them back.
    const bool loaded = message.rfind("loaded ", 0) == 0;
    if (loaded && !screenPutBack) {
        restorePicture(s.screen, before);
        redrawAfterLoad();
    }
    putBack_ = loaded ? capturePicture(s.screen) : before;
    showBottom(s.screen, message);
}

std::string RunFiles::saveFile(Session& s, int kind, Place place, const ScreenPicture& picture) {
    std::string name;
    try {
        if (kind == 's') name = saveAsNew(s.clock, "session", formatSession(s.state, sessionExtras(s, place, picture)));
        else if (kind == 'r') name = saveAsNew(s.clock, "rule", formatRuleFile(s.state.ruleText, &s.state.ruleMask));
        else if (kind == 'l') name = saveAsNew(s.clock, "line", formatLineFile(s.state.cells));
        else return "";
    } catch (const FormatError& e) {
        // Said on the screen, and at the end of the run: a scripted run that could not save fails.
        problems_.push_back(e.what());
        return e.what();
    }
    return "saved " + name;
}

std::string RunFiles::loadFile(Session& s, const std::string& name, Place place, bool& screenPutBack) {
    try {
        const std::string content = readTextFile(name);
        const std::string kind = kindOf(content, name);
        if (kind == "rule") {
            applyRule(s.state, parseRuleFile(content, name));
        } else if (kind == "line") {
            applyLine(s.state, parseLineFile(content, name));
        } else if (kind == "session") {
            auto state = std::make_unique<ProgramState>();
            SessionExtras extras;
            parseSession(content, name, *state, extras);
            s.state = *state;
            s.random.seed(extras.randomState);
            s.colourScheme = extras.colourScheme;
            // Saved in this same loop: its screen comes back too.
            if (extras.screen && extras.place == place && (extras.screen->mode >= 4) == (place == Place::Workbench)) {
                restorePicture(s.screen, *extras.screen);
                screenPutBack = true;
            }
        } else {
            throw FormatError(name, 1, "not a kesh file: no \"kesh rule|line|session 1\" line, nor one rule or line text");
        }
        return "loaded " + name;
    } catch (const FormatError& e) {
        return e.what();
    }
}

void RunFiles::finish(Session& s) {
    endRecord(s);
    putBack_.reset();
    s.screen.formattedTap = nullptr;
    tapAttached_ = false;
    const std::string problem = keepSession(s);
    if (!problem.empty()) problems_.push_back(problem);
    started_ = false;
}

std::string RunFiles::keepSession(Session& s) {
    // Ended at the banner: nothing was made yet, and the session kept before stays as it is.
    if (keepPath.empty() || !started_) return "";
    std::optional<ScreenPicture> picture;
    // Ended while a loop waited for its key: what the screen showed is what a person left.
    if (atPrompt_) picture = capturePicture(s.screen);
    const std::filesystem::path folder = std::filesystem::path(keepPath).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) return "the session was not kept: cannot make the folder " + folder.string() + ": " + error.message();
    try {
        writeSessionFile(keepPath, s.state, sessionExtras(s, place_, picture));
    } catch (const FormatError& e) {
        return std::string("the session was not kept: ") + e.what();
    }
    return "";
}

std::string lastSessionPath() {
    namespace fs = std::filesystem;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return (fs::path(state) / "kesh" / "last-session").string();
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return (fs::path(home) / ".local" / "state" / "kesh" / "last-session").string();
    return "";
}

}  // namespace kesh
