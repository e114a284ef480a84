// The full-screen window in which the player picks a free new look for the club's floor or walls:
// a tab per part not yet upgraded, two option tokens per part that preview the look under the
// pointer, and a press that keeps the choice as a pending value and lets the level run on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/Dialog.h"
#include "framework/controls/DialogButton.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/TUpgradeBttn.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

class Inter_upg_Window : public Dialog {
 public:
  static constexpr std::int32_t kDialogId = 237;
  static constexpr std::int32_t kFloorTabId = 0;
  static constexpr std::int32_t kWallsTabId = 1;
  static constexpr std::int32_t kFloorLevel1Id = 4;
  static constexpr std::int32_t kFloorLevel2Id = 5;
  static constexpr std::int32_t kWallsLevel1Id = 6;
  static constexpr std::int32_t kWallsLevel2Id = 7;
  // Entries of buttonShown.
  enum Shown : std::size_t { kFloorTab, kWallsTab, kFloor1, kFloor2, kWalls1, kWalls2 };

  // Reads which parts the current stage has upgraded already.
  Inter_upg_Window();
  ~Inter_upg_Window() override;

  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  // Once per tick: the arrows' replay, the buttons' layout and the fade of the shown pair.
  void Update() override;
  // Once per frame: the tweens run; the buttons show once the panel is faded in far enough.
  void UpdateF(float dt) override;
  void Draw(Graphics* g) override;
  using Dialog::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  using Widget::DrawOverlay;
  // The labels, the option digits, the bubbles and the main text, faded with the panel.
  void DrawOverlay(Graphics* g, std::int32_t priority) override;

  void ButtonDepress(std::int32_t id) override;
  // The room previews the option under the pointer.
  void ButtonMouseEnter(std::int32_t id) override;
  void ButtonMouseLeave(std::int32_t id) override;

  // The six buttons in the order of buttonShown.
  std::array<ButtonWidget*, 6> Buttons() const;

  TweenEffect infoTween;
  std::int32_t infoRestOffset = 0;
  SharedItemRef<PlumoImage> floorTabImage;
  SharedItemRef<PlumoImage> wallsTabImage;
  SharedItemRef<PlumoImage> levelButtonImage;
  SharedItemRef<PlumoImage> panelImage;
  std::unique_ptr<DialogButton> floorTab;
  std::unique_ptr<DialogButton> wallsTab;
  std::unique_ptr<TUpgradeBttn> floorLevel1Button;
  std::unique_ptr<TUpgradeBttn> floorLevel2Button;
  std::unique_ptr<TUpgradeBttn> wallsLevel1Button;
  std::unique_ptr<TUpgradeBttn> wallsLevel2Button;
  std::int32_t fadeStep = 20;
  std::array<bool, 6> buttonShown{true, true, false, false, false, false};
  // A level button was pressed: the choice stands.
  bool closing = false;
  // Floor arrow, walls arrow.
  std::vector<std::unique_ptr<TweenEffect>> arrows;

 private:
  // The panel's offset now, less its resting offset.
  std::int32_t OffsetY() const;
  // The floor (part 0) or walls (part 1) record of the running level; null without one.
  static interierManager::sUpgrade* Record(std::int32_t part);
  // Shows one pair of level buttons and restarts its fade.
  void ShowPair(bool floor);
  void FadePair(TUpgradeBttn& first, TUpgradeBttn& second);
  void Choose(std::int32_t id);
};

}  // namespace Plumo
