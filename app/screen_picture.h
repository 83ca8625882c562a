#pragma once
// A screen's picture taken and put back through the screen's own services, so that a front-end
// sees the change as any other drawing.
#include "files/session_format.h"
#include "screen/screen.h"

namespace kesh {

ScreenPicture capturePicture(const Screen& screen);
void restorePicture(Screen& screen, const ScreenPicture& picture);

}  // namespace kesh
