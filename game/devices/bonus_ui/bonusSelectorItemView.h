// The scrolling list of the bonus chooser: a tab for every owned bonus that may be chosen, with its
// icon, title and description and either a check box (the bonus needs a slot) or the passive
// text. A box click puts the bonus into the panel's first free slot or takes it out; while all
// three slots are full the tabs that cannot be chosen dim.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/devices/bonus_ui/BonusUiSupport.h"

namespace gameSystem {

class bonusDrawer;
class bonusSelector;

// One tab; x is always 0.
struct BonusSelectorItem {
  std::int32_t x = 0;
  std::int32_t y = 0;
  BonusPicture icon;
  std::wstring tipsText;
  std::wstring titleText;
  bool passive = false;
  std::int32_t uid = -1;
  bool equipped = false;
  // Taken out by the player; cleared at the end of the next dim fade.
  bool justRemoved = false;
  // The pointer is over the check box.
  bool hovered = false;
};

class bonusSelectorItemView : public Plumo::Widget, public Plumo::ButtonListener {
 public:
  struct cantLoadFile : std::exception {};

  // The list stands this far right of and below its file position.
  static constexpr std::int32_t kOffsetX = 187;
  static constexpr std::int32_t kOffsetY = 146;
  static constexpr std::size_t kVisibleTabs = 3;
  static constexpr std::int32_t kDimmed = 127;
  static constexpr std::int32_t kUndimmed = 255;
  static constexpr std::int32_t kDimStep = 4;
  static constexpr const char* kCheckPicture = "data/bonuses/checked";
  static constexpr const char* kTabPicture = "data/bonuses/bonus_tab";
  static constexpr const wchar_t* kPassiveTextKey = L"BonusSelector.passive.Text";
  // Clicks change nothing while the tutorial shows this step.
  static constexpr const char* kLockedStep = "GAME_SECOND_TUTORIAL_INTRO";

  // Reads bonusSelectorItem.json (throws cantLoadFile when it is missing or not JSON) and lists
  // the owned bonuses.
  bonusSelectorItemView();
  ~bonusSelectorItemView() override;

  // Takes the focus and marks the slotted bonuses.
  void AddedToManager(Plumo::WidgetManager* m) override;
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  // Follows the window's opening and steps the dimming.
  void Update() override;
  void Draw(Plumo::Graphics* g) override;
  // Always the layout's rectangle.
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  // F4 reads the layout again; a broken file keeps the current one.
  void KeyDown(std::int32_t key) override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseWheel(std::int32_t delta) override;

  void LoadJSON();
  void LoadJSON(const char* text, std::size_t size);
  // Into the panel's first free slot; nothing for an index outside the list, no free slot or a
  // bonus already slotted.
  void EquipItem(std::int32_t index);
  // Out of its slot; nothing for an index outside the list or a slot still fading in.
  void UnequipItem(std::int32_t index);
  // Starts dimming when three are equipped, else undimming.
  void RefreshFullState();
  void ClearFirstJustRemoved();
  // 0.0 shows the top of the list, 1.0 item 0 at the bottom.
  void SetScrollFromSlider(double value);
  // The item's check box in list coordinates.
  Plumo::Rect CheckBox(const BonusSelectorItem& item) const;
  // The window's panel, or null.
  bonusDrawer* Drawer() const;

  BonusPicture checkImage;
  BonusPicture tabImage;
  std::int32_t scrollTopY = 0;
  std::int32_t scrollBottomY = 0;
  // Never above 0.
  std::int32_t scrollOffset = 0;
  std::vector<std::unique_ptr<BonusSelectorItem>> items;
  // The owning window; not owned.
  bonusSelector* selector = nullptr;
  // The positions include the offsets of construction.
  BonusSelectorItemLayout layout;
  bool fadeActive = false;
  bool allSlotsFull = false;
  bool slotFreed = false;
  std::int32_t dimLevel = kUndimmed;

 private:
  void LoadImages();
  void BuildItemList();
  void DrawItem(Plumo::Graphics* g, const BonusSelectorItem& item, std::int32_t alpha);
  std::int32_t EffectAlpha() const;
};

}  // namespace gameSystem
