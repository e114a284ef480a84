// The window's event callback: hands every input record with a type to the application.
#pragma once

#include "engine/window/KInputEvent.h"

namespace Plumo {

bool AppEventCallback(KInputEvent& event);

}  // namespace Plumo
