// The relax level's restart question, opened by the pause menu: yes closes with 15, no and
// Escape with -1. A fixed layout on the shared dialog frame.
#pragma once

#include <cstdint>

#include "game/shell/TMyDialog.h"

namespace Plumo {

class TRelax_restart_sure : public TMyDialog {
 public:
  static constexpr char kFramePicture[] = "data/mainmenu/window_quit";

  TRelax_restart_sure();

  // The layout, then the frame picture.
  virtual void InitDialog();
  void SetLayout();

 protected:
  // The title, and the body centred in its box.
  void DrawTexts(Graphics& g, std::int32_t dy) override;
};

}  // namespace Plumo
