/*
 * Turns the program's state into a text of "key value" lines and back. formatSession writes a
 * version line and then the fields, cutting the long tables into several lines under the same key.
 * parseSession works in two passes: it first gathers the lines into a map of entries, which
 * settles unknown and doubled keys, then pulls typed values out through a Reader that checks
 * count, alphabet and range. Both directions share the same key words and the '.' mark for a free
 * mask entry, so a field added on one side needs its counterpart on the other and a place in KEYS.
 * The file functions at the end only add reading and writing to these two.
 */
#include "files/session_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "files/text_file.h"
#include "state/program_state.h"

namespace kesh {

namespace {

// A whole word as a double, in the C locale's form: no sign '+', no blanks, no hex.
std::optional<double> parseReal(std::string_view word) {
    double value = 0;
#if __cpp_lib_to_chars >= 201611L
    // from_chars stops at the first character it cannot use, so the end is compared too: "1.5x"
    // would otherwise pass as 1.5.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
#else
    // A library without from_chars for doubles (emscripten's): strtod, held to the same form.
    if (word.empty() || word.find_first_not_of("0123456789.-eEinfatyINFATY") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(word);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // would refuse a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
#endif
    return value;
}

}  // namespace

}  // namespace kesh

namespace kesh {

namespace {

// A field added to ProgramState must be added to the session file too; this size (of the
// record on a 64-bit build) is here to say so when it changes.
static_assert(sizeof(void*) != 8 || sizeof(ProgramState) == 34992, "the session file lists every field of ProgramState");

// Only a line width for the writer: the reader joins the rows before counting, so a file broken at
// another width reads the same.
constexpr std::size_t CELLS_PER_ROW = 128;

// These words must match the ones parseSession compares with; a place without a case of its own is
// written as "main".
const char* placeName(Place place) {
    switch (place) {
        case Place::Workbench: return "workbench";
        case Place::DeBruijn: return "debruijn";
        default: return "main";
    }
}

// One key of the file with all its lines' values joined, and where it first stands.
struct Entry {
    std::string value;
    // Error messages about the value name this line, even when the fault lies in a later row of
    // the same key.
    int line = 0;
    // Set once, from isRepeatable, when the key first appears; it decides whether another line may
    // add to the value.
    bool repeatable = false;
};

// Typed access to the gathered entries. A value that does not fit ends in a FormatError carrying
// the source and the key's line, so callers need no checks of their own after a call returns.
class Reader {
public:
    Reader(std::map<std::string, Entry> entries, std::string source) : entries_(std::move(entries)), source_(std::move(source)) {}

    // For optional keys: asking for a value goes through entry(), which throws when the key is
    // absent.
    bool has(const std::string& key) const { return entries_.count(key) > 0; }

    const Entry& entry(const std::string& key) const {
        const auto found = entries_.find(key);
        if (found == entries_.end()) throw FormatError(source_, 0, "has no \"" + key + "\" line (the file is cut short?)");
        return found->second;
    }

    // The key must be present, since its line is looked up here; for an absent one the error about
    // the missing line is thrown instead.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw FormatError(source_, entry(key).line, key + ": " + what);
    }

    // The words are views into entries_, so they hold only as long as this Reader does. An empty
    // value gives an empty list, and runs of blanks count as one break: "3  14" gives "3" and
    // "14".
    std::vector<std::string_view> words(const std::string& key) const {
        std::vector<std::string_view> result;
        std::string_view rest = entry(key).value;
        while (!(rest = trimmed(rest)).empty()) {
            const std::size_t end = rest.find_first_of(" \t");
            result.push_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end);
        }
        return result;
    }

    // Parses into a long long and checks the range before narrowing, so 40000 for a 16-bit field
    // is refused instead of wrapping to a negative value. The bounds passed must therefore fit
    // Number.
    template <typename Number>
    Number number(const std::string& key, std::string_view word, long long min, long long max) const {
        long long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < min || value > max)
            fail(key, quotedText(word) + " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<Number>(value);
    }

    template <typename Number>
    Number single(const std::string& key, long long min, long long max) const {
        const auto w = words(key);
        if (w.size() != 1) fail(key, "needs one number");
        return number<Number>(key, w[0], min, max);
    }

    // No range is checked here: "inf" and "nan" count as numbers and pass.
    double real(const std::string& key, std::string_view word) const {
        const auto value = parseReal(word);
        if (!value) fail(key, quotedText(word) + " is not a number");
        return *value;
    }

