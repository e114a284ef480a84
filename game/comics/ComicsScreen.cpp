// The comics as a screen: its update (music, prompt blink, automatic click), its drawing (the
// zoomed scene, the fade, the bars, the caption box and the prompt) and its input.
#include <algorithm>
#include <cmath>

#include "framework/controls/ButtonWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/comics/Comics.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {
namespace {

constexpr std::int32_t kLineMargin = 150;
constexpr std::int32_t kTextX = 100;
constexpr std::int32_t kTextTop = 25;
constexpr std::int32_t kAvatarX = 4;
constexpr std::int32_t kAvatarBottom = 10;
constexpr std::int32_t kPromptBottom = 2;
constexpr std::int32_t kAutoClickX = 400;
constexpr std::int32_t kAutoClickY = 300;
constexpr std::int32_t kBlinkTop = 254;

// The negated test also sends a NaN to 0, which must not reach the integer conversion. The
// fraction is cut off: 127.9 gives 127, -10 gives 0 and 300 gives 255.
std::int32_t ClampAlpha(float alpha) {
  if (!(alpha > 0.0f)) return 0;
  return std::min(static_cast<std::int32_t>(std::min(alpha, 255.0f)), 255);
}

bool IsBreakChar(wchar_t c) {
  return c == L' ' || c == L',' || c == L'.' || c == L'!' || c == L'?';
}

}  // namespace

void Comics::Update() {
  Widget::Update();
  if (DaisyTalkingSystem* advisor = TInstances::Instance().Daisy; advisor && advisor->IsEnabled())
    advisor->Update();
  if (mStartMusic && !mMusicStarted) {
    if (TAudio* audio = TInstances::Instance().Audio) {
      audio->ResetAppAudio();
      audio->PlayMusic(kComicsMusic);
    }
    // Set even when there is no audio player, so the start is tried once and not on every update.
    mMusicStarted = true;
  }
  if (mWaitingForClick) {
    if (mUpdateCount % 2 == 0) {
      // Every second update moves the alpha by 10. It overshoots before turning: it climbs to 260,
      // turns, falls to -10 and turns again, so one way takes 27 steps or 54 updates. DrawPrompt
      // clamps the value.
      if (mBlinkAlpha < 0 || mBlinkAlpha > kBlinkTop) mBlinkStep = -mBlinkStep;
      mBlinkAlpha += mBlinkStep;
    }
    // A caption hurried by a click waits for the player.
    const ComicsScene* scene = CurrentScene();
    // The exact float comparison works because MouseDown stores this same constant. One such
    // caption anywhere in the scene holds the idle count where it is until the caption is erased.
    const bool hurried = scene != nullptr &&
                         std::any_of(scene->mTexts.begin(), scene->mTexts.end(),
                                     [](const ComicsText& t) { return t.mSpeed == kHurriedSpeed; });
    if (!hurried) ++mIdleTicks;
  } else {
    mIdleTicks = 0;
  }
  if (mIdleTicks >= kIdleClickTicks) {
    mIdleTicks = 0;
    MouseDown(kAutoClickX, kAutoClickY, 1);
  }
}

void Comics::UpdateF(float dt) {
  StepFrame(dt);
  // The repaint does more than show the frame: DrawTextBox marks a caption as ended, so the click
  // logic depends on drawing.
  MarkDirty();
}

void Comics::Draw(Graphics* g) {
  const std::int32_t width = mAssets->GetScreenWidth();
  const std::int32_t height = mAssets->GetScreenHeight();
  g->PushState();
  g->SetColor(Color(0, 0, 0, 255));
  g->FillRect(0, 0, width, height);
  const ComicsScene* scene = CurrentScene();
  if (scene == nullptr) {
    g->PopState();
    return;
  }
  mViewTransform.Reset();
  mViewTransform.Translate(static_cast<float>(mZoom * mViewX), static_cast<float>(mZoom * mViewY));
  // Zoom and fit are added, not multiplied: a zoom of 1.5 with a fit of 1.2 draws at 1.7.
  // ViewWidth and ViewHeight divide by the same sum, so the visible area they report matches the
  // drawing; change them together.
  mViewTransform.Scale(mZoom + scene->mFitScaleX - 1.0f, mZoom + scene->mFitScaleY - 1.0f);
  g->SetTransform(mViewTransform);
  if (PlumoImage* background = scene->mBackground.Get()) g->DrawImage(background, 0, 0);
  DrawRecords(g, scene->mObjects);
  DrawRecords(g, scene->mLayers);
  // From here on everything is placed in screen pixels, so the fade, bars, caption and prompt do
  // not zoom with the scene.
  mViewTransform.Reset();
  g->SetTransform(mViewTransform);
  // Painted over the scene but before the bars and the caption, which therefore stay visible
  // during a fade.
  if (mFading) {
    g->SetColor(Color(0, 0, 0, ClampAlpha(static_cast<float>(mFadeAlpha))));
    g->FillRect(0, 0, width, height);
  }
  if (!scene->mDontDrawLayer) DrawBars(g);
  // Found anew on each draw: the first active caption is the one shown, and later active ones
  // wait. MouseDown reads this index to learn whether a caption is on screen that it may remove.
  mShownText = -1;
  for (std::size_t i = 0; i < scene->mTexts.size(); ++i) {
    if (!scene->mTexts[i].mActive) continue;
    mShownText = static_cast<std::int32_t>(i);
    DrawTextBox(g, i);
    break;
  }
  if (mWaitingForClick) DrawPrompt(g);
  g->PopState();
}

