/*
 * Keeps the costly results that the menu's commands share and does their common screen output. A
 * request for the cycle core first obtains the rule's power, then analyses the subdiagram for the
 * present shift; each result is remembered with the settings it was made for and redone when they
 * differ. Long work reports through KeyStopProgress, which shares the status row with the menu's
 * own text.
 */
#include <algorithm>
#include <cstdarg>

#include "debruijn/menu_context.h"

namespace kesh::debruijn {

namespace {
constexpr int PROGRESS_COLUMN = 50;
constexpr int PROGRESS_WIDTH = 24;
constexpr int NOTE_COLUMN = 52, NOTE_WIDTH = 18;  // clear of the key echo at the row's end
}  // namespace

// The pointer leads into the cached power and is good only until the power is rebuilt. After a
// stop the cache is empty, so the next call starts again even for the same period.
const LocalRule* MenuContext::power(Progress& progress) {
    if (!power_ || powerPeriod_ != period) {
        power_.reset();  // a power of 3 takes 4 MB; never hold two
        power_ = rulePower(rule, period, progress);
        powerPeriod_ = period;
    }
    return power_ ? &*power_ : nullptr;
}

// The result is dereferenced untested, which relies on NoProgress never stopping the work.
Subdiagram MenuContext::diagram() {
    NoProgress toTheEnd;
    return Subdiagram(*power(toTheEnd), shift);
}

// A core that met its bound is kept, as repeating it would end the same way; only a stopped one is
// computed anew. A shift change alone reuses the power.
const CycleCore& MenuContext::core(Progress& progress) {
    if (!core_ || core_->outcome == Outcome::stopped || corePeriod_ != period || coreShift_ != shift) {
        core_.reset();
        if (const LocalRule* p = power(progress))
            core_ = cycleCore(Subdiagram(*p, shift), progress);
        else
            core_ = CycleCore{Outcome::stopped, {}, 0, {}};
        corePeriod_ = period;
        coreShift_ = shift;
    }
    return *core_;
}

namespace {
constexpr const char* HELP_ROWS[] = {
    " p(period) s,-(shift) c(count) l(list) Lnn(load) e(Eden) i(one-to-one)",
    " a(ancestors) A(load) b(basins) B(load) t(trees) !(diagram) ?(help) <cr>(exit)",
};
}  // namespace

std::string counted(uint64_t number, const char* noun) {
    return std::to_string(number) + " " + noun + (number == 1 ? "" : "s");
}

void MenuContext::drawFrame() {
    Screen& screen = session.screen;
    screen.setVideoMode(3);
    screen.scrollWindow(0, 0, WINDOW_TOP - 1, Screen::TEXT_COLUMNS - 1, 0, HEADER_ATTRIBUTE);
    drawStatus();
    for (int k = 0; k < 2; ++k) line(1 + k, "%s", HELP_ROWS[k]);
}

void MenuContext::clearWindow() {
    session.screen.scrollWindow(WINDOW_TOP, 0, WINDOW_BOTTOM, Screen::TEXT_COLUMNS - 1, 0, WINDOW_ATTRIBUTE);
}

void MenuContext::line(int row, const char* format, ...) {
    session.screen.setCursor(0, row, 0);
    va_list args;
    va_start(args, format);
    session.screen.vprintf(format, args);
    va_end(args);
}

void MenuContext::drawStatus() {
    line(STATUS_ROW, " de Bruijn diagram   period p = %d   shift s = %3d", period, shift);
    // When a note goes away, one more pass prints 18 blanks over it; after that the columns are
    // left alone.
    if (note_.empty() && !noteShown_) return;
    session.screen.setCursor(0, STATUS_ROW, NOTE_COLUMN);
    session.screen.printf("%-*s", NOTE_WIDTH, note_.c_str());
    noteShown_ = !note_.empty();
}

// The sign tells which end was passed: -4 gives "-4 at least", 28 gives "28 at most".
void MenuContext::noteCut(int limit) { note_ = std::to_string(limit) + (limit < 0 ? " at least" : " at most"); }

void MenuContext::reportUnfinished(int row, Outcome outcome, const char* bound) {
    if (outcome == Outcome::stopped) line(row, " stopped by a key");
    else line(row, " bound reached: %s", bound);
}

KeyStopProgress::KeyStopProgress(MenuContext& menu) : menu_(menu) {}

KeyStopProgress::~KeyStopProgress() {
    Screen& screen = menu_.session.screen;
    screen.setCursor(0, STATUS_ROW, PROGRESS_COLUMN);
    screen.printf("%*s", PROGRESS_WIDTH, "");
}

bool KeyStopProgress::proceed(uint64_t done, uint64_t total) {
    // Some searches cannot tell how far they are: no percentage then.
    const int percent = total == 0 ? -2 : static_cast<int>(std::min<uint64_t>(99, done * 100 / total));
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        Screen& screen = menu_.session.screen;
        screen.setCursor(0, STATUS_ROW, PROGRESS_COLUMN);
        // Progress is no result: the record's tap does not see it.
        auto tap = std::move(screen.formattedTap);
        if (percent < 0) screen.printf("working      (key stops)");
        else screen.printf("working %3d%% (key stops)", percent);
        screen.formattedTap = std::move(tap);
    }
    if (!menu_.session.keyboard.keyReady()) return true;
    // Read away so that the stopping key is not taken for the next command.
    menu_.session.keyboard.readKey();
    return false;
}

}  // namespace kesh::debruijn
