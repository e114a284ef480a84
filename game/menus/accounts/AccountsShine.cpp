#include "game/menus/accounts/AccountsShine.h"

#include <cmath>

namespace GameScreens {

void AccountsShine::Step() {
  ++counter;
  if (counter < period) return;
  alpha += speed;
  angle += 1.0f;
  if (alpha >= 255.0f) speed = -speed;
  if (alpha <= 0.0f && speed < 0.0f) {
    alpha = 0.0f;
    counter = 0;
    angle = 0.0f;
    speed = std::fabs(speed);
  }
}

}  // namespace GameScreens
