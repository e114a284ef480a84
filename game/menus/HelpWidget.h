// Stand-in for the help and credits screen: a "Credits" page that closes its actor with 0 on a
// click or Escape.
#pragma once

#include <cstdint>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"

namespace Plumo {

class HelpWidget : public Widget {
 public:
  static constexpr std::int32_t kEscapeKey = 24;

  explicit HelpWidget(char mode) : mMode(mode) { Resize(GameTheater::ScreenRect()); }

  void AddedToManager(WidgetManager* m) override {
    Widget::AddedToManager(m);
    if (m != nullptr) m->SetFocus(this);
  }
  void RemovedFromManager(WidgetManager* m) override {
    Widget::RemovedFromManager(m);
    if (gApp != nullptr) gApp->QueueForDeletion(this);
  }
  void Draw(Graphics* g) override {
    g->SetColor(Color(20, 30, 50, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetFont(FONT_TITLE);
    g->SetColor(Color(255, 255, 255, 255));
    g->WriteString(L"Credits", mWidth / 2, mHeight / 2, -1, JUSTIFY_CENTER);
  }
  using Widget::MouseDown;
  void MouseDown(std::int32_t, std::int32_t, std::int32_t) override { Close(); }
  void KeyUp(std::int32_t key) override {
    if (key == kEscapeKey) Close();
  }

  char mMode;

 private:
  void Close() {
    if (mClosed) return;
    mClosed = true;
    GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  }
  bool mClosed = false;
};

}  // namespace Plumo
