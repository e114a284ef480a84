/*
 * Builds the panel of bonus slots, keeps its slot list and moves it between the profile and the
 * screen. The constructor reads layout, pictures and slots in that order; the show button follows
 * when the panel joins a widget manager. Button presses only set the direction flags, and the
 * slide itself runs in UpdateF. The slot methods likewise only start fades, which Update carries
 * on and finishes. Filled slots are kept in front of empty ones, and SaveSlots writes them by
 * position.
 */
#include "game/devices/bonus_ui/bonusDrawer.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/util/Color.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonus_ui/BonusUiSupport.h"
#include "game/map/Map.h"
#include "game/shell/ResourceIds.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

bonusDrawer::bonusDrawer() {
  // The show button hangs below the panel's rectangle.
  mClip = false;
  // The layout comes first because ApplyLayout and the icon offsets of the slots use it. If it
  // throws, the panel is never built and the destructor does not run.
  LoadJSON();
  LoadImages();
  ApplyLayout();
  FillSlotsFromProfile();
  LoadSlotImages();
}

bonusDrawer::~bonusDrawer() {
  tutorial& lesson = tutorial::Instance();
  // The tutorial may already point at a newer panel, so its pointer is cleared only when it is
  // this one.
  if (lesson.activeBonusDrawer == this) lesson.activeBonusDrawer = nullptr;
  RemoveAllWidgets(true, false);
  showButton = nullptr;
}

void bonusDrawer::LoadJSON() {
  std::string text;
  if (!ReadBonusLayoutFile(kBonusDrawerFile, text)) {
    Plumo::ReportDataProblem("bonusDrawer.json: missing or unreadable");
    throw cantLoadFile();
  }
  LoadJSON(text.data(), text.size());
}

void bonusDrawer::LoadJSON(const char* text, std::size_t size) {
  // The reader writes nothing on failure, so layout and bonusOffsets keep their earlier values
  // when this throws.
  if (!ReadBonusDrawerLayout(text, size, layout, bonusOffsets)) throw cantLoadFile();
}

void bonusDrawer::LoadImages() {
  background = LoadBonusPicture(kBackgroundPicture);
  // CreateShowButton indexes entries 0 and 1, so this list has to hold both.
  showButtonImages = {LoadBonusPicture(kButtonPicture), LoadBonusPicture(kButtonOverPicture)};
}

void bonusDrawer::ApplyLayout() {
  Resize(layout.position_x, layout.position_y, layout.widget_width, layout.widget_height);
}

BonusIconOffset bonusDrawer::IconOffset(std::int32_t uid) const {
  // Uids come from the profile and the catalogue: a negative one or one past the list has none.
  if (uid < 0 || static_cast<std::size_t>(uid) >= bonusOffsets.size()) return {0, 0};
  return bonusOffsets[static_cast<std::size_t>(uid)];
}

std::wstring bonusDrawer::SlotKey(std::int32_t n) { return BonusSlotKey(n); }

void bonusDrawer::FillSlotsFromProfile() {
  const std::vector<bonusSystem::BonusRecord> records = bonusSystem::Instance().GetBonuses();
  slots.clear();
  for (const std::int32_t value : ReadBonusSlots()) {
    // Skipped values leave no gap: stored values 4, -1, 7 become slots 4, 7 and an empty one,
    // provided both bonuses are usable.
    if (value == -1) continue;
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
      return record.uid == value && !record.passive;
    });
    // A uid that is unknown or belongs to a passive bonus is dropped, and the next SaveSlots then
    // writes the slots without it.
    if (found == records.end()) continue;
    auto slot = std::make_unique<BonusSlot>();
    slot->uid = value;
    slot->empty = false;
    // Slots restored from the profile show at once; only bonuses put in later fade in.
    slot->alpha = Plumo::Color::kOpaque;
    const BonusIconOffset offset = IconOffset(value);
    slot->iconOffsetX = offset.first;
    slot->iconOffsetY = offset.second;
    slots.push_back(std::move(slot));
  }
  while (slots.size() < static_cast<std::size_t>(kSlotCount))
    slots.push_back(std::make_unique<BonusSlot>());
}

void bonusDrawer::LoadSlotImages() {
  for (const auto& slot : slots)
    if (!slot->empty && slot->uid != -1) slot->icon = LoadBonusIcon(slot->uid);
  emptySlotImage = LoadBonusPicture(kEmptySlotPicture);
  filledSlotImage = LoadBonusPicture(kFilledSlotPicture);
}

void bonusDrawer::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  // The constructor gets here before the button exists, so then only the panel itself is sized.
  if (showButton == nullptr || showButtonImages.empty()) return;
  showButton->Resize(layout.showButton_x, layout.showButton_y, PictureWidth(showButtonImages[0]),
                     PictureHeight(showButtonImages[0]));
}

void bonusDrawer::AddedToManager(Plumo::WidgetManager*) {
  if (Plumo::gApp != nullptr && Plumo::gApp->HasRunLoopEnded()) return;
  CreateShowButton();
}

