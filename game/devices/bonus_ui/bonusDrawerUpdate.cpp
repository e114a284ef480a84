// The panel's updates, drawing and input.
#include <exception>

#include "engine/window/KKeys.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/data/DataLog.h"
#include "game/devices/bonus_ui/BonusUiSupport.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/map/Map.h"
#include "game/shell/Stage.h"

namespace gameSystem {

void bonusDrawer::Update() {
  // Lifts the disabling done in CreateShowButton; without a map the button was never disabled
  // there.
  if (map != nullptr && !map->mNewBonusExpected && showButton != nullptr)
    showButton->mDisabled = false;
  WidgetContainer::Update();
  slotRects.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    BonusSlot& slot = *slots[i];
    // The picture sets the clickable size, so a slot's rectangle can change when it is filled or
    // emptied.
    const BonusPicture& size = !slot.empty && slot.uid != -1 ? filledSlotImage : emptySlotImage;
    // With an offset of 20 and a delta of 70 the slots stand at x 20, 90 and 160.
    slot.x = layout.slotsDrawOffsetX + static_cast<std::int32_t>(i) * layout.slotsDeltaX;
    slot.y = layout.slotsDrawOffsetY;
    slot.width = PictureWidth(size);
    slot.height = PictureHeight(size);
    slotRects.emplace_back(slot.x, slot.y, slot.width, slot.height);
  }
  if (mUpdateCount % kFadePeriod == 0) StepFades();
}

void bonusDrawer::StepFades() {
  bool emptied = false;
  for (const auto& slot : slots) {
    if (slot->empty) continue;
    // The two fades never overlap: StartRemoving refuses a slot that is fading in, and
    // PutInFirstFreeSlot takes only empty ones.
    if (slot->fadingIn) {
      slot->alpha += kFadeStep;
      if (slot->alpha >= Plumo::Color::kOpaque) {
        slot->alpha = Plumo::Color::kOpaque;
        slot->fadingIn = false;
      }
    } else if (slot->fadingOut) {
      slot->alpha -= kFadeStep;
      // Alpha need not be a multiple of the step: 3 drops to -7 and is set to 0 here. All slot
      // fields are reset together, so the slot can be filled again.
      if (slot->alpha < 1) {
        slot->alpha = 0;
        slot->fadingOut = false;
        slot->empty = true;
        slot->uid = -1;
        slot->icon = BonusPicture();
        emptied = true;
      }
    }
  }
  // After the walk, so that no slot steps twice or is passed over in one update.
  if (emptied) CompactSlots();
}

void bonusDrawer::UpdateF(float) {
  if (movingDown) {
    // The test comes before the move, so the panel passes its goal and is set back one call later.
    // With a goal of 0 and a velocity of 30, y goes from -10 to 20, then to 0, and only then is
    // isOpen set. The velocity must be positive for the slide to end.
    if (mY > layout.goDownPosition_y) {
      mY = layout.goDownPosition_y;
      movingDown = false;
      isOpen = true;
    } else {
      mY += layout.goDownAnimVelocity;
    }
    // Goes through Resize so that the show button is placed again along with the panel.
    Resize(mX, mY, mWidth, mHeight);
  } else if (movingUp) {
    if (mY < layout.position_y) {
      mY = layout.position_y;
      isOpen = false;
      movingUp = false;
    } else {
      mY -= layout.goDownAnimVelocity;
    }
    Resize(mX, mY, mWidth, mHeight);
  }
}

void bonusDrawer::Draw(Plumo::Graphics* g) {
  g->DrawImage(background.Get(), 0, 0);
  for (const auto& slot : slots) {
    if (slot->empty) {
      g->DrawImage(emptySlotImage.Get(), slot->x, slot->y);
      continue;
    }
    // Colouring is on only for the icon, so that its alpha applies the fade; it is switched off
    // again so that later pictures are not tinted or faded.
    g->SetColorizeImages(true);
    g->SetColor(Plumo::Color(255, 255, 255, slot->alpha));
    g->DrawImage(slot->icon.Get(), slot->x + slot->iconOffsetX, slot->y + slot->iconOffsetY);
    g->SetColorizeImages(false);
  }
}

void bonusDrawer::KeyDown(std::int32_t key) {
  if (key != kBonusReloadKey) return;
  // A key any player can press: a broken file is logged and the current layout stays.
  try {
    LoadJSON();
  } catch (const cantLoadFile&) {
    Plumo::GameLog(
        "bonusDrawer: bonusDrawer.json could not be read again; the panel keeps its layout");
    return;
  }
  ApplyLayout();
}

void bonusDrawer::MouseDown(std::int32_t x, std::int32_t y, std::int32_t) {
  for (const Plumo::Rect& rect : slotRects) {
    // The left and top edges count, the right and bottom ones do not: a slot at x 100 with width
    // 50 accepts 90 to 159. Before the first update there are no rectangles, so no click hits.
    const bool inside = x >= rect.x - kHitMargin && x < rect.x + rect.width + kHitMargin &&
                        y >= rect.y - kHitMargin && y < rect.y + rect.height + kHitMargin;
    if (inside && !selectorOpen) {
      OpenSelector();
      return;
    }
  }
}

void bonusDrawer::OpenSelector() {
  bonusSelector* selector = nullptr;
  // The window first, so that a window that cannot be made leaves no flag set.
  try {
    selector = new bonusSelector();
  } catch (const std::exception&) {
    Plumo::GameLog("bonusDrawer: the bonus chooser could not be made");
    return;
  }
  // The chooser gets its panel and the flags are set before the Stage shows it, so they already
  // hold if showing it calls back into this panel.
  selector->drawer = this;
  selectorOpen = true;
  if (map != nullptr) map->mBonusSelectorOpen = true;
  GameTheater::Stage::Instance().ShowActor(L"bonusSelector", selector, this, false,
                                           GameTheater::Stage::kNoTransition);
}

}  // namespace gameSystem
