#pragma once
// The workbench keys that change a parameter and show the sheet again.
#include "state/session.h"

namespace kesh {

// 'B', 'F', 'o', 'O', 'I': the parameter becomes a number typed after the key.
void typeParameter(Session& session, int16_t& parameter);
// 'X': the current b factor becomes a value typed in thousandths.
void typeBFactor(Session& session);
// Right and Left: the current b factor moves by +mf or -mf.
void stepBFactor(Session& session, int direction);
// Up and Down: the marker moves to the next index, within 0 ... 9.
void stepBernsteinIndex(Session& session, int direction);
// Ctrl-Left and Ctrl-Right: mf times 0.5 or 2.0, without bounds.
void scaleIncrement(Session& session, double factor);
// ESC: b factors and mf back to their defaults.
void resetIncrementAndBFactors(Session& session);

}  // namespace kesh