    // The count is checked before anything is stored, but a bad word further on leaves out partly
    // filled, so it should be a scratch copy.
    template <std::size_t N>
    void reals(const std::string& key, std::array<double, N>& out) const {
        const auto w = words(key);
        if (w.size() != N) fail(key, "needs " + std::to_string(N) + " numbers, has " + std::to_string(w.size()));
        for (std::size_t k = 0; k < N; ++k) out[k] = real(key, w[k]);
    }

    // Characters drawn from an alphabet, exactly N of them.
    template <std::size_t N>
    void characters(const std::string& key, std::string_view alphabet, std::array<char, N>& out) const {
        // Blanks between groups are dropped before counting, which lets bornLive stand as two
        // words of nine and still be read as 18 characters. The place named in an error counts
        // without those blanks.
        std::string text;
        for (const auto w : words(key)) text += w;
        if (text.size() != N) fail(key, "needs " + std::to_string(N) + " characters, has " + std::to_string(text.size()));
        const std::size_t bad = text.find_first_not_of(alphabet);
        if (bad != std::string::npos) fail(key, "character " + std::to_string(bad + 1) + " is " + quotedText(text.substr(bad, 1)));
        for (std::size_t k = 0; k < N; ++k) out[k] = text[k];
    }

    // Digits 0 ... max, exactly N of them.
    template <std::size_t N>
    void digits(const std::string& key, int max, std::array<uint8_t, N>& out) const {
        // Takes the joined value as it stands, unlike characters(): a blank inside a row counts
        // towards the length and is refused as a digit.
        const std::string& text = entry(key).value;
        if (text.size() != N) fail(key, "needs " + std::to_string(N) + " digits, has " + std::to_string(text.size()));
        for (std::size_t k = 0; k < N; ++k) {
            // With max 2 the accepted characters are '0' to '2'. A max above 9 would let in
            // characters that are not digits.
            if (text[k] < '0' || text[k] > '0' + max)
                fail(key, "place " + std::to_string(k + 1) + " is " + quotedText(text.substr(k, 1)) + ", not a digit 0 ... " + std::to_string(max));
            out[k] = static_cast<uint8_t>(text[k] - '0');
        }
    }

