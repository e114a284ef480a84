/*
 * Turns the bonus records the profile marks as owned into tabs and lets the player move them in
 * and out of the panel's slots. A click goes through EquipItem or UnequipItem to the bonusDrawer,
 * then RefreshFullState sets the flags that Update uses to fade dimLevel. Drawing and the mouse
 * handlers read those same flags, so they decide both how a tab looks and whether its box reacts.
 * Scrolling changes no item: the slider's value becomes scrollOffset, which is added to each
 * item's y for drawing and for hit tests alike.
 */
#include "game/devices/bonus_ui/bonusSelectorItemView.h"

#include <algorithm>
#include <cmath>

#include "engine/window/KKeys.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/Slider.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kArrowCursor = 0;
constexpr std::int32_t kHandCursor = 1;
// The wheel's step: the single-precision value nearest 0.1.
constexpr double kWheelStep = static_cast<double>(0.1f);

// "Bonus_05": the uid with at least two digits.
std::wstring OwnedKey(std::int32_t uid) { return Plumo::StrFormat(L"Bonus_%02d", uid); }

}  // namespace

bonusSelectorItemView::bonusSelectorItemView() {
  LoadJSON();
  layout.position_x += kOffsetX;
  layout.position_y += kOffsetY;
  LoadImages();
  BuildItemList();
  Resize(0, 0, 0, 0);
  // Item 0 has the largest y, so the two values span the scroll range. With five tabs and a
  // tabsDeltaY of 100, item 0 stands at 400 and item 2 at 200, which leaves 200 to scroll: the two
  // tabs that do not fit.
  if (!items.empty()) scrollTopY = items.front()->y;
  if (items.size() > kVisibleTabs) scrollBottomY = items[items.size() - kVisibleTabs]->y;
}

bonusSelectorItemView::~bonusSelectorItemView() { RemoveAllWidgets(true, false); }

void bonusSelectorItemView::LoadJSON() {
  std::string text;
  if (!ReadBonusLayoutFile(kBonusSelectorItemFile, text)) {
    Plumo::ReportDataProblem("bonusSelectorItem.json: missing or unreadable");
    throw cantLoadFile();
  }
  LoadJSON(text.data(), text.size());
}

void bonusSelectorItemView::LoadJSON(const char* text, std::size_t size) {
  if (!ReadBonusSelectorItemLayout(text, size, layout)) throw cantLoadFile();
}

void bonusSelectorItemView::LoadImages() {
  checkImage = LoadBonusPicture(kCheckPicture);
  // Two cels side by side: the empty box, the ticked box.
  if (Plumo::PlumoImage* check = checkImage.Get()) check->SetNumCols(2);
  tabImage = LoadBonusPicture(kTabPicture);
}

void bonusSelectorItemView::BuildItemList() {
  const std::vector<bonusSystem::BonusRecord> records = bonusSystem::Instance().GetBonuses();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::array<std::int32_t, 3> slotted = ReadBonusSlots();
  items.clear();
  for (const bonusSystem::BonusRecord& record : records) {
    if (record.notSelectable) continue;
    // A profile value of -1, which is also the default for a missing key, means the bonus is not
    // owned. This key pads the uid to two digits while the text keys below do not: uid 5 gives
    // "Bonus_05" but "Bonuses.Tips.5".
    if (profile.GetInteger(OwnedKey(record.uid), -1) == -1) continue;
    auto item = std::make_unique<BonusSelectorItem>();
    item->passive = record.passive;
    item->uid = record.uid;
    // The ticks come from ReadBonusSlots at this point because the panel cannot be reached yet:
    // selector is set after construction.
    item->equipped = std::find(slotted.begin(), slotted.end(), record.uid) != slotted.end();
    item->icon = LoadBonusIcon(record.uid);
    item->tipsText = BonusText(L"Bonuses.Tips." + std::to_wstring(record.uid));
    item->titleText = BonusText(L"Bonuses.Title." + std::to_wstring(record.uid));
    items.push_back(std::move(item));
  }
  // The last item on top, item 0 at the bottom.
  std::int32_t y = 0;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    (*it)->x = 0;
    (*it)->y = y;
    y += layout.tabsDeltaY;
  }
}

