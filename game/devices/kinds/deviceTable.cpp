/*
 * Runs a table that makes one item at a time and keeps it until a client takes it. A cycle begins
 * in MouseDown or, for a client with a matching order, in StartForClient; Update then steps it,
 * starts the making effect and ends it through FinishItem, and HandOver passes the item on in a
 * later tick. The shared state is working and handObjectId: a new cycle needs the first false and
 * the second -1. Load must come first, because it sets the positions that drawing and the effect
 * use.
 */
#include "game/devices/kinds/deviceTable.h"

#include <string>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/TGame.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

// The effect is placed from the sign's corner here, so 20 and 43 are added to signX and signY, not
// to x and y.
const deviceTable::TableKind deviceJuice::kKind = {
    "data/devices/juice/image",
    "data/devices/juice/sign",
    "data/devices/juice/sign_overed",
    36,
    135,
    true,
    20.0f,
    43.0f,
    13,
    45,
    Plumo::HAND_JUICE,
    24,
    "GameWaitForCustomerOnDeviceJuice",
    "GAME_THIRD_TUTORIAL_WAIT_FOR_JUICE_COOKED",
};

// Both tutorial names are null, so AdvanceTutorialAt returns at once for this table.
const deviceTable::TableKind deviceTowel::kKind = {
    "data/devices/towel/towel_table",
    "data/devices/towel/sign",
    "data/devices/towel/sign_overed",
    46,
    105,
    false,
    46.0f,
    26.0f,
    9,
    0,
    Plumo::HAND_TOWEL,
    27,
    nullptr,
    nullptr,
};

// The kind is held by reference and must outlive the table, which the static kKind objects do.
deviceTable::deviceTable(const TableKind& kind) : mKind(kind) { client = nullptr; }

// The emitter was given pointers into makingFxPos, so the effect has to go before that member
// does.
deviceTable::~deviceTable() { StopMakingEffect(); }

void deviceTable::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  Place(px, py, layer, kSize, kSize);
  tableImage = Plumo::LoadClubPicture(mKind.tablePicture);
  orderSign = Plumo::LoadClubPicture(mKind.signPicture);
  orderSignOver = Plumo::LoadClubPicture(mKind.signOverPicture);
  walkPointX = x + kCornerDx;
  walkPointY = y + kCornerDy;
  spot1X = x + kSpotDx;
  spot1Y = y + kSpotDy;
  // The kind gives the bar's centre but drawing needs its corner: with x at 100, barDx 36 and a
  // half-width of 30, barX is 106.
  barX = x + static_cast<float>(mKind.barDx - Half(scaleBackImage, true));
  barY = y + static_cast<float>(mKind.barDy - Half(scaleBackImage, false));
  signX = x + static_cast<float>(kSignDx - Half(brokenSign, true));
  signY = y + static_cast<float>(kSignDy - Half(brokenSign, false));
  Plumo::PlumoImage* sign = orderSign.Get();
  hoverRect = Plumo::Rect(Plumo::TruncFloat(signX), Plumo::TruncFloat(signY),
                          sign ? sign->GetWidth() : 0, sign ? sign->GetHeight() : 0);
  plateOffsetX = mKind.itemDx;
  plateOffsetY = mKind.itemDy;
  // A towel table at (300, 200) gets its effect at (346, 226), from the offsets 46 and 26.
  makingFxPos = mKind.effectFromSign
                    ? std::array<float, 2>{signX + mKind.effectDx, signY + mKind.effectDy}
                    : std::array<float, 2>{x + mKind.effectDx, y + mKind.effectDy};
  workLength = kWorkLength;
  handObjectId = -1;
  signHovered = false;
  wears = false;
  takesClients = false;
  makingFxOn = false;
  tableSoundOn = false;
  makingFxId = -1;
  cellsA.insert(cellsA.end(), {{1, 0}, {0, 1}, {1, 2}});
}

void deviceTable::MouseDown() {
  if (game == nullptr || game->heldObjectId != -1) return;
  // A click is ignored while an item lies here, while a cycle runs, or while the game reports the
  // table as targeted.
  if (handObjectId != -1 || !signHovered || working || game->IsDeviceTargeted(this)) return;
  working = true;
  progress = 0;
  if (!tableSoundOn) {
    DeviceSoundRegistry::Instance().Start(this);
    tableSoundOn = true;
  }
}

