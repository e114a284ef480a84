// Drawing and choosing the look of one piece of the room.
#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtils.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"

namespace Plumo {

namespace {

// Where the survival counter's text starts, and how far the smile overlaps the plate's left.
constexpr std::int32_t kCounterTextX = 910;
constexpr std::int32_t kCounterTextY = 10;
constexpr std::int32_t kScreenRight = 1024;
constexpr std::int32_t kSmileShift = 10;

}  // namespace

interierManager::sUpgrade::~sUpgrade() = default;

// The look picks the picture here, and the piece kind decides whether anything goes on top of it.
void interierManager::sUpgrade::Draw(Graphics& g) {
  DrawFrame(g, level, 0);
  // The extras go on after the wall picture, so the door and the counter lie over it. A record
  // without an owner shows its picture alone.
  if (part == kWallsPart && owner != nullptr) owner->DrawWallExtras(g);
}

void interierManager::sUpgrade::SetLevel(std::int32_t value) {
  // A request for 5 is kept as 2. The chime sounds on each call, even when the look stays the
  // same.
  level = ClampInteriorLevel(value);
  screenshared::Play(SoundIds::Upgrade1);
}

void interierManager::DrawWallExtras(Graphics& g) {
  if (doorPlaced && !doorImage.empty() && doorImage.front().Get() != nullptr)
    g.DrawImageCel(doorImage.front().Get(), doorX, doorY, doorFrame);
  if (!Levels_Manager::Instance().IsSurvival()) return;
  PlumoImage* plate = survivalIcon.Get();
  // A missing plate measures 0 by 0. With a plate 120 wide and 60 high and a smile 40 high, the
  // plate starts at x 904 and the smile at (914, 10), centred on the plate's height.
  const std::int32_t plateWidth = plate != nullptr ? plate->GetWidth() : 0;
  const std::int32_t plateHeight = plate != nullptr ? plate->GetHeight() : 0;
  if (plate != nullptr) g.DrawImage(plate, kScreenRight - plateWidth, 0);
  if (PlumoImage* smile = smileDownIcon.Get())
    g.DrawImage(smile, kScreenRight + kSmileShift - plateWidth,
                plateHeight / 2 - smile->GetHeight() / 2);
  // Without the walls' game there are no counts to show, so the pictures stand without the text.
  const TGame* level = wallsRecord != nullptr ? wallsRecord->game : nullptr;
  if (level == nullptr) return;
  g.SetFont(FONT_MAIN);
  g.DrawStringPlain(StrFormat(L"%d / %d", level->angryClients, level->angryLimit), kCounterTextX,
                    kCounterTextY);
}

}  // namespace Plumo
