// The level's overlay pass: what the player carries under the cursor and everything flying to
// its device, then the particles over them.
#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/club/Client.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/particles/ParticleSystem.h"

namespace {

constexpr std::int32_t kCarriedAlpha = 150;
constexpr float kMinCarriedScale = 0.8f;
constexpr std::int32_t kDropBoxInset = 30;
// A carried client shows the second cel of its picture.
constexpr std::int32_t kCarriedCel = 1;
// Items whose look lies strictly between these are drawn by their picture alone.
constexpr std::int32_t kPictureLookLow = 4, kPictureLookHigh = 100;

// Cel 1 of the client's current picture, scaled by its depth at the point (at least 0.8) and
// centred on it. False when there is no such cel.
bool DrawCarriedClient(Plumo::Graphics* g, Plumo::Client& client, float px, float py) {
  Plumo::PlumoImage* picture = client.GetStateImage(client.GetAnimState());
  if (picture == nullptr) return false;
  const std::int32_t rows = picture->GetNumRows();
  const std::int32_t columns = picture->GetNumCols();
  if (rows < 1 || columns < 1 || kCarriedCel / columns >= rows) return false;
  const std::int32_t row = kCarriedCel / columns;
  const std::int32_t column = kCarriedCel % columns;
  const std::int32_t w = picture->GetWidth();
  const std::int32_t h = picture->GetHeight();
  const Plumo::Rect src(column * w / columns, row * h / rows, w / columns, h / rows);
  const float s =
      std::max(Plumo::ClientDepthScale(py + static_cast<float>(src.height)), kMinCarriedScale);
  Plumo::Transform transform;
  transform.Scale(s, s);
  g->DrawImageTransform(picture, transform, src, px, py);
  return true;
}

}  // namespace

void TGame::DrawOverlay(Plumo::Graphics* g) {
  if (g == nullptr || stopped || won) return;
  g->PushState();
  g->SetFont(FONT_ARIAL_12);
  g->SetColor(Plumo::Color::White);
  const std::int32_t cursorX = buttonLetter == 'n' ? moveX : dragX;
  const std::int32_t cursorY = buttonLetter == 'n' ? moveY : dragY;

  Plumo::HandObject* held = heldObjectId != -1 ? FindHandObjectById(heldObjectId) : nullptr;
  if (held != nullptr && held->IsInUseState()) {
    DrawHeldHandObject(g, heldObjectId);
    held->offsetPositionX = static_cast<float>(cursorX);
    held->offsetPositionY = static_cast<float>(cursorY);
  } else if (held != nullptr && held->handKind == Plumo::HAND_CLIENT &&
             held->carriedClient != nullptr) {
    Plumo::Client& client = *held->carriedClient;
    g->SetColor(Plumo::Color(255, 255, 255, kCarriedAlpha));
    g->SetColorizeImages(true);
    if (DrawCarriedClient(g, client, static_cast<float>(cursorX), static_cast<float>(cursorY))) {
      // The box the drop search tests against the devices.
      const Plumo::Rect box(cursorX + client.offsetX - kDropBoxInset,
                            cursorY + client.offsetY - kDropBoxInset, client.width, client.height);
      client.DrawMood(*g, box, client.scale);
      client.DrawOrderBubble(*g, client.order.get(), box, client.scale);
      client.dropBox = box;
      client.dropBoxFixed = true;
    }
    g->SetColorizeImages(false);
  }

  for (const FlyingTransfer* transfer : transfers) {
    if (transfer == nullptr || transfer->item == nullptr) continue;
    Plumo::FlyingItem::PointF at;
    transfer->item->GetPosition(at);
    if (transfer->kind == Plumo::Object::kKindClient) {
      Plumo::HandObject* carrier = FindHandObjectById(transfer->handObjectId);
      Plumo::Client* client = carrier != nullptr && carrier->carriedClient != nullptr
                                  ? carrier->carriedClient
                                  : transfer->client;
      if (client == nullptr) continue;
      g->SetColorizeImages(false);
      DrawCarriedClient(g, *client, at.x, at.y);
    } else if (transfer->kind == Plumo::Object::kKindItem) {
      const float pathX = handPathX.empty() ? 0.0f : handPathX.front();
      const float pathY = handPathY.empty() ? 0.0f : handPathY.front();
      const std::int32_t dx = Plumo::TruncFloat(at.x - pathX);
      const std::int32_t dy = Plumo::TruncFloat(at.y - pathY);
      const std::int32_t look = GetHandObjectLookById(transfer->handObjectId);
      if (look > kPictureLookLow && look < kPictureLookHigh)
        DrawHandObjectPicture(g, transfer->handObjectId, dx, dy);
      else
        DrawHandObjectOnPath(g, transfer->handObjectId, dx, dy);
    }
  }

  // The staff manager keeps no particle system of its own: its effects play in the folders'.
  g->SetColor(Plumo::Color::White);
  if (particles != nullptr) particles->Render(g);
  g->PopState();
}
