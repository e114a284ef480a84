#include "game/results/TRelax_restart_sure.h"

#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/ClubPictures.h"
#include "game/menus/notices/MessageDialog.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kBoxX = 44;
constexpr std::int32_t kBoxY = 65;
constexpr std::int32_t kBoxWidth = 325;
constexpr std::int32_t kBoxHeight = 126;

}  // namespace

TRelax_restart_sure::TRelax_restart_sure() { InitDialog(); }

void TRelax_restart_sure::InitDialog() {
  SetLayout();
  mFrameImage = LoadClubPicture(kFramePicture);
}

void TRelax_restart_sure::SetLayout() {
  mFrameX = 308;
  mFrameY = 205;
  mTitleX = 206;
  mTitleY = 17;
  mYesOffsetX = 48;
  mYesOffsetY = 210;
  mNoOffsetX = 221;
  mNoOffsetY = 210;
  // The buttons follow the frame at once.
  Resize(mX, mY, mWidth, mHeight);
}

void TRelax_restart_sure::Draw(Graphics* g) {
  const TweenEffect* tween = GetTween();
  if (g == nullptr || tween == nullptr) return;
  TMyDialog::Draw(g);
  const std::int32_t alpha = tween->ChannelValue(TweenEffect::kAlpha);
  const std::int32_t dy = tween->ChannelValue(TweenEffect::kOffsetY);
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, alpha));
  g->SetFont(FONT_TITLE);
  g->WriteString(DefaultText(L"IDS_RELAX_RESTART_SURE_TITLE", L"Quit"), mFrameX + mTitleX,
                 mFrameY + mTitleY + dy, -1, JUSTIFY_CENTER);
  g->SetFont(FONT_MAIN);
  const std::wstring text = DefaultText(L"IDS_RELAX_RESTART_SURE_TEXT", L"Are you sure?");
  const std::int32_t h = g->GetWordWrappedHeight(text, kBoxWidth, -1, JUSTIFY_CENTER);
  g->WriteWordWrappedFit(
      Rect(mFrameX + kBoxX, mFrameY + dy + kBoxY + (kBoxHeight - h) / 2, kBoxWidth, kBoxHeight),
      text, -1, JUSTIFY_CENTER);
  g->SetColorizeImages(false);
  g->PopState();
}

}  // namespace Plumo
