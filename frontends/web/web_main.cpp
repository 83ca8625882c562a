// The program in a browser page: started by page/kesh-worker.js in a Web Worker with the
// page's URL parameters as options (--seed, --rule, --line, --clock, --keys, --resume).
#include <charconv>
#include <filesystem>
#include <memory>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/run_files.h"
#include "evolve/generation.h"
#include "files/density.h"
#include "files/line_format.h"
#include "files/text_file.h"
#include "frontends/common_options.h"
#include "frontends/web/browser_keyboard.h"
#include "frontends/web/line_link.h"
#include "frontends/web/link_keyboard.h"
#include "frontends/web/page_bridge.h"
#include "files/rule_format.h"

namespace kesh {
namespace {

// The program's current folder: its saves land here and the page's files are put here.
constexpr const char* FILES_FOLDER = "/files";

struct WebOptions {
    CommonOptions common;
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    KeyScript script;
    int steps = 0;  // of the rule, taken by the line before the program starts
};

// The options, or what is wrong with them.
std::string readOptions(int argc, char** argv, WebOptions& options) {
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        std::string error;
        switch (takeCommonOption(argc, argv, k, options.common, error)) {
            case OptionResult::Taken: continue;
            case OptionResult::Bad: return error;
            case OptionResult::NotCommon: break;
        }
        if ((option != "--clock" && option != "--keys" && option != "--steps") || k + 1 >= argc)
            return "unknown option: " + option;
        const std::string value = argv[++k];
        if (option == "--steps") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.steps);
            if (error != std::errc() || end != value.data() + value.size() || options.steps < 0 ||
                options.steps > LINK_MAX_STEPS)
                return "--steps: a whole number of steps, 0 ... " + std::to_string(LINK_MAX_STEPS) + ", not " + value;
            continue;
        }
        if (option == "--clock") {
            const auto time = parseClockText(value);
            if (!time) return "bad clock (want \"YYYY-MM-DD HH:MM:SS\"): " + value;
            options.clock = std::make_unique<FixedClock>(*time);
            continue;
        }
        std::istringstream in(value);
        auto script = readKeyScript(in, false, error);
        if (!script) return "keys: " + error;
        KeyScript::Position at;
        while (const auto step = script->next(at)) {
            if (step->kind != ScriptStep::Kind::Key) return "keys: the page takes no {png:...} or {text:...}: F12 saves the screen";
            // A link someone sent must not save and download files by itself.
            if (step->key == SAVE_KEY) return "keys: a link's keys never save: press Ctrl-S yourself";
        }
        options.script = std::move(*script);
    }
    return "";
}

// The link's query: the rule by its shortest name, and the line by the draw that made it where one did, with the
// steps the rule took from it where the ring has evolved since.
std::string linkQuery(const ProgramState& state, const std::optional<LineDraw>& draw, StepsSinceDraw& stepsSince) {
    const std::string name = ruleName(state.ruleText);
    // E110, T-992, B3/S23: letters, digits, '-', '/' and ',', all at home in a query.
    const std::string rule = "rule=" + (name.empty() ? ruleToHex(state.ruleText) : name);
    if (draw)
        if (const auto steps = stepsSince(state.cells, *draw, ruleEntriesOf(state.ruleText)); steps && *steps > 0)
            return rule + "&line=random:" + std::to_string(draw->density) + ":" + std::to_string(draw->seed) +
                   "&steps=" + std::to_string(*steps);
    return rule + "&line=" + linkLineText(state.cells, draw);
}

// A link's line after its steps, given to the program as its line: the rule and line options
// as the program reads them (their faults are reported there).
void takeSteps(WebOptions& options, std::string& error) {
    if (options.steps == 0) return;
    if (!options.common.rule || !options.common.line) {
        error = "--steps: a link's steps need its rule and line";
        return;
    }
    try {
        const RuleSpec rule = loadRuleArgument(*options.common.rule, "--rule");
        const RingCells line = loadLineArgument(*options.common.line, "--line");
        options.common.line = cellsToBits(stepsOfLine(line, ruleEntriesOf(rule.ruleText), options.steps));
    } catch (const FormatError&) {
    }
}

