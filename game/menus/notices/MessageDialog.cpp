/*
 * Draws and steps a dialog made of two animations that run side by side: the darkening overlay and
 * the base class's frame tween. Each update advances both, and a button press starts the overlay
 * closing before the base handles it. Title and text take their opacity and vertical shift from
 * the frame's tween, so they move with the frame.
 */
#include "game/menus/notices/MessageDialog.h"

#include "framework/graphics/Graphics.h"
#include "game/club/ClubPictures.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// The overlay: black, 15 a step, up to 100.
constexpr std::int32_t kOverlayStep = 15;
constexpr std::int32_t kOverlayMax = 100;

}  // namespace

std::wstring MessageDialog::OkLabel() { return DefaultText(L"IDS_OK"); }

MessageDialog::MessageDialog(std::int32_t textTop)
    : mOverlay(std::make_unique<FadeAnim>(0, 0, 0, 0, kOverlayStep, kOverlayMax)),
      mTextTop(textTop) {}

MessageDialog::~MessageDialog() = default;

void MessageDialog::LoadFrame() { mFrameImage = LoadClubPicture("data/mainmenu/window_quit"); }

void MessageDialog::Update() {
  TMyDialog::Update();
  mOverlay->Update();
}

void MessageDialog::ButtonDepress(std::int32_t id) {
  mOverlay->StartClosing();
  TMyDialog::ButtonDepress(id);
}

// The overlay goes first so that it lies beneath the frame. Without a tween there is no opacity or
// offset to read, and only the overlay is drawn.
void MessageDialog::Draw(Graphics* g) {
  if (g == nullptr) return;
  g->PushState();
  mOverlay->Draw(*g);
  g->PopState();
  TweenEffect* frame = GetTween();
  if (frame == nullptr) return;
  TMyDialog::Draw(g);
  // Whatever the getter's name suggests, the value is used as the opacity of title and text.
  const std::int32_t alpha = frame->GetFirstKeyTime();
  // The size check guards the index: a tween without an offset channel leaves the texts unshifted.
  const std::int32_t oy =
      frame->mChannels.size() > TweenEffect::kOffsetY
          ? static_cast<std::int32_t>(frame->mChannels[TweenEffect::kOffsetY].mValue)
          : 0;
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, alpha));
  g->SetFont(FONT_MAIN);
  g->WriteString(GetTitle(), mFrameX + mTitleX, mFrameY + mTitleY + oy, -1, JUSTIFY_CENTER);
  g->SetFont(FONT_MAIN);
  g->WriteWordWrapped(GetText(), mFrameX + kTextLeft, mFrameY + oy + mTextTop, kTextWidth, -1,
                      JUSTIFY_CENTER);
  g->PopState();
}

}  // namespace Plumo
