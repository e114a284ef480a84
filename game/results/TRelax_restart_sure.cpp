#include "game/results/TRelax_restart_sure.h"

#include "framework/graphics/Graphics.h"
#include "game/club/ClubPictures.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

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
  // Below the frame's text box, as on the quit question that shares the frame.
  mYesOffsetX = 48;
  mYesOffsetY = 248;
  mNoOffsetX = 221;
  mNoOffsetY = 248;
  // The buttons follow the frame at once.
  Resize(mX, mY, mWidth, mHeight);
}

void TRelax_restart_sure::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_TITLE, DefaultText(L"IDS_RELAX_RESTART_SURE_TITLE", L"Quit"), dy);
  DrawTextBox(g, DefaultText(L"IDS_RELAX_RESTART_SURE_TEXT", L"Are you sure?"),
              Rect(mFrameX + kBoxX, mFrameY + kBoxY + dy, kBoxWidth, kBoxHeight), true);
}

}  // namespace Plumo
