// The screen the Stage and its fades cover.
#pragma once

#include "framework/widgets/Rect.h"

namespace GameTheater {

// The application's screen; the logical 1024 x 768 when no application exists.
Plumo::Rect ScreenRect();

}  // namespace GameTheater
