// The credits screen, as the options dialog includes it.
#pragma once

#include "game/menus/credits/HelpWidget.h"
