/*
 * Carries calls between the program and keshWorker. Strings and buffers go out as addresses in the
 * WebAssembly heap, which the JavaScript side reads during the call, and events come back as text
 * in a buffer that takeEvent splits. The two waiting calls suspend the program until their promise
 * settles.
 */
#include "frontends/web/page_bridge.h"

#include <emscripten.h>

#include <cstring>

// The worker side of these calls is keshWorker in page/kesh-worker.js.
EM_JS(void, kesh_show_frame, (const uint8_t* rgb, int width, int height, int cursorX, int cursorY, int cursorWidth,
                              int cursorHeight, int cursorRgb),
      { keshWorker.showFrame(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height,
                             cursorWidth > 0 ? {x : cursorX, y : cursorY, width : cursorWidth, height : cursorHeight,
                                                rgb : cursorRgb} : null); });
EM_JS(void, kesh_tell_waiting, (int waiting, double eventsTaken), { keshWorker.tellWaiting(!!waiting, eventsTaken); });
EM_JS(void, kesh_show_status, (const char* text), { keshWorker.showStatus(UTF8ToString(text)); });
// slice copies the bytes, so the page may keep them after `content` is freed or the heap changes.
EM_JS(void, kesh_offer_download, (const char* name, const char* content, int length),
      { keshWorker.offerDownload(UTF8ToString(name), HEAPU8.slice(content, content + length)); });
EM_JS(void, kesh_keep_session, (const char* content, int length),
      { keshWorker.keepSession(HEAPU8.slice(content, content + length)); });
EM_JS(void, kesh_offer_link, (const char* query), { keshWorker.offerLink(UTF8ToString(query)); });
EM_JS(void, kesh_tell_ended, (int status), { keshWorker.tellEnded(status); });
// The event as "k" or "f", then Ctrl and Alt as 0/1, then the key name or the file name.
EM_JS(int, kesh_take_event, (char* buffer, int size), {
    const text = keshWorker.takeEvent();
    if (text === null) return -1;
    return stringToUTF8(text, buffer, size);
});
// Under Asyncify the C++ stack is unwound at the await and restored when the promise resolves.
EM_ASYNC_JS(void, kesh_wait_for_event, (int milliseconds), { await keshWorker.waitForEvent(milliseconds); });
EM_ASYNC_JS(void, kesh_yield, (), { await keshWorker.yieldToPage(); });

namespace kesh::page {

void showFrame(const RgbImage& image, const std::optional<CursorMark>& cursor) {
    // Width 0 is what the JavaScript side turns into a null cursor.
    const CursorMark none{0, 0, 0, 0, {0, 0, 0}};
    const CursorMark& m = cursor ? *cursor : none;
    // Red 170, green 85 and blue 0 pack into 0xAA5500.
    kesh_show_frame(image.pixels.data(), image.width, image.height, m.x, m.y, m.width, m.height,
                    m.colour.r << 16 | m.colour.g << 8 | m.colour.b);
}

// A double arrives as a plain JavaScript number whatever the width of long, exact up to 2^53.
void tellWaiting(bool waiting, long eventsTaken) { kesh_tell_waiting(waiting, static_cast<double>(eventsTaken)); }

void showStatus(const std::string& text) { kesh_show_status(text.c_str()); }

void offerDownload(const std::string& name, const std::string& content) {
    kesh_offer_download(name.c_str(), content.data(), static_cast<int>(content.size()));
}

void keepSession(const std::string& content) { kesh_keep_session(content.data(), static_cast<int>(content.size())); }

void offerLink(const std::string& query) { kesh_offer_link(query.c_str()); }

void tellEnded(int status) { kesh_tell_ended(status); }

std::optional<Event> takeEvent() {
    // Room for three flag bytes, up to 1020 bytes of name and the closing zero that stringToUTF8
    // writes.
    char buffer[1024];
    const int length = kesh_take_event(buffer, sizeof buffer);
    // Nothing waiting gives -1. "k10a" has length 4 and becomes a Key event with Ctrl, no Alt and
    // the key "a".
    if (length < 3) return std::nullopt;
    Event event;
    event.kind = buffer[0] == 'f' ? Event::Kind::File : Event::Kind::Key;
    event.ctrl = buffer[1] == '1';
    event.alt = buffer[2] == '1';
    event.key.assign(buffer + 3, static_cast<size_t>(length - 3));
    return event;
}

void waitForEvent(int milliseconds) { kesh_wait_for_event(milliseconds); }

void yieldToPage() { kesh_yield(); }

}  // namespace kesh::page