// The draw of a line option random:D:S (D a fraction or thousandths).
std::optional<LineDraw> drawOfOption(const std::optional<std::string>& line) {
    if (!line || line->rfind("random:", 0) != 0) return std::nullopt;
    const std::string rest = line->substr(7);
    const size_t colon = rest.find(':');
    const auto density = colon == std::string::npos ? std::nullopt : parseDensity(std::string_view(rest).substr(0, colon));
    if (!density) return std::nullopt;
    uint32_t seed = 0;
    const char* from = rest.data() + colon + 1;
    const auto [end, error] = std::from_chars(from, rest.data() + rest.size(), seed);
    if (error != std::errc() || end != rest.data() + rest.size() || end == from) return std::nullopt;
    return LineDraw{*density, seed};
}

// Offers each file the program saved since the last wait for download, once for each time it
// is written.
class SavedFiles {
public:
    // A file the page put here (at the start, or given by Ctrl-O or a drop) is no save of the
    // program's: it is offered only once the program writes it again.
    void known(const std::string& name) {
        std::error_code error;
        offered_[name] = std::filesystem::last_write_time(std::filesystem::path(FILES_FOLDER) / name, error);
    }
    void offerNew() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(FILES_FOLDER, error)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(error)) continue;
            const auto written = entry.last_write_time(error);
            if (const auto seen = offered_.find(name); seen != offered_.end() && seen->second == written) continue;
            offered_[name] = written;
            try {
                page::offerDownload(name, readTextFile(entry.path().string()));
            } catch (const FormatError& e) {
                page::showStatus(e.what());
            }
        }
    }

private:
    std::map<std::string, std::filesystem::file_time_type> offered_;
};

int run(int argc, char** argv) {
    WebOptions options;
    std::string error = readOptions(argc, argv, options);
    // The line's draw, while the cells are its line or its rule's steps from it: the
    // option's, or the last line the program drew (y, start-up) when nothing has drawn since.
    std::optional<LineDraw> draw = drawOfOption(options.common.line);
    if (error.empty()) takeSteps(options, error);
    RunFiles files;
    if (error.empty() && !prepareRunFiles(options.common, true, files, error) && error.empty()) error = "cannot start";
    if (!error.empty()) {
        page::showStatus("kesh: " + error);
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(FILES_FOLDER, made);
    std::filesystem::current_path(FILES_FOLDER, made);

    Screen screen;
    BrowserKeyboard browser(screen);
    LinkKeyboard keyboard(screen, browser, std::move(options.script));
    screen.setDisplayPacer(&keyboard);
    Session session(screen, keyboard, *options.clock, options.common.seed);
    keyboard.follow(session.helpTopic);

    SavedFiles saved;
    std::error_code listed;
    for (const auto& entry : std::filesystem::directory_iterator(FILES_FOLDER, listed))
        saved.known(entry.path().filename().string());
    browser.setGivenFileHook([&saved](const std::string& name) { saved.known(name); });
    // The browser's storage holds what the run keeps in its own folder.
    auto storeKept = [&files] {
        try {
            page::keepSession(readTextFile(files.keepPath));
        } catch (const FormatError&) {
            // Nothing kept yet: the run is still at its banner.
        }
    };
    uint64_t keptChanges = ~uint64_t{0};
    browser.setFileTaken([&files] { return files.atLoopKey(); });
    StepsSinceDraw stepsSinceDraw;
    // What the link is made of: it is made again, and offered, only when one of them changed.
    struct LinkInputs {
        RingCells cells;
        RuleText rule;
        uint32_t randomState;
        int density;
        bool operator==(const LinkInputs&) const = default;
    };
    std::optional<LinkInputs> linked;
    browser.setWaitHook([&] {
        saved.offerNew();
        const LinkInputs now{session.state.cells, session.state.ruleText, session.random.state(), session.state.pl};
        if (now != linked) {
            linked = now;
            if (auto last = lastDrawnLine(now.cells, now.randomState, now.density)) draw = last;
            page::offerLink(linkQuery(session.state, draw, stepsSinceDraw));
        }
        // Kept whenever the screen changed: the page may be closed at any wait.
        if (screen.changes() == keptChanges) return;
        keptChanges = screen.changes();
        const std::string problem = files.keepSession(session);
        if (!problem.empty()) return page::showStatus(problem);
        storeKept();
    });
    runProgram(session, &files);
    saved.offerNew();
    storeKept();
    for (const auto& problem : files.problems()) page::showStatus("kesh: " + problem);
    return files.problems().empty() ? 0 : 1;
}

}  // namespace
}  // namespace kesh

int main(int argc, char** argv) {
    const int status = kesh::run(argc, argv);
    kesh::page::tellEnded(status);
    return status;
}
