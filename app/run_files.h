#pragma once
// The files of one interactive run: the rule, line or session given at start-up, the save and
// load keys of the three command loops, the session kept at the end, and the record of results.
// Tests and the fuzzer run without one (Session::files is null) and so touch no file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/line_format.h"
#include "files/rule_format.h"
#include "files/session_format.h"
#include "state/loop_files.h"
#include "state/session.h"

namespace kesh {

// What a session file gave, kept until start-up uses it.
struct LoadedSession {
    std::unique_ptr<ProgramState> state;
    SessionExtras extras;
};

class RunFiles final : public LoopFiles {
public:
    RunFiles() = default;
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;
    ~RunFiles();

    // Start-up files, read before the run so that a bad one is refused on stderr. Each throws
    // FormatError.
    void giveRule(const std::string& argument);
    void giveLine(const std::string& argument);
    void giveSession(const std::string& path);
    // A session's text, as read from `source`.
    void giveSessionText(std::string_view content, const std::string& source);
    void openRecord(const std::string& path);
    // Where the session is kept at the end of the run; "" keeps none.
    std::string keepPath;

    // Called by start-up after its own random choices.
    struct Applied {
        bool screenPutBack = false;  // from the session: the menu must not be drawn afresh
        bool ruleChanged = false;
        int storedRule = 0;  // 1 ... 4 when the rule given was a stored one
    };
    Applied applyStartFiles(Session& s);
    // The loop a loaded session was in, for the main loop to enter; consumed.
    std::optional<Place> takeResumePlace();
    bool resumeScreen(Session& s, Place place) override;
    // At the end of the run: the record's last line written, the session kept.
    void finish(Session& s);
    // The session kept now, as the end of the run would keep it (a front-end whose run ends
    // without warning, a browser page, keeps it at every wait); "" or what went wrong.
    std::string keepSession(Session& s);

    int readKey(Session& s, Place place, const std::function<void()>& redrawAfterLoad) override;

    const std::vector<std::string>& problems() const { return problems_; }
    // The program waits for a key of a command loop, where the load key is taken.
    bool atLoopKey() const { return atPrompt_; }

private:
    void attachTap(Session& s);
    void beginRecord(Session& s, Place place, int key);
    void endRecord(Session& s);
    void writeRecordLine(const std::string& line);
    void fileKey(Session& s, int key, Place place, const std::function<void()>& redrawAfterLoad);
    std::string saveFile(Session& s, int kind, Place place, const ScreenPicture& picture);
    std::string loadFile(Session& s, const std::string& name, Place place, bool& screenPutBack);

    std::optional<RuleSpec> rule_;
    std::optional<RingCells> line_;
    std::optional<LoadedSession> session_;
    std::optional<Place> resumePlace_;
    std::optional<ScreenPicture> resumePicture_;

    bool started_ = false;  // start-up has run: there is a session to keep
    Place place_ = Place::Main;
    bool atPrompt_ = false;
    // The screen to put back at the next key, after a file key showed its message.
    std::optional<ScreenPicture> putBack_;

    int record_ = -1;
    std::string recordPath_;
    bool tapAttached_ = false;
    bool recording_ = false;
    std::string recordCommand_;
    Place recordPlace_ = Place::Workbench;
    std::vector<std::string> segments_;
    int endRow_ = -1, endColumn_ = -1;
    std::vector<std::string> problems_;
};

// Where the session of the last run is kept: $XDG_STATE_HOME/kesh/last-session, else
// ~/.local/state/kesh/last-session; "" when neither can be told.
std::string lastSessionPath();

// The parts of a rule, line or session that loading puts into the program.
void applyRule(ProgramState& state, const RuleSpec& rule);
void applyLine(ProgramState& state, const RingCells& cells);
SessionExtras sessionExtras(const Session& s, Place place, const std::optional<ScreenPicture>& picture);

}  // namespace kesh
