// The bonus catalogue, kept under this name for its older includes.
#pragma once

#include "game/devices/bonuses/bonusSystem.h"