void deviceTable::Update() {
  // HandOver runs before WorkStep, so an item finished in this tick is offered to the client in
  // the next one at the earliest.
  HandOver();
  StartForClient();
  if (WorkStep()) FinishItem();
  if (working && !makingFxOn && game != nullptr && game->particles != nullptr) {
    makingFxId =
        game->particles->SpawnEmitter(mKind.emitter, &makingFxPos[0], &makingFxPos[1], false);
    makingFxOn = true;
  }
}

void deviceTable::HandOver() {
  if (client == nullptr || working || !client->HasOrderFor(typeId) || handObjectId == -1) return;
  // An item on its way belongs to the client it flies to.
  if (game != nullptr && game->IsHandObjectInFlight(handObjectId)) return;
  Plumo::HandObject* item = game != nullptr ? game->FindHandObjectById(handObjectId) : nullptr;
  // An item the level no longer has cannot be handed over.
  if (item == nullptr) {
    // With the slot cleared, StartForClient can begin a replacement in this same tick.
    handObjectId = -1;
    return;
  }
  game->HandOver(item, client);
  AdvanceTutorialAt(mKind.servedStep);
}

void deviceTable::StartForClient() {
  if (client == nullptr || handObjectId != -1 || !client->HasOrderFor(typeId) || working) return;
  // This path starts no table sound. The client stays locked until FinishItem releases it.
  working = true;
  progress = 0;
  clientWorking = true;
  client->locked = true;
}

void deviceTable::FinishItem() {
  const std::int32_t id =
      game != nullptr ? game->CreateHandObject(mKind.handKind, kItemParameter) : -1;
  if (Plumo::HandObject* item = game != nullptr ? game->FindHandObjectById(id) : nullptr) {
    Plumo::PlumoImage* picture = item->images.empty() ? nullptr : item->images.front().Get();
    item->offsetX = 0;
    item->offsetY = 0;
    item->width = picture ? picture->GetWidth() : 0;
    item->height = picture ? picture->GetHeight() : 0;
    item->SetPosition(x, y);
    item->kind = Plumo::Object::kKindItem;
    item->handKind = mKind.handKind;
    item->clickPriority = kItemPriority;
    item->holder = this;
  }
  // Failure is stored as exactly -1, because the other methods compare with that value to see
  // whether the table is empty.
  handObjectId = id < 0 ? -1 : id;
  working = false;
  progress = 0;
  clientWorking = false;
  StopMakingEffect();
  if (tableSoundOn) {
    DeviceSoundRegistry::Instance().Stop(this);
    tableSoundOn = false;
  }
  AdvanceTutorialAt(mKind.readyStep);
  if (client != nullptr) client->locked = false;
  // Staff stay bound to the table while its client still has an order for this type; otherwise
  // they are free for another call.
  if (staff != nullptr && (client == nullptr || !client->HasOrderFor(typeId))) {
    staff->SetAvailable(true);
    staff->dispatched = false;
  }
}

void deviceTable::StopMakingEffect() {
  // The flag makes a second call harmless, so both FinishItem and the destructor may call this.
  if (!makingFxOn) return;
  makingFxOn = false;
  if (game != nullptr && game->particles != nullptr) game->particles->RemoveEffect(makingFxId);
  makingFxId = -1;
}

void deviceTable::AdvanceTutorialAt(const char* step) {
  // A std::string must not be compared with a null pointer, so a kind without a step leaves here.
  if (step == nullptr) return;
  tutorial& lesson = tutorial::Instance();
  if (lesson.IsActive() && lesson.GetCurrentStepName() == step) lesson.NextStep();
}

void deviceTable::Draw(Plumo::Graphics& g) {
  const std::int32_t px = Plumo::TruncFloat(x) + workOffsetX;
  const std::int32_t py = Plumo::TruncFloat(y) + workOffsetY;
  // The table picture is left out during a client's cycle, but a cycle started by a click still
  // shows it.
  if (!clientWorking) g.DrawImage(tableImage.Get(), px, py);
  if (handObjectId != -1) {
    DrawHandObjects(g, handObjectId, plateOffsetX, plateOffsetY, 0, 0);
  } else if (!working && (client == nullptr || !clientWorking)) {
    g.DrawImage((signHovered ? orderSign : orderSignOver).Get(), Plumo::TruncFloat(signX),
                Plumo::TruncFloat(signY));
  }
  SetWaitPulse(false);
  DrawProgress(g, kProgressBar, 0, 1.0f);
}

}  // namespace gameSystem
