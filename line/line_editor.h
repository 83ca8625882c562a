#pragma once
#include "state/session.h"

namespace kesh {

// Edits cells 0 ... rows * columns - 1 of the ring as `rows` rows of `columns` shown from
// screen row 11, and uses them as a space-time diagram to teach, mark and check the rule.
// The cursor (`lineCursorRow`, `lineCursorColumn`) is kept between calls. Ends on Enter.
void editLine(Session& session, int rows, int columns);

}  // namespace kesh
