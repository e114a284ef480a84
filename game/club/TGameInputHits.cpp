// What lies under the pointer: the clickable object a press goes to, the hovered devices and
// client, and the clients a left or right click lands on.
#include <algorithm>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/menus/interior/interierManager.h"
#include "game/tutorial/tutorial.h"

namespace {

// Works out what a point on the floor touches and acts on it. FindObjectAt gathers candidates from
// the managers and lets Beats choose one, while UpdateHover refreshes the drop target, the hovered
// devices and client, and the cursor. The two click methods deal only with clients standing in the
// club and test them by ClickRect, whereas hovering asks the client's own MouseOver. Hover and
// click therefore need not agree at a client's edge.
constexpr int kHandCursor = 1;

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. Rectangles side by
// side never share a point, and an empty one is never hit.
bool Contains(const Plumo::Rect& r, std::int32_t x, std::int32_t y) {
  return r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height;
}

template <class T>
bool Is(Plumo::Object* o) {
  return dynamic_cast<T*>(o) != nullptr;
}

// Whatever is not a TDevice gets -1, so two such objects tie and the one found first stays.
std::int32_t OwnPriority(Plumo::Object* o) {
  auto* device = dynamic_cast<Plumo::TDevice*>(o);
  return device != nullptr ? device->clickPriority : -1;
}

// c takes the place of the best hit b: a hand object counts two over a device, a staff member
// one; otherwise the own priorities compare, ties keeping b.
bool Beats(Plumo::Object* c, Plumo::Object* b) {
  std::int32_t pc = OwnPriority(c);
  std::int32_t pb = OwnPriority(b);
  const bool hc = Is<Plumo::HandObject>(c), hb = Is<Plumo::HandObject>(b);
  const bool sc = Is<Plumo::Staff>(c), sb = Is<Plumo::Staff>(b);
  // Applies when just one of the two is a hand object and the other is a device. Against a device
  // of priority 3 the hand object counts 5, as challenger or as holder, so it wins in either
  // order.
  if (hc != hb && (hc ? Is<Plumo::TDevice>(b) : Is<Plumo::TDevice>(c))) {
    if (hc) {
      pc = pb + 2;
    } else {
      pb = pc + 2;
    }
  } else if (sc != sb && (sc ? Is<Plumo::TDevice>(b) : Is<Plumo::TDevice>(c))) {
    if (sc) {
      pc = pb + 1;
    } else {
      pb = pc + 1;
    }
  }
  return pc > pb;
}

// The rectangle a click on a standing client tests.
Plumo::Rect ClickRect(const Plumo::Client& c) {
  // c.x is the middle of the client and c.y its foot. With x 300, offsetX 10 and width 60 this is
  // 300 - 40 + 10 = 270, half a width to the left; the offset cancels out apart from its part in
  // the rounding.
  const std::int32_t left =
      Plumo::TruncFloat(c.x - static_cast<float>(c.offsetX + c.width / 2)) + c.offsetX;
  const std::int32_t top =
      Plumo::TruncFloat(c.y - static_cast<float>(c.offsetY + c.height)) + c.offsetY;
  return Plumo::Rect(left, top, c.width, c.height);
}

}  // namespace

// The cast comes after the contest. If the winner is not a TDevice the result is null, even when a
// device lies under the same point.
Plumo::TDevice* TGame::FindObjectAt(std::int32_t x, std::int32_t y) {
  std::vector<Plumo::Object*> candidates;
  if (uiFolderManager != nullptr) uiFolderManager->CollectObjects(candidates);
  if (interiorManager != nullptr) interiorManager->AddObjects(candidates);
  if (deviceSystem != nullptr)
    candidates.insert(candidates.end(), deviceSystem->devices.begin(), deviceSystem->devices.end());
  if (staffManager != nullptr)
    for (Plumo::Staff* member : staffManager->staff) candidates.push_back(member);
  candidates.insert(candidates.end(), handObjects.begin(), handObjects.end());
  if (clientsManager != nullptr)
    for (Plumo::Client* client : clientsManager->clients) candidates.push_back(client);

  // The bonus in Beats depends on the pair being compared, and ties keep the earlier object, so
  // the order in which the candidates were gathered can decide the result.
  Plumo::Object* best = nullptr;
  for (Plumo::Object* candidate : candidates) {
    if (candidate == nullptr || candidate->aliveMark != Plumo::Object::kAliveMark) continue;
    if (!candidate->clickable || !Contains(candidate->GetRect(), x, y)) continue;
    if (best == nullptr || Beats(candidate, best)) best = candidate;
  }
  return dynamic_cast<Plumo::TDevice*>(best);
}