void bonusSelectorItemView::Resize(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  Widget::Resize(layout.position_x, layout.position_y, layout.widget_width, layout.widget_height);
}

bonusDrawer* bonusSelectorItemView::Drawer() const {
  return selector != nullptr ? selector->drawer : nullptr;
}

void bonusSelectorItemView::AddedToManager(Plumo::WidgetManager* m) {
  if (m != nullptr) m->SetFocus(this);
  std::int32_t equipped = 0;
  // The panel's current slots add ticks to those found at construction; no tick is taken away
  // here.
  if (bonusDrawer* drawer = Drawer()) {
    const std::vector<std::int32_t> uids = drawer->GetFilledSlotUids();
    for (const auto& item : items)
      if (std::find(uids.begin(), uids.end(), item->uid) != uids.end()) item->equipped = true;
  }
  for (const auto& item : items) equipped += item->equipped ? 1 : 0;
  // If the list opens with three bonuses equipped and more tabs than fit, the other tabs start at
  // full brightness and fade down. With exactly three tabs no fade starts here.
  if (items.size() > kVisibleTabs && equipped >= 3) {
    fadeActive = true;
    allSlotsFull = true;
    slotFreed = false;
  }
}

void bonusSelectorItemView::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  RemoveAllWidgets(true, false);
}

