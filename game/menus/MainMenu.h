// Stand-in for the main menu: the big button with the game's title above it; a click on the
// button starts play (closes with 1), Escape quits (closes with 0). Keeps the game centre updated.
#pragma once

#include <cstdint>

#include "framework/app/ProgramConstants.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"

namespace Plumo {
class TMainMenu_Parent;
}

namespace GameScreens {

class MainMenu : public Plumo::Widget {
 public:
  static constexpr std::int32_t kQuit = 0;
  static constexpr std::int32_t kPlay = 1;
  static constexpr std::int32_t kEscapeKey = 24;

  explicit MainMenu(Plumo::TMainMenu_Parent* parent) : mParentHost(parent) {
    Resize(GameTheater::ScreenRect());
  }

  void AddedToManager(Plumo::WidgetManager* m) override {
    Widget::AddedToManager(m);
    m->SetFocus(this);
  }

  // The game centre is kept up to date while the menu shows.
  void Update() override {
    Widget::Update();
    if (Plumo::TGameCenter* center = Plumo::TInstances::Instance().GameCenter) center->Update();
  }

  void Draw(Plumo::Graphics* g) override {
    const Plumo::Rect button = ButtonRect();
    if (IMAGE_BUTTON_BIG_0 != nullptr) g->DrawImage(IMAGE_BUTTON_BIG_0, button.x, button.y);
    if (FONT_TITLE != nullptr) {
      g->SetFont(FONT_TITLE);
      const std::int32_t w = FONT_TITLE->StringWidth(Plumo::kProgramTitle);
      g->WriteString(Plumo::kProgramTitle, (mWidth - w) / 2, button.y - FONT_TITLE->GetHeight());
    }
  }

  void KeyUp(std::int32_t key) override {
    if (key == kEscapeKey) Quit();
  }
  using Widget::MouseUp;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button,
               std::int32_t clickCount) override {
    (void)clickCount;
    if (button == 0 && ButtonRect().Contains(x, y)) Play();
  }

  void Play() { GameTheater::Stage::Instance().CloseTopActor(kPlay, 0); }
  void Quit() { GameTheater::Stage::Instance().CloseTopActor(kQuit, 0); }

  Plumo::TMainMenu_Parent* GetParentHost() const { return mParentHost; }

 private:
  // The big button, centred; 300 x 80 without its picture.
  Plumo::Rect ButtonRect() {
    const std::int32_t w = IMAGE_BUTTON_BIG_0 != nullptr ? IMAGE_BUTTON_BIG_0->GetWidth() : 300;
    const std::int32_t h = IMAGE_BUTTON_BIG_0 != nullptr ? IMAGE_BUTTON_BIG_0->GetHeight() : 80;
    return Plumo::Rect((mWidth - w) / 2, (mHeight - h) / 2, w, h);
  }

  Plumo::TMainMenu_Parent* mParentHost = nullptr;
};

}  // namespace GameScreens