void TGame::UpdateHover(std::int32_t x, std::int32_t y) {
  if (won || startBannerActive) return;
  if (deviceSystem != nullptr) {
    Plumo::Client* selected = clientsManager != nullptr ? clientsManager->heldClient : nullptr;
    // While a client is carried, the old highlights are wiped on each call and at most one device
    // is lit again, and that only if it takes clients.
    if (GetHandObjectKindById(heldObjectId) == Plumo::HAND_CLIENT) {
      deviceSystem->ClearHighlights();
      Plumo::TDevice* target = deviceSystem->FindDropTarget(selected, x, y);
      if (target != nullptr && target->takesClients) target->dropHighlight = true;
    }
    HoverDevicesAt(moveX, moveY);
  }

  Plumo::Client* found = nullptr;
  if (clientsManager != nullptr) {
    std::vector<Plumo::Client*>& clients = clientsManager->clients;
    for (Plumo::Client* client : clients) {
      // Where clients overlap, the first in the list is the hovered one.
      if (client != nullptr && client->MouseOver(x, y)) {
        found = client;
        break;
      }
    }
    // A hovered client that left the list is not touched.
    Plumo::Client*& hovered = clientsManager->hoveredClient;
    const bool listed =
        hovered != nullptr && std::find(clients.begin(), clients.end(), hovered) != clients.end();
    if (listed && hovered != found) hovered->ClearHighlight();
    hovered = found;
  }

  if (found == nullptr) {
    const gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
    const bool skipHovered = tutorial.IsActive() && tutorial.IsSkipHovered();
    // Only a hand cursor is reset, and only with nothing carried, no button hovered and no
    // tutorial step asking for this to be skipped. A drag cursor is thus left alone.
    if (!skipHovered && !hoverActive && heldObjectId == -1 && Plumo::gApp != nullptr &&
        Plumo::gApp->GetCursor() == kHandCursor) {
      cursorChanged = 1;
      Plumo::gApp->SetCursor(kNormalCursor);
    }
  }
  if (uiFolderManager != nullptr) uiFolderManager->ClearHover();
}

// Each device is told on every call whether the pointer is in or out, not just when that changes,
// so MouseEnter and MouseLeave must bear being repeated.
void TGame::HoverDevicesAt(std::int32_t x, std::int32_t y) {
  if (deviceSystem == nullptr) return;
  for (Plumo::TDevice* device : deviceSystem->devices) {
    if (device == nullptr) continue;
    if (Contains(device->hoverRect, x, y)) {
      device->MouseEnter();
    } else {
      device->MouseLeave();
    }
  }
}

void TGame::ClickClientAt(std::int32_t x, std::int32_t y) {
  if (clientsManager == nullptr) return;
  // A click may pick a client up or send one away; the list itself does not change.
  const std::vector<Plumo::Client*> clients = clientsManager->clients;
  // The loop does not stop at a hit: each standing client whose rectangle holds the point gets the
  // click.
  for (Plumo::Client* client : clients) {
    if (client == nullptr || client->state != Plumo::Client::kInClub || client->moving) continue;
    if (Contains(ClickRect(*client), x, y)) client->HandleClick();
  }
}

void TGame::RightClickClientAt(std::int32_t x, std::int32_t y) {
  if (clientsManager == nullptr) return;
  const std::vector<Plumo::Client*> clients = clientsManager->clients;
  for (Plumo::Client* client : clients) {
    if (client == nullptr || client->state != Plumo::Client::kInClub || client->moving) continue;
    if (!Contains(ClickRect(*client), x, y)) continue;
    // A client that wants no shower is refused with the sound, but the search goes on, since
    // another one under the pointer may want it.
    if (!client->WantsShower()) {
      PlayActionSound();
      continue;
    }
    Plumo::TDevice* shower = deviceSystem != nullptr ? deviceSystem->FindFreeShower() : nullptr;
    // Without a usable shower no other client could be served either, so the search ends here.
    if (shower == nullptr || shower->targeted || shower->client != nullptr) {
      PlayActionSound();
      return;
    }
    // SendClientToDevice is given only the shower, so the click has to pick the client up first.
    client->HandleClick();
    SendClientToDevice(shower);
  }
}