    // Bytes as two hex digits each, exactly N of them.
    template <std::size_t N>
    void bytes(const std::string& key, std::array<uint8_t, N>& out) const {
        // The length is settled first, so the pairs below cannot run past the end of the text.
        const std::string& text = entry(key).value;
        if (text.size() != 2 * N) fail(key, "needs " + std::to_string(2 * N) + " hex digits, has " + std::to_string(text.size()));
        for (std::size_t k = 0; k < N; ++k) {
            unsigned value = 0;
            // Each pair is parsed by itself and must be used up: "4g" would otherwise stop after
            // the 4 and pass as one. In "0aff" the second pair, k = 1, gives 255. The error's
            // place counts bytes, not digits.
            const auto [end, error] = std::from_chars(text.data() + 2 * k, text.data() + 2 * k + 2, value, 16);
            if (error != std::errc() || end != text.data() + 2 * k + 2) fail(key, "place " + std::to_string(k + 1) + " is no hex byte");
            out[k] = static_cast<uint8_t>(value);
        }
    }

private:
    // Owns the text that words() hands out views of.
    std::map<std::string, Entry> entries_;
    std::string source_;
};

// Keys whose value runs over several lines, joined without separators.
bool isRepeatable(std::string_view key) {
    // These are the keys formatSession writes through rows(); a table newly split over lines must
    // be added here, or its second line is refused as a duplicate.
    return key == "cells" || key == "nextCells" || key == "screenChars" || key == "screenAttrs" || key == "screenPixels";
}

// A key missing from this list is refused on reading even if formatSession writes it. The order
// matters only for which name unknownKeyMessage suggests.
constexpr std::string_view KEYS[] = {
    "place", "random", "colourScheme", "ruleText", "ruleMask", "ruleTable", "bornLive", "totalRule", "chooserRow",
    "chooserColumn", "lineCursorColumn", "lineCursorRow", "pl", "pr", "co", "dn", "bi", "mf", "bFactors", "bernsteinCoef",
    "lowFixedPoint", "highFixedPoint", "lowPreimage", "quarticCoef", "measuredWindowSums", "modelWindowSums", "cells",
    "nextCells", "screenMode", "screenPalette", "screenCursor", "screenChars", "screenAttrs", "screenPixels"};

// The edits (insertions, deletions, changes, swaps of neighbours) that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the cost of turning the first i characters of a into the first j of b; the first
    // row and column are pure insertions and deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Two neighbours swapped cost one edit instead of two changes: "clels" against "cells"
            // gives d[3][3] = d[1][1] + 1 = 1, and 1 in the end.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Why a line's key is not taken: not a key at all, perhaps a misspelt one.
std::string unknownKeyMessage(std::string_view key) {
    // The table in editDistance grows with the key's length, so an overlong key gets the plain
    // message without a search.
    constexpr std::size_t MAX_KEY = 40, CLOSE = 2;
    std::string message = quotedText(key) + " is not a key of a session file";
    if (key.size() > MAX_KEY) return message;
    // The first key within CLOSE edits in list order is named, which need not be the nearest.
    for (const std::string_view known : KEYS)
        if (editDistance(key, known) <= CLOSE) return message + " (misspelt \"" + std::string(known) + "\"?)";
    return message;
}

std::string realText(double value) {
    char text[40];
    // 17 significant digits are enough to tell any two doubles apart, so 0.1 is written as
    // 0.10000000000000001. The longest result, with sign, point and a three-digit exponent, takes
    // 24 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

template <std::size_t N>
std::string realsText(const std::array<double, N>& values) {
    std::string text;
    for (std::size_t k = 0; k < N; ++k) {
        if (k) text += ' ';
        text += realText(values[k]);
    }
    return text;
}

template <std::size_t N>
std::string charsText(const std::array<char, N>& values) {
    return std::string(values.begin(), values.end());
}

// Repeats the key on each line, and the last line may be short: 300 digits at 128 per row give
// rows of 128, 128 and 44. An empty text writes no line, and perRow must not be 0 or the loop
// would not advance.
void rows(std::string& out, const char* key, const std::string& all, std::size_t perRow) {
    for (std::size_t i = 0; i < all.size(); i += perRow) out += std::string(key) + " " + all.substr(i, perRow) + "\n";
}

// One character per value, so the values must lie in 0 ... 9; nothing here checks that.
template <std::size_t N>
std::string digitText(const std::array<uint8_t, N>& values) {
    std::string text(N, '0');
    for (std::size_t k = 0; k < N; ++k) text[k] = static_cast<char>('0' + values[k]);
    return text;
}

// The high half goes first, as Reader::bytes expects: 79 is 4 * 16 + 15, giving digits 4 and 15.
template <std::size_t N>
std::string hexText(const std::array<uint8_t, N>& values) {
    std::string text(2 * N, '0');
    for (std::size_t k = 0; k < N; ++k) {
        text[2 * k] = HEX_DIGITS[values[k] >> 4];
        text[2 * k + 1] = HEX_DIGITS[values[k] & 15];
    }
    return text;
}

// The digit characters a rule-like table may hold, as the editors write them.
constexpr std::string_view RULE_DIGITS = "01";
// '.' is the file's form of FREE_MARK; the other marks stand for themselves.
constexpr std::string_view MASK_MARKS = ".+01";

}  // namespace

// Values are written unchecked, so one outside the ranges in parseSession gives a file that will
// not load again. The order of the keys is free for the reader, but the version line must come
// first and the rows of one table must stay together.
std::string formatSession(const ProgramState& s, const SessionExtras& e) {
    std::string t = versionLine("session") + "\n";
    t += std::string("place ") + placeName(e.place) + "\n";
    t += "random " + std::to_string(e.randomState) + "\n";
    t += "colourScheme " + std::to_string(e.colourScheme) + "\n";
    t += "ruleText " + charsText(s.ruleText) + "\n";
    // Reader::characters drops blanks and accepts only MASK_MARKS, so free entries get a visible
    // mark; parseSession turns it back.
    std::string mask = charsText(s.ruleMask);
    for (char& c : mask)
        if (c == FREE_MARK) c = '.';
    t += "ruleMask " + mask + "\n";
    t += "ruleTable " + digitText(s.ruleTable) + "\n";
    t += "bornLive " + charsText(s.bornLive[0]) + " " + charsText(s.bornLive[1]) + "\n";
    t += "totalRule " + charsText(s.totalRule) + "\n";
    const std::pair<const char*, int> small[] = {
        {"chooserRow", s.chooserRow}, {"chooserColumn", s.chooserColumn}, {"lineCursorColumn", s.lineCursorColumn},
        {"lineCursorRow", s.lineCursorRow}, {"pl", s.pl}, {"pr", s.pr}, {"co", s.co}, {"dn", s.dn}, {"bi", s.bi}};
    for (const auto& [key, value] : small) t += std::string(key) + " " + std::to_string(value) + "\n";
    t += "mf " + realText(s.mf) + "\n";
    t += "bFactors " + realsText(s.bFactors) + "\n";
    t += "bernsteinCoef " + realsText(s.bernsteinCoef) + "\n";
    t += "lowFixedPoint " + realText(s.lowFixedPoint) + "\n";
    t += "highFixedPoint " + realText(s.highFixedPoint) + "\n";
    t += "lowPreimage " + realText(s.lowPreimage) + "\n";
    t += "quarticCoef " + realsText(s.quarticCoef) + "\n";
    t += "measuredWindowSums " + realsText(s.measuredWindowSums) + "\n";
    t += "modelWindowSums " + realsText(s.modelWindowSums) + "\n";
    rows(t, "cells", digitText(s.cells), CELLS_PER_ROW);
    rows(t, "nextCells", digitText(s.nextCells), CELLS_PER_ROW);
    // Without a picture no screen line at all is written, and the absence of screenMode tells the
    // reader so.
    if (e.screen) {
        const ScreenPicture& p = *e.screen;
        t += "screenMode " + std::to_string(p.mode) + "\n";
        t += "screenPalette " + std::to_string(p.palette) + "\n";
        t += "screenCursor " + std::to_string(p.cursorRow) + " " + std::to_string(p.cursorColumn) + "\n";
        // A byte takes two hex digits, so twice COLUMNS puts one row of the screen on each line.
        rows(t, "screenChars", hexText(p.chars), 2 * ScreenPicture::COLUMNS);
        rows(t, "screenAttrs", hexText(p.attrs), 2 * ScreenPicture::COLUMNS);
        rows(t, "screenPixels", digitText(p.pixels), ScreenPicture::PIXEL_COLUMNS);
    }
    return t;
}

void parseSession(std::string_view content, const std::string& source, ProgramState& state, SessionExtras& extras) {
    const auto lines = splitLines(content);
    expectVersionLine(lines, "session", source);
    std::map<std::string, Entry> entries;
    std::string previous;
    // The version line at index 0 has been dealt with; n + 1 makes the numbers in messages count
    // from 1.
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n + 1);
        const std::string_view line = trimmed(lines[n]);
        // Skipping before previous is updated lets blank lines and comments stand between the rows
        // of one table.
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string key(line.substr(0, space));
        if (std::find(std::begin(KEYS), std::end(KEYS), key) == std::end(KEYS)) throw FormatError(source, lineNumber, unknownKeyMessage(key));
        // A key standing alone gets an empty value here; the Reader refuses it later, when it
        // counts what the key needs.
        const std::string_view value = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
        auto [entry, added] = entries.try_emplace(key);
        // A repeatable key may go on only directly after itself: cells, cells, nextCells is taken,
        // but cells, nextCells, cells is refused at the third line.
        if (added) {
            entry->second.line = lineNumber;
            entry->second.repeatable = isRepeatable(key);
        } else if (!entry->second.repeatable || previous != key) {
            throw FormatError(source, lineNumber, "a second \"" + key + "\" line");
        }
        // Checked before appending, so a joined value cannot grow past the limit.
        if (entry->second.value.size() + value.size() > MAX_FILE_BYTES) throw FormatError(source, lineNumber, "too long");
        entry->second.value += value;
        previous = key;
    }
    // The map is moved into the Reader, so entries must not be used from here on.
    const Reader r(std::move(entries), source);

    // Everything into copies; the caller's state changes only when all of it is good.
    auto s = std::make_unique<ProgramState>();
    SessionExtras e;
    // An empty place becomes "" instead of indexing an empty list, and so reaches the error below.
    const std::string place = r.words("place").empty() ? "" : std::string(r.words("place")[0]);
    if (place == "main") e.place = Place::Main;
    else if (place == "workbench") e.place = Place::Workbench;
    else if (place == "debruijn") e.place = Place::DeBruijn;
    else r.fail("place", quotedText(place) + " is not main, workbench or debruijn");
    e.randomState = r.single<uint32_t>("random", 0, 0xFFFFFFFFll);
    e.colourScheme = r.single<int16_t>("colourScheme", 0, COLOUR_SCHEMES - 1);
    r.characters("ruleText", RULE_DIGITS, s->ruleText);
    r.characters("ruleMask", MASK_MARKS, s->ruleMask);
    for (char& c : s->ruleMask)
        if (c == '.') c = FREE_MARK;
    r.digits("ruleTable", 1, s->ruleTable);
    // Both rows are read as one run of 18 and split afterwards: k = 0 takes places 0 and 9, k = 8
    // takes 8 and 17.
    std::array<char, 18> bornLive;
    r.characters("bornLive", RULE_DIGITS, bornLive);
    for (int k = 0; k < 9; ++k) {
        s->bornLive[0][k] = bornLive[k];
        s->bornLive[1][k] = bornLive[9 + k];
    }
    r.characters("totalRule", RULE_DIGITS, s->totalRule);
    s->chooserRow = r.single<int16_t>("chooserRow", 0, CHOOSER_ROWS - 1);
    s->chooserColumn = r.single<int16_t>("chooserColumn", CHOOSER_LEFT_COLUMN, CHOOSER_RIGHT_COLUMN);
    // single() checks only a range, which would also admit the columns between the two that are
    // allowed.
    if (s->chooserColumn != CHOOSER_LEFT_COLUMN && s->chooserColumn != CHOOSER_RIGHT_COLUMN)
        r.fail("chooserColumn", std::to_string(s->chooserColumn) + " is not " + std::to_string(CHOOSER_LEFT_COLUMN) + " or " +
                                    std::to_string(CHOOSER_RIGHT_COLUMN));
    s->lineCursorColumn = r.single<int16_t>("lineCursorColumn", 0, VIEW_COLUMNS - 1);
    s->lineCursorRow = r.single<int16_t>("lineCursorRow", 0, VIEW_ROWS - 1);
    // The workbench parameters are kept as typed, any 16-bit value.
    const std::pair<const char*, int16_t*> typed[] = {{"pl", &s->pl}, {"pr", &s->pr}, {"co", &s->co}, {"dn", &s->dn}, {"bi", &s->bi}};
    for (const auto& [key, field] : typed) *field = r.single<int16_t>(key, -32768, 32767);
    const auto mf = r.words("mf");
    if (mf.size() != 1) r.fail("mf", "needs one number");
    s->mf = r.real("mf", mf[0]);
    r.reals("bFactors", s->bFactors);
    r.reals("bernsteinCoef", s->bernsteinCoef);
    const std::pair<const char*, double*> reals[] = {
        {"lowFixedPoint", &s->lowFixedPoint}, {"highFixedPoint", &s->highFixedPoint}, {"lowPreimage", &s->lowPreimage}};
    for (const auto& [key, field] : reals) {
        // An array of one lets reals() insist on exactly one number.
        std::array<double, 1> value;
        r.reals(key, value);
        *field = value[0];
    }
    r.reals("quarticCoef", s->quarticCoef);
    r.reals("measuredWindowSums", s->measuredWindowSums);
    r.reals("modelWindowSums", s->modelWindowSums);
    r.digits("cells", 2, s->cells);
    r.digits("nextCells", 2, s->nextCells);
    // Once screenMode is there, the five other screen keys are required, since reading an absent
    // one throws.
    if (r.has("screenMode")) {
        ScreenPicture& p = e.screen.emplace();
        p.mode = r.single<int>("screenMode", 3, 4);
        p.palette = r.single<int>("screenPalette", 0, 1);
        const auto cursor = r.words("screenCursor");
        if (cursor.size() != 2) r.fail("screenCursor", "needs a row and a column");
        p.cursorRow = r.number<int>("screenCursor", cursor[0], -32768, 32767);
        p.cursorColumn = r.number<int>("screenCursor", cursor[1], -32768, 32767);
        r.bytes("screenChars", p.chars);
        r.bytes("screenAttrs", p.attrs);
        r.digits("screenPixels", 3, p.pixels);
    } else {
        // The screen's other lines mean nothing without its mode: refused rather than dropped.
        for (const char* key : {"screenPalette", "screenCursor", "screenChars", "screenAttrs", "screenPixels"})
            if (r.has(key)) r.fail(key, "a screen line without a \"screenMode\" line");
    }
    state = *s;
    extras = e;
}

void readSessionFile(const std::string& path, ProgramState& state, SessionExtras& extras) {
    // The path doubles as the source named in error messages.
    parseSession(readTextFile(path), path, state, extras);
}

void writeSessionFile(const std::string& path, const ProgramState& state, const SessionExtras& extras) {
    // The whole text is built before the write begins, so a failure while formatting does not
    // reach the file.
    writeTextFileAtomically(path, formatSession(state, extras));
}

}  // namespace kesh
