// The level's mouse: presses and releases with what the cursor carries, moves and drags.
#include <algorithm>
#include <cstdlib>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/club/Task_UI_tablo.h"

namespace {

// A release this far from the press (in x or y) after a drag counts as a new press.
constexpr std::int32_t kDragPress = 40;
constexpr std::int32_t kMaxMoveX = 1024;
// The middle button is a positive number like the left one, so MouseDown has to exclude it by
// value.
constexpr std::int32_t kMiddleButton = 3;

}  // namespace

// A positive button acts on what lies under the pointer and then on what the cursor carries, while
// a negative one puts back what is carried. The held client and object are looked up again after
// each step that can change them.
void TGame::MouseDown(std::int32_t x, std::int32_t y, std::int32_t button) {
  if (won || startBannerActive) return;
  // A sign may have come up under a pointer that has not moved since: the press decides.
  HoverDevicesAt(x, y);
  Plumo::Client* selected = clientsManager != nullptr ? clientsManager->heldClient : nullptr;
  if (button > 0 && button != kMiddleButton) {
    Plumo::TDevice* hit = FindObjectAt(x, y);
    if (hit != nullptr) {
      dragX = pressX = x;
      dragY = pressY = y;
      // A working device takes the press only while its clientWorking is set; an idle one takes it
      // in either case.
      if (!hit->working || hit->clientWorking) hit->MouseDown();
      // The press ends here, so whatever the cursor carries stays in hand and buttonLetter,
      // dragging and clickReady keep their values.
      if (dynamic_cast<Plumo::Task_UI_tablo*>(hit) != nullptr) return;
      auto* item = dynamic_cast<Plumo::HandObject*>(hit);
      if (item != nullptr && item->IsInUseState() && item->instanceId == heldObjectId)
        SelectHandObjectHolder(heldObjectId);
      // A set clickConsumed holds back one client click and is then cleared, so the following
      // press reaches clients again.
      if (!clickConsumed) {
        ClickClientAt(x, y);
      } else {
        clickConsumed = 0;
      }
    } else if (button == 1) {
      ClickClientAt(x, y);
    }
    // Update counts clickCooldown ticks before setting this again, and MouseUp gives staff to a
    // device only while it is set.
    clickReady = 0;
    selected = clientsManager != nullptr ? clientsManager->heldClient : nullptr;
    if (Plumo::HandObject* held = FindHandObjectById(heldObjectId)) {
      if (held->IsInUseState()) {
        if (dynamic_cast<Plumo::HandObject*>(hit) == nullptr) PlayFoodFlySound();
      } else if (held->handKind == Plumo::HAND_CLIENT && selected != nullptr &&
                 deviceSystem != nullptr) {
        if (Plumo::TDevice* target = deviceSystem->FindDropTarget(selected, x, y))
          target->MouseDown();
      }
    }
    selected = clientsManager != nullptr ? clientsManager->heldClient : nullptr;
    const std::int32_t kind = GetHandObjectKindById(heldObjectId);
    if (kind == Plumo::HAND_STAFF) {
      if (hit == nullptr) SendClientToDevice(staffSourceDevice);
    } else if (kind == Plumo::HAND_TOWEL || kind == Plumo::HAND_JUICE ||
               kind == Plumo::HAND_PLATE) {
      // pickedUpThisClick, tested below, keeps a client picked up by this very press from being
      // sent straight back to its device.
      PlayFoodFlySound();
    } else if (kind == Plumo::HAND_CLIENT && !pickedUpThisClick && selected != nullptr) {
      PlayActionSound();
      SendClientToDevice(selected->device);
    }
    pickedUpThisClick = 0;
  } else if (button < 0) {
    if (Plumo::HandObject* held = FindHandObjectById(heldObjectId)) {
      if (held->handKind == Plumo::HAND_STAFF) {
        SendClientToDevice(staffSourceDevice);
      } else if (held->IsInUseState()) {
        held->ReturnToHolder();
      } else if (held->handKind == Plumo::HAND_CLIENT) {
        if (selected == nullptr) {
          // The hand carries a client that the manager does not name as held. Restoring the link
          // is all this press does; a later one can send the client back.
          if (clientsManager != nullptr) clientsManager->heldClient = held->carriedClient;
          return;
        }
        SendClientToDevice(selected->device);
      }
    } else {
      RightClickClientAt(x, y);
      Plumo::TDevice* hit = FindObjectAt(x, y);
      auto* item = dynamic_cast<Plumo::HandObject*>(hit);
      if (item != nullptr && item->IsInUseState()) {
        Plumo::Client* wanting = clientsManager != nullptr
                                     ? clientsManager->FindClientForHandObject(item->handKind)
                                     : nullptr;
        if (wanting != nullptr && wanting->device != nullptr) {
          // The item has to be taken into the hand first, because SendToDevice is called on
          // whatever heldObjectId names afterwards.
          item->MouseDown();
          SelectHandObjectHolder(item->instanceId);
          if (Plumo::HandObject* taken = FindHandObjectById(heldObjectId))
            taken->SendToDevice(wanting->device);
        } else {
          PlayActionSound();
        }
      } else if (hit != nullptr) {
        hit->CancelStaffCall();
      }
    }
  }
  // The letter 'n' means no button was down, so the drag point starts from the last pointer
  // position.
  if (buttonLetter == 'n') {
    dragX = moveX;
    dragY = moveY;
  }
  dragging = 0;
  if (button == kMiddleButton) {
    buttonLetter = 'm';
  } else if (button > 0) {
    buttonLetter = 'l';
  } else if (button < 0) {
    buttonLetter = 'r';
  }
}

void TGame::MouseUp(std::int32_t x, std::int32_t y, std::int32_t button) {
  pickedUpThisClick = 0;
  if (button > 0 && FindHandObjectById(heldObjectId) != nullptr) {
    Plumo::TDevice* target = FindObjectAt(x, y);
    const bool far = std::abs(pressX - x) > kDragPress || std::abs(pressY - y) > kDragPress;
    // Pressed at x 100, a release at 140 is still near and one at 141 is far. The far one is
    // replayed as a press, provided the target has no hand object of its own.
    if (far && dragging && target != nullptr && target->handObjectId <= -1) MouseDown(x, y, button);
    // A replayed press that ran to its end has cleared clickReady and dragging, so one release
    // does not give the staff twice.
    if (GetHandObjectKindById(heldObjectId) == Plumo::HAND_STAFF && clickReady) {
      target = FindObjectAt(x, y);
      if (target != nullptr && target != staffSourceDevice && dragging && target->clickable &&
          (staffSourceDevice == nullptr || target->instanceId != staffSourceDevice->instanceId))
        target->MouseDown();
    }
  }
  if (buttonLetter != 'n') {
    moveX = dragX;
    moveY = dragY;
  }
  buttonLetter = 'n';
  // A cooldown still running starts over from the release.
  clickCooldownCounter = 0;
  dragging = 0;
  SortStaticObjects();
}

void TGame::MouseMove(std::int32_t x, std::int32_t y) {
  moveX = std::clamp(x, 0, kMaxMoveX);
  moveY = y;
  UpdateHover(moveX, y);
}

void TGame::MouseDrag(std::int32_t x, std::int32_t y) {
  dragX = x;
  dragY = y;
  dragging = 1;
  UpdateHover(x, y);
}