void bonusSelectorItemView::EquipItem(std::int32_t index) {
  bonusDrawer* drawer = Drawer();
  if (drawer == nullptr || index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  BonusSelectorItem& item = *items[static_cast<std::size_t>(index)];
  // The item is marked equipped only after the panel has taken the bonus, so a refusal leaves the
  // tick and the slots in step.
  if (drawer->CountFreeSlots() <= 0 || drawer->IsBonusInSlots(item.uid)) return;
  drawer->PutInFirstFreeSlot(item.uid);
  item.equipped = true;
}

void bonusSelectorItemView::UnequipItem(std::int32_t index) {
  bonusDrawer* drawer = Drawer();
  if (drawer == nullptr || index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  BonusSelectorItem& item = *items[static_cast<std::size_t>(index)];
  if (!drawer->StartRemoving(item.uid)) return;
  item.equipped = false;
  // Keeps this tab at full brightness while the others fade back up. Without the flag it would
  // drop to the dim level the moment its tick went.
  item.justRemoved = true;
}

void bonusSelectorItemView::RefreshFullState() {
  if (items.size() < kVisibleTabs) return;
  const auto equipped =
      std::count_if(items.begin(), items.end(), [](const auto& item) { return item->equipped; });
  // fadeActive covers the whole time in which tabs may be dimmed, not just the change. Exactly one
  // of the other two flags is set here and gives Update its direction.
  fadeActive = true;
  allSlotsFull = equipped >= 3;
  slotFreed = !allSlotsFull;
}

void bonusSelectorItemView::ClearFirstJustRemoved() {
  for (const auto& item : items) {
    if (!item->justRemoved) continue;
    item->justRemoved = false;
    return;
  }
}

void bonusSelectorItemView::SetScrollFromSlider(double value) {
  // Three tabs or fewer fit: nothing scrolls (item 0's height is no range).
  if (items.size() <= kVisibleTabs) {
    scrollOffset = 0;
    return;
  }
  // The offset is zero or negative and moves the tabs up. With a range of 200, a value of 0.5
  // gives -100 and 1.0 gives -200, which brings item 0 to the third visible place. Fractions are
  // cut off.
  scrollOffset = -static_cast<std::int32_t>(
      std::fabs(static_cast<double>(scrollBottomY - scrollTopY) * value));
}

void bonusSelectorItemView::Update() {
  const std::int32_t dy = selector != nullptr ? selector->GetContentOffsetY() : 0;
  Widget::Resize(layout.position_x, layout.position_y + dy, layout.widget_width,
                 layout.widget_height);
  ++mUpdateCount;
  // The fade steps on every second update. Going from 255 to 127 in steps of 4 takes 32 steps, so
  // 64 updates, and the way back takes as many.
  if (!fadeActive || mUpdateCount % 2 != 0) return;
  if (allSlotsFull) {
    dimLevel -= kDimStep;
    if (dimLevel <= kDimmed) {
      // fadeActive stays true here, so the tabs remain dimmed and their boxes inactive until a
      // slot is freed. With both direction flags false, later updates leave dimLevel alone.
      allSlotsFull = false;
      dimLevel = kDimmed;
      ClearFirstJustRemoved();
    }
  } else if (slotFreed) {
    dimLevel += kDimStep;
    if (dimLevel >= kUndimmed) {
      slotFreed = false;
      fadeActive = false;
      dimLevel = kUndimmed;
      ClearFirstJustRemoved();
    }
  }
}

// The width is halved because the picture holds two cels side by side. A click is tested against
// the scrolled position, the same one the box is drawn at.
Plumo::Rect bonusSelectorItemView::CheckBox(const BonusSelectorItem& item) const {
  return Plumo::Rect(item.x + layout.skipCoordOffsetX,
                     item.y + layout.skipCoordOffsetY + scrollOffset, PictureWidth(checkImage) / 2,
                     PictureHeight(checkImage));
}

void bonusSelectorItemView::MouseUp(std::int32_t x, std::int32_t y, std::int32_t) {
  const tutorial& lesson = tutorial::Instance();
  if (lesson.IsActive() && lesson.GetCurrentStepName() == kLockedStep) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const BonusSelectorItem& item = *items[i];
    if (item.passive || !CheckBox(item).Contains(x, y)) continue;
    if (item.equipped) {
      UnequipItem(static_cast<std::int32_t>(i));
      RefreshFullState();
    } else if (!(fadeActive && slotFreed)) {
      EquipItem(static_cast<std::int32_t>(i));
      RefreshFullState();
    }
    return;
  }
}

void bonusSelectorItemView::MouseDown(std::int32_t, std::int32_t, std::int32_t) {}

void bonusSelectorItemView::MouseMove(std::int32_t x, std::int32_t y) {
  bool hand = false;
  for (const auto& item : items) {
    if (item->passive) continue;
    if (!CheckBox(*item).Contains(x, y)) {
      // The loop does not stop at a hit, so that a box the pointer has left loses its highlight in
      // the same pass.
      item->hovered = false;
    } else if (!fadeActive || item->equipped) {
      item->hovered = true;
      hand = true;
    } else {
      item->hovered = false;
      hand = false;
    }
  }
  if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(hand ? kHandCursor : kArrowCursor);
}

void bonusSelectorItemView::MouseWheel(std::int32_t delta) {
  if (selector == nullptr || selector->slider == nullptr) return;
  Plumo::Slider* slider = selector->slider;
  const double value = slider->mValue;
  if (delta >= 0 && value <= 1.0) {
    slider->SetValue(value - kWheelStep);
  } else if (delta < 0 && value >= 0.0) {
    slider->SetValue(value + kWheelStep);
  } else {
    return;
  }
  // The value is read back from the slider, so the list follows what the slider holds after
  // SetValue. Each wheel event moves one step whatever the size of delta; from 0.5, a delta of
  // zero or more goes to about 0.4, towards the top. With three tabs or fewer the list still stays
  // at offset 0.
  selector->SliderValueChanged(bonusSelector::kOkButtonId, slider->mValue);
}

void bonusSelectorItemView::KeyDown(std::int32_t key) {
  if (key != kBonusReloadKey) return;
  try {
    LoadJSON();
  } catch (const cantLoadFile&) {
    Plumo::GameLog(
        "bonusSelectorItemView: bonusSelectorItem.json could not be read again; the list keeps "
        "its layout");
    return;
  }
  Resize(0, 0, 0, 0);
}

}  // namespace gameSystem