// Under the view transform, which already zooms: each picture is scaled by its own factor only,
// about its centre.
void Comics::DrawRecords(Graphics* g, const std::vector<ComicsObject>& records) {
  for (const ComicsObject& o : records) {
    PlumoImage* image = o.mImage.Get();
    if (!o.mVisible || o.mRemoved || image == nullptr) continue;
    const std::int32_t w = image->GetWidth();
    const std::int32_t h = image->GetHeight();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, ClampAlpha(o.mAlpha)));
    Transform transform;
    transform.Scale(o.mScale, o.mScale);
    if (o.mRotated) transform.RotateDeg(o.mAngle);
    // The record holds the top left corner while the call takes the centre: a picture 41 wide at x
    // 100 is centred at 120.5. Dividing by 2.0f keeps that half pixel.
    g->DrawImageTransform(image, transform, Rect(0, 0, w, h), o.mX + w / 2.0f, o.mY + h / 2.0f);
    g->SetColorizeImages(false);
  }
}

void Comics::DrawBars(Graphics* g) {
  PlumoImage* paddle = mPaddleImage.Get();
  if (paddle != nullptr) g->DrawImage(paddle, 0, 0);
  if (mSkipButton != nullptr) {
    // Runs only for scenes that draw the bars; in the others the button stays where it was last
    // put.
    mSkipButton->Resize(mSkipButtonX + screenshared::kSkipButtonOffset,
                        mSkipButtonY + screenshared::kSkipButtonOffset, mSkipButtonRect.width,
                        mSkipButtonRect.height);
  }
  if (paddle != nullptr) {
    g->DrawImage(paddle, mAssets->GetScreenWidth() - paddle->GetWidth(),
                 mAssets->GetScreenHeight() + 1 - paddle->GetHeight());
  }
}

void Comics::DrawPrompt(Graphics* g) {
  PlumoFont* font = FONT_ARIAL_12;
  const std::wstring text = mAssets->GetText(L"IDS_COMICS_CLICK_TO_CONTINUE");
  g->SetColor(Color(0, 0, 0, ClampAlpha(static_cast<float>(mBlinkAlpha))));
  g->SetFont(font);
  const std::int32_t textWidth = font != nullptr ? font->StringWidth(text) : 0;
  const std::int32_t fontHeight = font != nullptr ? font->GetHeight() : 0;
  // Centred by the measured width: a text 200 wide on a 1024 screen starts at 412. Without a font
  // both measures are 0.
  g->WriteString(text, mAssets->GetScreenWidth() / 2 - textWidth / 2,
                 mAssets->GetScreenHeight() - kPromptBottom - fontHeight);
}

