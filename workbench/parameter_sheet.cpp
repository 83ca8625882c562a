/*
 * Clears window m and writes the parameters there from row 3 down, ending with a text line picked
 * from tables by dn and co. Each line ends in its own newline, so the order of the calls is the
 * layout. Values are read at the time of the call, so a key handler changes the state first and
 * shows the sheet afterwards.
 */
#include <cstdio>

#include "plots/windows.h"
#include "workbench/parameters.h"
#include "workbench/workbench.h"

namespace kesh {

namespace {

// Indexed directly by co, so the order of the entries matters.
constexpr const char* kSchemeLines[] = {
    " co =      0: fully random       (o)\n", " co =      1: normal             (o)\n",
    " co =      2: random pairs       (o)\n", " co =      3: random triples     (o)\n",
    " co =      4: random quadruples  (o)\n", " co =      5: random w 1/8 pairs (o)\n",
    " co =      6: random w 1/16 prs  (o)\n",
};

// Entry 0 belongs to dn = 2, hence the dn - 2 in the lookup.
constexpr const char* kGeometryLines[] = {
    " dn =      2: two dimensional  M (O)\n", " dn =      3: three dimensional  (O)\n",
    " dn =      4: four dimensional   (O)\n", " dn =      5: five dimensional   (O)\n",
    " dn =      6: six dimensional    (O)\n", " dn =      7: two dimensional vN (O)\n",
};

// The sheet's line for the geometry, or for the write-back scheme of the ring; nullptr for
// values it has no line for.
const char* geometryLine(int16_t dn, int16_t co) {
    // co matters only when dn is 1: co = 3 then gives the random triples line, and co = 7 gives
    // nullptr.
    if (dn == 1) return co >= 0 && co <= 6 ? kSchemeLines[co] : nullptr;
    if (dn >= 2 && dn <= 7) return kGeometryLines[dn - 2];
    return nullptr;
}

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <size_t N>
const char* nameOf(const char* const (&names)[N], int k) {
    return k >= 0 && k < static_cast<int>(N) ? names[k] : "???";
}

}  // namespace

void printDateLine(Session& s) {
    const std::tm t = s.clock.localTime();
    char text[64];
    // tm_mon counts from 0, as the month table does, and tm_year from 1900: 126 prints as 2026.
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d\n", nameOf(kWeekdays, t.tm_wday),
                  nameOf(kMonths, t.tm_mon), t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    // The usual text is 25 characters with its newline, so width 26 puts one space in front.
    s.screen.printf("%26s", text);
}

void showParameterSheet(Session& s) {
    ProgramState& state = s.state;
    Screen& screen = s.screen;
    clearWorkbenchWindow(s, 'm');
    screen.setCursor(0, 3, 0);
    printDateLine(s);
    screen.printf(" AL = %6d: ring length  \n", AL);
    screen.printf(" mf = %6.3f: m increment  (MOA,MOB)\n", state.mf);
    screen.printf(" bi = %6d: bernstein index    (I)\n", state.bi);
    // An index with no b factor shows an empty field rather than a value from elsewhere.
    if (const double* bx = currentBFactor(state))
        screen.printf(" bx = %6.3f: b factor mils      (X)\n", *bx);
    else
        screen.printf(" bx = %6s: b factor mils      (X)\n", "");
    screen.printf(" pl = %6d: line freq 1's mils (B)\n", state.pl);
    screen.printf(" pr = %6d: rule freq 1's mils (F)\n", state.pr);
    // With no line for dn and co the sheet simply ends after pr.
    if (const char* line = geometryLine(state.dn, state.co)) screen.printf("%s", line);
}

}  // namespace kesh