void bonusDrawer::CreateShowButton() {
  // Being added a second time must not create a second button.
  if (showButton != nullptr) return;
  auto* button = new Plumo::ButtonWidget(kShowButtonId, this);
  button->SetFont(FONT_MAIN);
  button->mLabel = BonusText(kShowButtonTextKey);
  button->SetColors(kBonusLabelColors, 2);
  // The button gets bare pointers; the references in showButtonImages keep the pictures alive
  // while it uses them.
  button->mButtonImage = showButtonImages[0].Get();
  button->mOverImage = showButtonImages[1].Get();
  button->mDownImage = showButtonImages[1].Get();
  button->mHandCursor = true;
  showButton = button;
  AddWidget(button);
  // Update enables the button again once the map no longer expects a new bonus.
  if (map != nullptr && map->mNewBonusExpected) button->SetDisabled(true);
  button->Resize(layout.showButton_x, layout.showButton_y, PictureWidth(showButtonImages[0]),
                 PictureHeight(showButtonImages[0]));
}

void bonusDrawer::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  // Deletion is queued, not done here, because a method of this object is still running. The panel
  // must therefore be created with new.
  if (Plumo::gApp != nullptr) Plumo::gApp->QueueForDeletion(this);
}

void bonusDrawer::ButtonDepress(std::int32_t id) {
  if (id != kShowButtonId) return;
  // isOpen stays set while the panel slides up from its open position, so a press then just lets
  // it go on up. A press halfway down turns it back, since movingDown is set.
  if (!movingDown && !isOpen) {
    movingDown = true;
    movingUp = false;
    if (showButton != nullptr) showButton->mLabel = BonusText(kBackButtonTextKey);
    return;
  }
  if (showButton != nullptr) showButton->mLabel = BonusText(kShowButtonTextKey);
  movingUp = true;
  movingDown = false;
}

bool bonusDrawer::ShowsCloseLabel() const {
  return showButton != nullptr && (movingDown || (isOpen && !movingUp));
}

void bonusDrawer::ButtonMouseEnter(std::int32_t id) {
  if (id == kShowButtonId && map != nullptr) map->DismissPopup();
}

void bonusDrawer::ButtonMouseMove(std::int32_t, std::int32_t, std::int32_t) {}

void bonusDrawer::MouseMove(std::int32_t, std::int32_t) {
  if (map != nullptr) map->DismissPopup();
}

void bonusDrawer::MouseUp(std::int32_t, std::int32_t, std::int32_t) {}

void bonusDrawer::OnActorClosed(std::wstring name, std::int32_t) {
  // The name has to match the one OpenSelector shows the window under. Until the flag is cleared,
  // MouseDown opens no further chooser.
  if (name == L"bonusSelector") selectorOpen = false;
}

void bonusDrawer::SaveSlots() {
  if (map != nullptr) map->mBonusSelectorOpen = false;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // A slot still fading out has been emptied by the player: it is saved empty.
  for (std::size_t i = 0; i < slots.size(); ++i)
    profile.SetInteger(SlotKey(static_cast<std::int32_t>(i) + 1),
                       slots[i]->empty || slots[i]->fadingOut ? -1 : slots[i]->uid);
  if (!profile.SaveUser()) Plumo::GameLog("bonusDrawer: the profile could not be saved");
}

std::int32_t bonusDrawer::CountFreeSlots() const {
  return static_cast<std::int32_t>(std::count_if(slots.begin(), slots.end(), [](const auto& s) {
    // A slot fading out still has empty unset, so it becomes free only when its fade ends.
    return s->empty && !s->fadingIn && !s->fadingOut;
  }));
}

bool bonusDrawer::IsBonusInSlots(std::int32_t uid) const {
  // An empty slot's -1 names no bonus.
  return std::any_of(slots.begin(), slots.end(),
                     [&](const auto& s) { return !s->empty && s->uid == uid; });
}

// Does nothing when no slot is free and does not look for duplicates; CountFreeSlots and
// IsBonusInSlots let the caller check both beforehand. The slot counts as filled at once, while
// its alpha climbs from 0.
void bonusDrawer::PutInFirstFreeSlot(std::int32_t uid) {
  for (const auto& slot : slots) {
    if (!slot->empty || slot->fadingOut) continue;
    slot->empty = false;
    slot->uid = uid;
    slot->icon = LoadBonusIcon(uid);
    slot->fadingIn = true;
    const BonusIconOffset offset = IconOffset(uid);
    slot->iconOffsetX = offset.first;
    slot->iconOffsetY = offset.second;
    return;
  }
}

bool bonusDrawer::StartRemoving(std::int32_t uid) {
  for (const auto& slot : slots) {
    if (slot->empty || slot->uid != uid || slot->fadingIn) continue;
    // The slot keeps its uid and icon until the fade ends, so both can still be drawn. A second
    // call during the fade returns true again without restarting it.
    slot->fadingOut = true;
    return true;
  }
  return false;
}

std::vector<std::int32_t> bonusDrawer::GetFilledSlotUids() const {
  std::vector<std::int32_t> uids;
  for (const auto& slot : slots)
    if (!slot->empty) uids.push_back(slot->uid);
  return uids;
}

void bonusDrawer::CompactSlots() {
  // Keeps the order of the filled slots: empty, 7, 4 becomes 7, 4, empty. Only the owning pointers
  // move, so the address of a BonusSlot stays valid.
  std::stable_partition(slots.begin(), slots.end(), [](const auto& s) { return !s->empty; });
}

}  // namespace gameSystem