void Comics::DrawTextBox(Graphics* g, std::size_t index) {
  ComicsScene* scene = CurrentScene();
  ComicsText& caption = scene->mTexts[index];
  PlumoFont* font = FONT_SILVER;
  g->SetColor(Color(255, 255, 255, 255));
  g->SetFont(font);
  const float shown = std::trunc(caption.mShownChars);
  // Whole characters only, so 12.9 shows 12. The cap is applied before the conversion to an
  // integer, so a count that has run past the text shows just the full text.
  const std::size_t count =
      shown > 0.0f ? std::min(static_cast<double>(shown), static_cast<double>(caption.mText.size()))
                   : 0;
  std::wstring rest = caption.mText.substr(0, count);
  std::vector<std::wstring> lines;
  std::size_t total = 0;
  // The shown part is broken into lines afresh on each draw, so a word being typed can begin on
  // one line and jump to the next once it no longer fits.
  while (!rest.empty()) {
    const std::size_t k = FindLineBreak(rest);
    lines.push_back(rest.substr(0, k));
    total += k;
    rest.erase(0, k);
  }
  // The caption ends where it is drawn in full.
  if (total == caption.mText.size() && caption.mStartTime <= mSceneTime) {
    caption.mEnded = true;
    mWaitingForClick = true;
  }
  const std::int32_t height = mAssets->GetScreenHeight();
  // The box height is a percentage of the screen: with 768 and 20 the product gives 153 after the
  // division, so the first line stands at 768 + 25 - 153 = 640.
  const std::int32_t top = height + kTextTop - (height * mTextAreaSize) / 100;
  const bool hasAvatar =
      caption.mAvatar >= 1 && static_cast<std::size_t>(caption.mAvatar) <= mAvatars.size();
  PlumoImage* avatar =
      hasAvatar ? mAvatars[static_cast<std::size_t>(caption.mAvatar) - 1].Get() : nullptr;
  const std::int32_t lineHeight = font != nullptr ? font->GetHeight() : 0;
  // The avatar is drawn inside the loop, so it appears only with the first typed character.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (avatar != nullptr)
      g->DrawImage(avatar, kAvatarX, height - avatar->GetHeight() - kAvatarBottom);
    g->WriteString(lines[k], kTextX, top + static_cast<std::int32_t>(k) * lineHeight);
  }
}

// Every line takes at least one character, so the breaking always advances.
std::size_t Comics::FindLineBreak(const std::wstring& text) const {
  const std::int32_t limit = mAssets->GetScreenWidth() - kLineMargin;
  PlumoFont* font = FONT_SILVER;
  std::int32_t width = 0;
  std::size_t lastBreak = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (font != nullptr) width += std::max(font->CharWidth(text[i]), 0);
    if (IsBreakChar(text[i])) lastBreak = i + 1;
    // If the limit is reached at the r of "Hello there", the break after the space gives "Hello "
    // and the next line starts with "there". The break character stays on the line it ends. A word
    // with no break before it is cut in front of the character that reached the limit.
    if (width >= limit) {
      if (lastBreak > 0) return lastBreak;
      return std::max<std::size_t>(i, 1);
    }
  }
  return text.size();
}

void Comics::KeyDown(std::int32_t key) {
  if (key == kSpaceKey) {
    // MouseDown ignores the position, so Space and the automatic click act just like a real click
    // anywhere.
    MouseDown(0, 0, 1);
  } else if (key == kEscapeKey) {
    ButtonDepress(kSkipButtonId);
  }
}

// A click works in two stages: it first speeds up a caption still typing, and a later one removes
// it once it has ended. After the last scene it closes the comic instead. The scene is fetched
// again on each round, because an action list may run in between.
void Comics::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  if (mClosing) return;
  if (mFinished) {
    ButtonDepress(kSkipButtonId);
    return;
  }
  for (std::size_t i = 0;;) {
    ComicsScene* scene = CurrentScene();
    if (scene == nullptr || i >= scene->mTexts.size()) break;
    ComicsText& caption = scene->mTexts[i];
    if (caption.mActive && !caption.mEnded) {
      caption.mSpeed = kHurriedSpeed;
      mWaitingForClick = true;
      mBlinkAlpha = 0;
      // A caption that stops the scene keeps the clock as it is while it types on; only one that
      // lets the scene run releases it here.
      if (!caption.mDontStopScene) mClockPaused = false;
    } else if (caption.mActive && caption.mEnded) {
      mClockPaused = false;
      mWaitingForClick = false;
      if (mShownText != -1) {
        // The caption looked at goes; the one taking its place is looked at next.
        mShownText = -1;
        // Copied first, because the erase on the next line leaves the caption reference invalid.
        const std::int32_t onEnd = caption.mOnEnd;
        scene->mTexts.erase(scene->mTexts.begin() + static_cast<std::ptrdiff_t>(i));
        if (onEnd != 0) RunActionList(onEnd);
        continue;
      }
    }
    ++i;
  }
  // Actions only mark objects and layers as removed; they are erased here, after the loop is
  // through.
  PurgeRemoved();
}

void Comics::MouseUp(std::int32_t, std::int32_t, std::int32_t) {}

}  // namespace Plumo
