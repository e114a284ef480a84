// The menu's moving picture: the opening slides with what rides on them, the logo, and the
// drawing of the whole scene.
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/menus/main_menu/MainMenu.h"

namespace GameScreens {

namespace {

const Plumo::Color kOpaqueBlack(0, 0, 0, 255);

Plumo::Color white(std::int32_t alpha) { return Plumo::Color(255, 255, 255, alpha); }

}  // namespace

// Moves the slides, then applies the cursor the account panel asks for. kNone leaves the current
// cursor alone, so one set elsewhere is not overwritten on each update.
void MainMenu::UpdateOpeningSprites(float f) {
  const SlideCursor cursor = StepOpeningSprites(mOpeningSprites, f, mSlowRadius, mMinSlideSpeed);
  if (cursor == SlideCursor::kNone || Plumo::gApp == nullptr) return;
  Plumo::gApp->SetCursor(cursor == SlideCursor::kHand ? 1 : 0);
}

// Puts each button at its layout place plus the distance its slide still has to go. The Play slide
// starts at y 768 and heads for 578, so its button starts 190 pixels below its place and ends
// exactly on it when the offset becomes 0.
void MainMenu::PlaceRidingButtons() {
  // The lambdas index the list by fixed slide numbers, so a shorter list must not get past here.
  if (mOpeningSprites.size() < kSlideCount) return;
  const auto offX = [this](std::size_t i) { return RideOffsetX(mOpeningSprites[i]); };
  const auto offY = [this](std::size_t i) { return RideOffsetY(mOpeningSprites[i]); };
  const MainMenuLayout& l = mLayout;
  // Play moves only vertically, the next four only horizontally; the other coordinate is left
  // untouched.
  if (mPlayButton) mPlayButton->mY = l.start.y + l.start.picY + offY(kSlidePlay);
  if (mSurvivalButton) mSurvivalButton->mX = l.survival.x + l.survival.picX + offX(kSlideSurvival);
  if (mRelaxButton) mRelaxButton->mX = l.relax.x + l.relax.picX + offX(kSlideRelax);
  if (mOptionsButton) mOptionsButton->mX = l.options.x + l.options.picX + offX(kSlideOptions);
  if (mExitButton) mExitButton->mX = l.exit.x + l.exit.picX + offX(kSlideExit);
  // Takes its place from the accounts record, not changeAcc, and rides on both axes without a pic
  // offset.
  if (mChangeAccButton) {
    mChangeAccButton->mX = l.accounts.x + offX(kSlideAccounts);
    mChangeAccButton->mY = l.accounts.y + offY(kSlideAccounts);
  }
  mNameCenterX = mLayout.nameCenterX + offX(kSlideAccounts);
  mNameCenterY = mLayout.nameCenterY + offY(kSlideAccounts);
}

// The slides step first so that the buttons are placed from this update's positions. The logo
// steps before its start is tested, so its first counted step comes one call after both title
// pieces have arrived.
void MainMenu::UpdateF(float f) {
  UpdateOpeningSprites(f);
  mLogo.Step(mLogoImage.Get() != nullptr);
  PlaceRidingButtons();
  if (!mLogo.started && SlideArrived(mOpeningSprites, kSlideTitleBack) &&
      SlideArrived(mOpeningSprites, kSlideTitle))
    mLogo.started = true;
  MarkDirty();
}

// Turns a picture about a pivot given in pixels from its top left corner. The first translation
// brings the pivot to the origin and the second takes it back. At angle 0 the pivot cancels out: a
// 200x100 picture with pivot (20, 77) gets (80, -27), then (100, 50), half its size. The image
// must not be null.
void MainMenu::DrawRotated(Plumo::Graphics* g, Plumo::PlumoImage* image, std::int32_t x,
                           std::int32_t y, float angle, std::int32_t pivotX, std::int32_t pivotY) {
  Plumo::Transform transform;
  transform.Translate(static_cast<float>(image->GetWidth()) / 2.0f - static_cast<float>(pivotX),
                      static_cast<float>(image->GetHeight()) / 2.0f - static_cast<float>(pivotY));
  transform.RotateDeg(angle);
  transform.Translate(static_cast<float>(pivotX), static_cast<float>(pivotY));
  g->DrawImageTransform(image, transform, static_cast<float>(x), static_cast<float>(y));
}

// Paints back to front, so the order of the blocks decides what covers what. Each picture is
// tested for null first, so one that is absent is left out and the rest still draws.
void MainMenu::Draw(Plumo::Graphics* g) {
  g->PushState();
  g->SetColor(kOpaqueBlack);
  g->FillRect(0, 0, mWidth, mHeight);
  if (Plumo::PlumoImage* bg = mBgImage.Get()) g->DrawImage(bg, 0, 0);
  for (const auto& flower : mFlowers) {
    Plumo::PlumoImage* image = flower->image.Get();
    if (image == nullptr) continue;
    // Colorizing is on only while a picture needs its alpha, and is switched off again so that the
    // pictures after it are drawn plain.
    g->SetColorizeImages(true);
    g->SetColor(white(static_cast<std::int32_t>(flower->alpha)));
    DrawRotated(g, image, flower->x, flower->y, flower->angle, flower->pivotX, flower->pivotY);
    g->SetColorizeImages(false);
  }
  if (Plumo::PlumoImage* clients = mClientsImage.Get()) g->DrawImage(clients, 457, 376);
  // A negative or too large index draws no hero. The sign is tested before the cast, which would
  // turn -1 into a huge number.
  if (mHeroIndex >= 0 && static_cast<std::size_t>(mHeroIndex) < mHeroImages.size()) {
    if (Plumo::PlumoImage* hero = mHeroImages[mHeroIndex].Get()) g->DrawImage(hero, -25, 25);
  }
  for (const auto& eyes : mEyes) {
    Plumo::PlumoImage* image = eyes->image.Get();
    if (eyes->visible && image != nullptr) g->DrawImage(image, eyes->x, eyes->y);
  }
  for (const auto& hand : mHands) {
    if (Plumo::PlumoImage* image = hand->image.Get())
      DrawRotated(g, image, hand->x, hand->y, hand->angle, hand->pivotX, hand->pivotY);
  }
  for (const SlideSprite& sprite : mOpeningSprites) {
    if (Plumo::PlumoImage* image = sprite.image.Get())
      g->DrawImage(image, static_cast<std::int32_t>(sprite.x), static_cast<std::int32_t>(sprite.y));
  }
  Plumo::PlumoImage* logo = mLogoImage.Get();
  // Once started, the logo still has alpha 0 until LogoAnimation::Step advances its first cel.
  if (mLogo.started && logo != nullptr) {
    g->SetColorizeImages(true);
    g->SetColor(white(mLogo.alpha));
    g->DrawImageCel(logo, static_cast<std::int32_t>(mLogo.x), static_cast<std::int32_t>(mLogo.y),
                    mLogo.frame);
    g->SetColorizeImages(false);
    g->SetColor(kOpaqueBlack);
  }
  for (const auto& shine : mShines) {
    Plumo::PlumoImage* image = shine->image.Get();
    if (image == nullptr) continue;
    g->SetColorizeImages(true);
    g->SetColor(white(static_cast<std::int32_t>(shine->alpha)));
    DrawRotated(g, image, shine->x, shine->y, shine->angle, shine->pivotX, shine->pivotY);
    g->SetColorizeImages(false);
  }
  g->PopState();
}

}  // namespace GameScreens
