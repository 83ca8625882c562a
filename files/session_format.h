#pragma once
// A whole session as text (see docs/session-file.md): every value of record, the generator's
// state, the colour scheme, which command loop was running and the screen it showed, so that
// loading it puts the program where it was, to the last random draw.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/format_error.h"
#include "state/place.h"

namespace kesh {

struct ProgramState;

// The picture of a virtual screen: what a person saw when the session was saved.
struct ScreenPicture {
    static constexpr int ROWS = 25, COLUMNS = 80, PIXEL_ROWS = 200, PIXEL_COLUMNS = 320;
    int mode = 3;
    int palette = 1;
    int cursorRow = 0;
    int cursorColumn = 0;
    std::array<uint8_t, ROWS * COLUMNS> chars{};
    std::array<uint8_t, ROWS * COLUMNS> attrs{};
    std::array<uint8_t, PIXEL_ROWS * PIXEL_COLUMNS> pixels{};
    bool operator==(const ScreenPicture&) const = default;
};

// What a session holds besides the program state.
struct SessionExtras {
    uint32_t randomState = 1;
    int16_t colourScheme = 0;
    Place place = Place::Main;
    std::optional<ScreenPicture> screen;
};

std::string formatSession(const ProgramState& state, const SessionExtras& extras);
// Fills state and extras only when the whole text is good; else throws FormatError and leaves
// them as they were.
void parseSession(std::string_view content, const std::string& source, ProgramState& state, SessionExtras& extras);
void readSessionFile(const std::string& path, ProgramState& state, SessionExtras& extras);
void writeSessionFile(const std::string& path, const ProgramState& state, const SessionExtras& extras);

}  // namespace kesh
