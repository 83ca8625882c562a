#pragma once
// What the de Bruijn submenu's commands share: the session, the rule in numeric form, the
// period and shift asked for, and the cycles listed last. Screen code only.
#include <optional>

#include "debruijn/basins.h"
#include "debruijn/cycle_list.h"
#include "debruijn/local_rule.h"
#include "debruijn/progress.h"
#include "debruijn/subdiagram.h"
#include "state/session.h"

namespace kesh::debruijn {

// The menu's screen: status row 0, help rows 1-2, the result window rows 3-24.
constexpr int STATUS_ROW = 0;
constexpr int WINDOW_TOP = 3;
constexpr int WINDOW_BOTTOM = Screen::ROWS - 1;
constexpr int HEADER_ATTRIBUTE = 3;  // cyan on black, as the main menu's top rows
constexpr int WINDOW_ATTRIBUTE = 7;
// Ring lengths counted by 'c', and the longest cycle 'l' lists.
constexpr int COUNTED_LENGTH = 32;
constexpr int LISTED_LENGTH = 32;
// Two columns of 20 rows.
constexpr int LISTED_CYCLES = 40;

struct MenuContext {
    explicit MenuContext(Session& s) : session(s), rule(ruleTableOf(s.state.ruleText)) {}

    Session& session;
    RuleTable rule;
    int period = 1;
    int shift = 0;
    // The cycles of the last 'l', valid while period and shift stay as they were.
    std::optional<CycleList> cycles;
    int listedPeriod = 0;
    int listedShift = 0;
    size_t listedCount = 0;  // the most cycles that listing was asked for
    // The page 'l' shows next: 0 unless the last command was 'l' too.
    int listPage = 0;
    // The basins of the last 'b', their attractors largest basin first.
    std::optional<BasinSummary> basins;
    std::vector<Attractor> basinOrder;

    // The rule's power for `period`, made on first use; null when `progress` stopped it.
    const LocalRule* power(Progress& progress);
    // The cycles' part of the subdiagram for `period` and `shift`, kept until they change
    // (a core that was stopped, with the power under it, is not kept).
    const CycleCore& core(Progress& progress);
    // The subdiagram for `period` and `shift`; after core() has completed, at once.
    Subdiagram diagram();

    // Screen helpers.
    // The text screen with the status and help rows, the result window cleared.
    void drawFrame();
    void clearWindow();
    // Text at a row, from column 0 (no line feed: the bottom row must not scroll).
    void line(int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The status row, with the note of the last command's cut number, if any.
    void drawStatus();
    // Says on the status row, until the next command, that a typed number was cut to
    // `limit` ("28 at most", "-4 at least").
    void noteCut(int limit);
    void clearNote() { note_.clear(); }
    // One line for a computation that did not finish.
    void reportUnfinished(int row, Outcome outcome, const char* bound);

private:
    std::string note_;
    bool noteShown_ = false;
    std::optional<LocalRule> power_;
    int powerPeriod_ = 0;
    std::optional<CycleCore> core_;
    int corePeriod_ = 0;
    int coreShift_ = 0;
};

// Shows how far a long computation is on the status row and stops it at the first key,
// which it consumes.
class KeyStopProgress final : public Progress {
public:
    explicit KeyStopProgress(MenuContext& menu);
    ~KeyStopProgress() override;
    bool proceed(uint64_t done, uint64_t total) override;

private:
    MenuContext& menu_;
    int shownPercent_ = -1;
};

// The commands, each drawing into the result window.
void showHelp(MenuContext& menu);
void showDiagramSummary(MenuContext& menu);
void showRingCounts(MenuContext& menu);
void showCycleList(MenuContext& menu);
void loadCycle(MenuContext& menu, int number);
void showOnto(MenuContext& menu);
void showOneToOne(MenuContext& menu);
void showAncestorCount(MenuContext& menu);
void loadAncestor(MenuContext& menu);
void showBasins(MenuContext& menu, int length);
void loadAttractor(MenuContext& menu, int number);
void showBasinPicture(MenuContext& menu);

// Cells 0 ... 319 in eight rows of 40 from `row`, "." for 0 as in the main menu's view.
void showWindowCells(MenuContext& menu, int row);
// A word of cells as '0' and '1'.
std::string cellString(const Cells& cells);
// "1 cell", "2 cells": the number and the noun, plural unless the number is 1.
std::string counted(uint64_t number, const char* noun);

}  // namespace kesh::debruijn
