/*
 * Advances a glint by handing its state to StepSparkle.
 */
#include "game/menus/accounts/AccountsShine.h"

#include "game/menus/MenuShine.h"

namespace GameScreens {

void AccountsShine::Step() { Plumo::StepSparkle(alpha, speed, angle, counter, period); }

}  // namespace GameScreens
