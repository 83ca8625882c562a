/*
 * Turns page events into key codes for a polling program and shows its screen on the page, all
 * from inside the program's own calls. Events fill one key queue; keyReady reports whether it
 * holds a key, and readKey takes from its front, waiting on the page while it is empty. The start
 * time of a wait drives the cursor's blink, and the page is told once when a wait begins and once
 * when it ends. The change count and cursor last shown decide whether a new frame is needed.
 */
#include "frontends/web/browser_keyboard.h"

#include <algorithm>

#include "frontends/web/dom_keys.h"
#include "screen/render.h"
#include "state/loop_files.h"

namespace kesh {

namespace {

// Work between two yields to the page: short enough that a key is seen at once.
constexpr auto YIELD_INTERVAL = std::chrono::milliseconds(8);
constexpr const char* LOAD_PROMPT = "load file: ";

SteadyTime now() { return std::chrono::steady_clock::now(); }

// The bottom row begins with `text`: the program shows that prompt.
bool bottomRowBegins(const Screen& screen, std::string_view text) {
    if (static_cast<int>(text.size()) > screen.columns()) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (screen.charAt(Screen::ROWS - 1, static_cast<int>(k)) != static_cast<uint8_t>(text[k])) return false;
    return true;
}

}  // namespace

void BrowserKeyboard::take(const page::Event& event) {
    ++eventsTaken_;
    if (event.kind == page::Event::Kind::File) {
        keys_.push_back(LOAD_KEY);
        loadName_ = event.key;
        if (givenFileHook_) givenFileHook_(event.key);
        return;
    }
    const DomKey press{event.key, event.ctrl, event.alt};
    // Pace keys are looked for first: keyFromDom also has codes for PageUp, PageDown and End, and
    // would queue them for the program.
    switch (paceKeyFromDom(press)) {
        case PaceKey::Faster: pace_.faster(); break;
        case PaceKey::Slower: pace_.slower(); break;
        case PaceKey::FullSpeed: pace_.fullSpeed(); break;
        case PaceKey::None:
            if (const auto key = keyFromDom(press)) keys_.push_back(*key);
            return;
    }
    page::showStatus(pace_.label());
}

void BrowserKeyboard::pumpEvents() {
    while (const auto event = page::takeEvent()) take(*event);
}

std::optional<CursorMark> BrowserKeyboard::cursorAt(SteadyTime at) const {
    if (!waitingSince_) return std::nullopt;
    return cursorMark(screen_, at - *waitingSince_);
}

bool BrowserKeyboard::pictureStale(SteadyTime at) const {
    // shownOnce_ forces the first frame, since a change count still at 0 would equal the initial
    // shownChanges_.
    return !shownOnce_ || screen_.changes() != shownChanges_ || cursorAt(at) != shownCursor_;
}

void BrowserKeyboard::present(SteadyTime at) {
    shownCursor_ = cursorAt(at);
    page::showFrame(renderScreen(screen_), shownCursor_);
    shownChanges_ = screen_.changes();
    shownOnce_ = true;
    pacer_.presented(at);
}

void BrowserKeyboard::startWaiting(SteadyTime at) {
    // Repeated polls keep the first start time, so the blink runs on instead of starting over at
    // each poll.
    if (!waitingSince_) {
        waitingSince_ = at;
        waitChanges_ = screen_.changes();
    }
    if (pictureStale(at)) present(at);
    if (!toldWaiting_) {
        if (waitHook_) waitHook_();
        page::tellWaiting(true, eventsTaken_);
        toldWaiting_ = true;
    }
}

void BrowserKeyboard::endWait() {
    waitingSince_.reset();
    if (toldWaiting_) page::tellWaiting(false, eventsTaken_);
    toldWaiting_ = false;
}

void BrowserKeyboard::stopWaiting() {
    idle_.reset();
    endWait();
}

void BrowserKeyboard::waitForPage(int milliseconds) {
    page::waitForEvent(milliseconds);
    // A wait also lets the page run, so the yield interval starts again from here.
    lastYield_ = now();
    pumpEvents();
}

int BrowserKeyboard::untilBlinkChange(SteadyTime at) const {
    if (!waitingSince_ || !textCursorCell(screen_)) return -1;
    const auto change = kesh::untilBlinkChange(at - *waitingSince_);
    if (!change) return -1;
    // The cast drops fractions, so one is added: 12.7 ms gives 13, where 12 would wake before the
    // change.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(*change).count()) + 1;
}

void BrowserKeyboard::service() {
    pumpEvents();
    const SteadyTime at = now();
    // A stale picture that is not yet due stays stale, and a later call shows it.
    if (pictureStale(at) && pacer_.due(at)) present(at);
    if (at - lastYield_ >= YIELD_INTERVAL) {
        page::yieldToPage();
        lastYield_ = now();
        pumpEvents();
    }
}

int BrowserKeyboard::keyReady() {
    service();
    if (!keys_.empty()) {
        stopWaiting();
        return 255;
    }
    SteadyTime at = now();
    if (idle_.idlePoll(at, screen_.changes())) {
        // The program waits in a poll loop: show what it drew and sleep until the page speaks.
        startWaiting(at);
        const int blink = untilBlinkChange(at);
        // The -1 for no blink must stay out of std::min, which would pick it and wait until an
        // event comes.
        const int idle = static_cast<int>(IdleDetector::IDLE_WAIT.count());
        waitForPage(blink < 0 ? idle : std::min(blink, idle));
        at = now();
    } else if (waitingSince_ && screen_.changes() != waitChanges_) {
        // A display that polls as it draws is no wait: its screen keeps changing.
        endWait();
    }
    idle_.answered(at);
    if (keys_.empty()) return 0;
    stopWaiting();
    return 255;
}

void BrowserKeyboard::typeNameAtLoadPrompt() {
    // The key before was Ctrl-O for a delivered file: where the program asks for a name, the
    // name is typed; where it cannot load, it has said so and the file is left alone.
    if (!loadName_ || lastKey_ != LOAD_KEY) return;
    // Pushed to the front in reverse: for "AB", Enter, B, then A go in, so the program reads A, B,
    // Enter before keys queued earlier.
    if (bottomRowBegins(screen_, LOAD_PROMPT)) {
        keys_.push_front(keys::ENTER);
        for (auto c = loadName_->rbegin(); c != loadName_->rend(); ++c) keys_.push_front(static_cast<uint8_t>(*c));
    }
    loadName_.reset();
}

int BrowserKeyboard::readKey() {
    pumpEvents();
    // lastKey_ still holds the key returned by the previous call, so the name is typed on the read
    // after Ctrl-O.
    typeNameAtLoadPrompt();
    // A wait can end for a blink or an event that queues no key, hence the loop.
    while (keys_.empty()) {
        const SteadyTime at = now();
        startWaiting(at);
        waitForPage(untilBlinkChange(at));
    }
    stopWaiting();
    lastKey_ = keys_.front();
    keys_.pop_front();
    return lastKey_;
}

void BrowserKeyboard::rowFinished() {
    const auto due = pace_.rowFinished(now());
    if (!due) return;
    holdRow(*due, [this] { return !keys_.empty(); }, [this](int ms) { waitForPage(ms); });
    // The hold takes time, so the clock is read again; the finished row is shown without asking
    // whether a frame is due.
    const SteadyTime at = now();
    if (pictureStale(at)) present(at);
}

}  // namespace kesh
