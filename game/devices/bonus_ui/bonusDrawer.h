// The map's panel of the three bonus slots of the current game mode. A show button slides it down
// and back up; a click on a slot opens the bonus chooser, whose list puts bonuses into the slots
// and takes them out with short fades; the chooser's closing saves the slots to the profile.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/shell/StageListener.h"

namespace Plumo {
class ButtonWidget;
class Map;
}  // namespace Plumo

namespace gameSystem {

// One slot of the panel; x, y, width and height are set by every update.
struct BonusSlot {
  std::int32_t uid = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool empty = true;
  Plumo::SharedItemRef<Plumo::PlumoImage> icon;
  bool fadingIn = false;
  // The slot empties when the fade ends.
  bool fadingOut = false;
  std::int32_t alpha = 0;
  std::int32_t iconOffsetX = 0;
  std::int32_t iconOffsetY = 0;
};

class bonusDrawer : public Plumo::Widget,
                    public Plumo::ButtonListener,
                    public GameTheater::StageListener {
 public:
  struct cantLoadFile : std::exception {};

  static constexpr std::int32_t kShowButtonId = 0;
  static constexpr std::int32_t kSlotCount = 3;
  // Clicks this far outside a slot still hit it.
  static constexpr std::int32_t kHitMargin = 10;
  // Fades step once every this many updates, by this much.
  static constexpr std::int32_t kFadePeriod = 10;
  static constexpr std::int32_t kFadeStep = 10;
  static constexpr const wchar_t* kShowButtonTextKey = L"BonusDrawer.ShowButton.Text";
  // The show button's label while the panel is down.
  static constexpr const wchar_t* kBackButtonTextKey = L"BonusDrawer.BackButton.Text";
  static constexpr const char* kBackgroundPicture = "data/bonuses/bg";
  static constexpr const char* kEmptySlotPicture = "data/bonuses/bg_wishes_empty";
  static constexpr const char* kFilledSlotPicture = "data/bonuses/bg_wishes";
  static constexpr const char* kButtonPicture = "data/bonuses/buttons/button_0";
  static constexpr const char* kButtonOverPicture = "data/bonuses/buttons/button_1";
  static constexpr const char* kIconPicture = "data/bonuses/icons/%d";

  // Reads bonusDrawer.json (throws cantLoadFile when it is missing or not JSON), loads the
  // pictures and fills the slots from the profile.
  bonusDrawer();
  ~bonusDrawer() override;

  // The show button, unless the run loop has ended.
  void AddedToManager(Plumo::WidgetManager* m) override;
  // Queues itself for deletion.
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  void Update() override;
  // The slide; the time is not used.
  void UpdateF(float dt) override;
  void Draw(Plumo::Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  // F4 reads the layout again; a broken file keeps the current one.
  void KeyDown(std::int32_t key) override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  // Opens the chooser when the point is on a slot, whatever the button.
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  // Id 0 slides the panel down, or (while it is down or going down) back up.
  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void ButtonMouseMove(std::int32_t id, std::int32_t x, std::int32_t y) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // Reads the file; throws cantLoadFile when it is missing or not JSON.
  void LoadJSON();
  // The same from text in memory.
  void LoadJSON(const char* text, std::size_t size);
  // Writes the slots to the current mode's profile keys, a slot fading out as empty, and saves
  // the profile; the map's chooser flag is cleared.
  void SaveSlots();

  // For the chooser's list.
  std::int32_t CountFreeSlots() const;
  // A slot still fading out counts.
  bool IsBonusInSlots(std::int32_t uid) const;
  void PutInFirstFreeSlot(std::int32_t uid);
  // False when no slot that is not fading in holds the uid.
  bool StartRemoving(std::int32_t uid);
  std::vector<std::int32_t> GetFilledSlotUids() const;

  // The show button reads "back": the panel is down or going down.
  bool ShowsCloseLabel() const;
  // The icon offset of a uid; (0, 0) for one outside the list.
  BonusIconOffset IconOffset(std::int32_t uid) const;
  // The current mode's three profile keys of slot n (1..3).
  static std::wstring SlotKey(std::int32_t n);

  std::vector<std::unique_ptr<BonusSlot>> slots;
  Plumo::SharedItemRef<Plumo::PlumoImage> emptySlotImage;
  // Never drawn: its size is the hit size of a filled slot.
  Plumo::SharedItemRef<Plumo::PlumoImage> filledSlotImage;
  // In panel coordinates, rebuilt by every update.
  std::vector<Plumo::Rect> slotRects;
  // Entry k belongs to uid k.
  std::vector<BonusIconOffset> bonusOffsets;
  Plumo::SharedItemRef<Plumo::PlumoImage> background;
  std::vector<Plumo::SharedItemRef<Plumo::PlumoImage>> showButtonImages;
  // Child; null until the panel is added.
  Plumo::ButtonWidget* showButton = nullptr;
  // The owner map; not owned.
  Plumo::Map* map = nullptr;
  BonusDrawerLayout layout;
  bool movingDown = false;
  // Reached the open position; stays set while sliding back up.
  bool isOpen = false;
  bool movingUp = false;
  // The chooser this panel opened is on the Stage.
  bool selectorOpen = false;

 private:
  void LoadImages();
  void FillSlotsFromProfile();
  void LoadSlotImages();
  void CreateShowButton();
  void StepFades();
  void CompactSlots();
  void ApplyLayout();
  void OpenSelector();
};

}  // namespace gameSystem
