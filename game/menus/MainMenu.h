// The main menu, as the host includes it.
#pragma once

#include "game/menus/main_menu/MainMenu.h"
