#pragma once
// What the program's worker says to the page and hears from it. The page (page/) draws the
// frames, turns the browser's keys and files into events, and keeps the downloads and the
// session; this side only posts and takes messages.
#include <optional>
#include <string>

#include "frontends/interactive/text_cursor.h"
#include "screen/render.h"

namespace kesh::page {

// The screen at the adapter's resolution, and the text cursor over it when it shows.
void showFrame(const RgbImage& image, const std::optional<CursorMark>& cursor);
// The program waits for a key with none queued (true), or goes on (false); `eventsTaken`
// counts the page's events taken so far, so that the page can tell whether its last key
// has arrived.
void tellWaiting(bool waiting, long eventsTaken);
// A line for the page's status bar (a pace change, a file problem).
void showStatus(const std::string& text);
// A file the program saved, for the browser to download.
void offerDownload(const std::string& name, const std::string& content);
// The session kept at the last wait, for the browser's storage.
void keepSession(const std::string& content);
// The URL query that starts the page on the program's current rule and line.
void offerLink(const std::string& query);
// The run is over (the user quit, or it could not start).
void tellEnded(int status);

// The next event from the page: a key press, or a file the page has put in the program's
// folder for loading. None when nothing is queued.
struct Event {
    enum class Kind { Key, File } kind = Kind::Key;
    std::string key;  // KeyboardEvent.key, or the file's name
    bool ctrl = false;
    bool alt = false;
};
std::optional<Event> takeEvent();

// Gives the page's messages a chance to arrive: returns when an event is queued or after
// `milliseconds` (negative: only when an event comes).
void waitForEvent(int milliseconds);
// Lets queued messages in without waiting.
void yieldToPage();

}  // namespace kesh::page
