// Stand-in for the relax restart question: a game dialog that closes with 15 (yes) or -1 (no).
#pragma once

#include "game/shell/TMyDialog.h"

namespace Plumo {

class TRelax_restart_sure : public TMyDialog {
 public:
  TRelax_restart_sure() {
    mFrameX = 306;
    mFrameY = 234;
    mYesOffsetX = 48;
    mYesOffsetY = 248;
    mNoOffsetX = 221;
    mNoOffsetY = 248;
    Resize(mX, mY, mWidth, mHeight);
  }
};

}  // namespace Plumo
