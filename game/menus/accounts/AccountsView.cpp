// The chooser's presentation: the places of its controls, which follow the window animations
// every frame, its tick with the glints and the closing of its windows, and its drawing.
#include <cstdlib>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/FadeAnim.h"
#include "game/menus/MenuShared.h"
#include "game/menus/MenuShine.h"
#include "game/menus/accounts/Accounts.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// The list's rows: the tick plate's place from the list, the tick's from the plate.
constexpr std::int32_t kRowLeft = -21;
constexpr std::int32_t kRowTop = -26;
// From the list's place the tick lies -21 + 281 = 260 px to the right and -26 + 2 = -24 px down,
// that is, 24 px above.
constexpr std::int32_t kTickRight = 281;
constexpr std::int32_t kTickDown = 2;
// The list rides 35 px above its window's place.
constexpr std::int32_t kListRise = 35;
// The delete text's box in its window.
constexpr std::int32_t kDeleteTextX = 49;
constexpr std::int32_t kDeleteTextY = 77;
constexpr std::int32_t kDeleteTextWidth = 320;

// Reads a channel's current value cut to a whole number (12.9 gives 12), or the fallback when the
// window has fewer channels.
std::int32_t channel(const TweenEffect& window, std::size_t index, float fallback) {
  return static_cast<std::int32_t>(index < window.mChannels.size() ? window.mChannels[index].mValue
                                                                   : fallback);
}
std::int32_t alphaOf(const TweenEffect& w) { return channel(w, TweenEffect::kAlpha, 0.0f); }
std::int32_t offsetOf(const TweenEffect& w) { return channel(w, TweenEffect::kOffsetY, 0.0f); }
// Without a scale channel the window counts as full size, which makes the sideways shift in
// UpdateF 0.
float scaleOf(const TweenEffect& w) {
  return TweenEffect::kScaleX < w.mChannels.size() ? w.mChannels[TweenEffect::kScaleX].mValue
                                                   : 1.0f;
}
std::int32_t imageWidth(const TweenEffect& w) {
  PlumoImage* image = w.mImage.Get();
  return image != nullptr ? image->GetWidth() : 0;
}
// True while some channel still has keys to play.
bool keysLeft(const TweenEffect& w) {
  for (const TweenChannel& c : w.mChannels)
    if (c.HasKeys()) return true;
  return false;
}

Color white(std::int32_t alpha) { return Color(255, 255, 255, alpha); }

}  // namespace

// Sets the places without the animation offsets; UpdateF then overwrites the buttons' places from
// the windows' current state. A button's left edge is the sum of three parts: with x = 100,
// profilesX = 200 and boxX = -10 it lies at 290.
void Accounts::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const GameScreens::AccountsLayout& l = mLayout;
  // Skips a control that is null, so a Resize can come before the controls exist.
  const auto place = [&l](Widget* w, std::int32_t bx, std::int32_t by) {
    if (w != nullptr)
      w->Resize(bx + l.profilesX + l.boxX, by + l.profilesY + l.boxY, l.boxWidth, l.boxHeight);
  };
  place(mSelectButton, l.selectX, l.selectY);
  place(mCreateButton, l.createX, l.createY);
  place(mDeleteButton, l.deleteX, l.deleteY);
  // The yes and no buttons serve both the new player and the delete window, so the mode picks
  // their places; in other modes they stay where they were.
  if (mMode == 'a' || mMode == 'A' || mMode == 'm') {
    place(mYesButton, l.addYesX, l.addYesY);
    place(mNoButton, l.addNoX, l.addNoY);
  } else if (mMode == 'd') {
    place(mYesButton, l.deleteYesX, l.deleteYesY);
    place(mNoButton, l.deleteNoX, l.deleteNoY);
  }
  if (mUserList != nullptr)
    mUserList->Resize(l.listX + l.profilesX, l.listY + l.profilesY, l.listWidth, l.listHeight);
  if (mNameEdit != nullptr)
    mNameEdit->Resize(l.editX + l.profilesX, l.editY + l.profilesY, l.editWidth, l.editHeight);
}

// Runs in a fixed order: the window animations advance first, then visibility is decided, then the
// controls are placed from the values just reached. Placing them before the animations advance
// would leave the buttons a frame behind their window. The windows and controls must all exist by
// now, as they are used without a null check.
void Accounts::UpdateF(float dt) {
  MarkDirty();
  mProfilesWindow->Update(dt);
  if (mMode == 'a') mNewPlayerWindow->Update(dt);
  if (mMode == 'd') mDeleteWindow->Update(dt);
  if (!keysLeft(*mProfilesWindow))
    for (DialogButton* b : {mCreateButton, mDeleteButton, mSelectButton})
      b->mComponentImage = nullptr;
  if (!keysLeft(*mNewPlayerWindow) || !keysLeft(*mDeleteWindow))
    for (DialogButton* b : {mYesButton, mNoButton}) b->mComponentImage = nullptr;

  // Starts from all hidden, so controls stay unseen while their window is still too faint; SetMode
  // is called again only when the profiles window's alpha has reached its threshold.
  for (Widget* w : std::initializer_list<Widget*>{mCreateButton, mDeleteButton, mSelectButton,
                                                  mYesButton, mNoButton, mNameEdit, mUserList})
    w->mVisible = false;
  if (alphaOf(*mProfilesWindow) >= mProfilesWindow->mAlphaThreshold) SetMode(mMode);
  if (mMode == 'a') {
    // Must follow SetMode, so that the list stays hidden behind the new player window whatever
    // SetMode has shown.
    mUserList->mVisible = false;
    if (alphaOf(*mNewPlayerWindow) >= mNewPlayerWindow->mAlphaThreshold) mNameEdit->mVisible = true;
  } else if (mMode == 'd') {
    mUserList->mVisible = false;
  }

  // The window in front supplies scale and offset for all the buttons, including the three on the
  // profiles window.
  const TweenEffect& active =
      mMode == 'a' ? *mNewPlayerWindow : (mMode == 'd' ? *mDeleteWindow : *mProfilesWindow);
  const float s = scaleOf(active);
  const std::int32_t oy = offsetOf(active);
  // A third of the width lost to scaling, after cutting to a whole number. With a 400 px image at
  // scale 0.75, 100 / 3 gives a shift of 33 px and grow is 66. At scale 1.25 the shift is -33, but
  // grow stays 66 because it takes the absolute value.
  const std::int32_t dx =
      static_cast<std::int32_t>(static_cast<float>(imageWidth(*mProfilesWindow)) * (1.0f - s)) / 3;
  const std::int32_t grow = 2 * std::abs(dx);
  const GameScreens::AccountsLayout& l = mLayout;
  const auto set = [&](DialogButton* b, std::int32_t x, std::int32_t y) {
    b->mX = x;
    b->mY = y;
    b->mWidth = l.boxWidth + grow;
    b->mHeight = l.boxHeight;
  };
  if (mMode == 'a') {
    const TweenEffect& n = *mNewPlayerWindow;
    set(mYesButton, n.mX + l.addYesX + l.boxX + dx, n.mY + l.addYesY + l.boxY + oy);
    set(mNoButton, n.mX + l.addNoX + l.boxX + dx, n.mY + l.addNoY + l.boxY + oy);
    // Only the height follows the animation here; the field's x and width come from RelayoutEdit
    // or Resize.
    mNameEdit->mY = n.mY + l.editY + oy;
  } else if (mMode == 'd') {
    const TweenEffect& d = *mDeleteWindow;
    set(mYesButton, d.mX + l.deleteYesX + l.boxX + dx, d.mY + l.deleteYesY + l.boxY + oy);
    set(mNoButton, d.mX + l.deleteNoX + l.boxX + dx, d.mY + l.deleteNoY + l.boxY + oy);
  }
  const std::int32_t top = mProfilesWindow->mY;
  // The list's x and size remain as Resize set them.
  mUserList->mY = l.listY + oy + top - kListRise;
  set(mCreateButton, l.createX + l.boxX + l.profilesX + dx, l.createY + oy + l.boxY + top);
  set(mDeleteButton, l.deleteX + l.boxX + l.profilesX + dx, l.deleteY + oy + l.boxY + top);
  set(mSelectButton, l.selectX + l.boxX + l.profilesX + dx, l.selectY + oy + l.boxY + top);
}

// Moves the glints and the overlay on by a tick, then acts on windows that have finished closing.
// Each mClosed flag is cleared as it is handled, so a closing is acted on once. After asking the
// stage to close the chooser it returns at once, and the remaining steps are skipped.
void Accounts::Update() {
  for (GameScreens::AccountsShine& shine : mShines) shine.Step();
  Widget::Update();
  // mSelectedIndex is the authority for the selection; the list widget is brought back to it
  // whenever the two differ.
  if (mUserList->mSelectIdx != mSelectedIndex) mUserList->SetSelect(mSelectedIndex);
  mOverlay->Update();
  if (mFirstProfileClosePending) {
    // Cleared before the mode is tested, so a request that arrives in another mode is dropped and
    // not kept for later.
    mFirstProfileClosePending = false;
    if (mMode == 'A') {
      GameTheater::Stage::Instance().CloseTopActor(kClosedFirstProfile, 0);
      return;
    }
  }
  // While the overlay is still busy the flag stays set, and the test is repeated on the next tick.
  if (mProfilesWindow->mClosed && mOverlay->IsIdle()) {
    mProfilesWindow->mClosed = false;
    GameTheater::Stage::Instance().CloseTopActor(kClosedChosen, 0);
    return;
  }
  if (mNewPlayerWindow->mClosed) {
    mNewPlayerWindow->mClosed = false;
    SetYesNoComponents();
    mNewPlayerWindow->SetPreset1();
  }
  if (mDeleteWindow->mClosed) {
    mDeleteWindow->mClosed = false;
    SetYesNoComponents();
    // With no profile left there is nothing to choose from, so the chooser goes to the new player
    // window instead of the list.
    mMode = LineCount() > 0 ? 'm' : 'a';
    SetMode(mMode);
    mDeleteWindow->SetPreset1();
  }
  if (mMode == 'a' && mRelayoutEdit) RelayoutEdit();
}

// Fits the entry field to its text and centres it, taking editX as the middle and not the left
// edge. With the middle at 400 and a width of 241, 241 / 2 gives 120, so the left edge is 280.
// Runs once per request, since it clears mRelayoutEdit at the end.
void Accounts::RelayoutEdit() {
  const GameScreens::AccountsLayout& l = mLayout;
  const std::int32_t x = l.editX + l.newPlayerX;
  const std::int32_t y = l.editY + l.newPlayerY;
  PlumoFont* font = mNameEdit->mFont;
  // The text, room for the caret and the field's inset at both ends.
  std::int32_t w = font != nullptr ? font->StringWidth(mNameEdit->mText + L"A") : 0;
  // Only the inset beyond the default is added: 3 px more than the default widens the field by 6.
  w += 2 * (mNameEdit->mTextInset - EditWidget::kDefaultTextInset);
  // The field keeps the layout's width and grows only for a wider text.
  if (w < l.editWidth) w = l.editWidth;
  mNameEdit->Resize(x - w / 2, y, w, l.editHeight);
  mRelayoutEdit = false;
}

// Paints from back to front: overlay, profiles window, list and title, then the window of the
// current mode. In start mode the profiles window, its list and its title are left out. The pushed
// state keeps the colour, font and colorize changes made here from reaching the caller.
void Accounts::Draw(Graphics* g) {
  if (g == nullptr) return;
  g->PushState();
  mOverlay->Draw(*g);
  if (!mStartMode) mProfilesWindow->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const GameScreens::AccountsLayout& l = mLayout;
  std::int32_t a = alphaOf(*mProfilesWindow);
  std::int32_t oy = offsetOf(*mProfilesWindow);
  g->SetColorizeImages(true);
  // White leaves the pictures' own colours alone, so only the alpha takes effect and the contents
  // fade with their window.
  g->SetColor(white(a));
  if (!mStartMode && mMode == 'm') DrawList(g);
  if (!mStartMode) {
    g->SetFont(FONT_TITLE);
    g->WriteString(DefaultText(L"IDS_ACCOUNT_TITLE_PROFILES"), l.profilesTitleX + l.profilesX,
                   l.profilesTitleY + oy + l.profilesY, -1, JUSTIFY_CENTER);
  }
  if (mMode == 'a') {
    mNewPlayerWindow->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
    // From here the alpha and offset come from the new player window, so its texts fade and move
    // with it and not with the profiles window behind.
    a = alphaOf(*mNewPlayerWindow);
    oy = offsetOf(*mNewPlayerWindow);
    g->SetColor(white(a));
    g->SetColorizeImages(true);
    g->SetFont(FONT_MAIN);
    g->WriteString(DefaultText(L"IDS_ACCOUNT_TITLE_ADD"), l.addTitleX + l.newPlayerX,
                   l.addTitleY + oy + l.newPlayerY, -1, JUSTIFY_CENTER);
    g->WriteString(DefaultText(L"IDS_ACCOUNT_TEXT_ADD"), l.addTextX + l.newPlayerX,
                   l.addTextY + oy + l.newPlayerY, -1, JUSTIFY_CENTER);
    g->SetColorizeImages(false);
  } else if (mMode == 'd') {
    mDeleteWindow->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
    a = alphaOf(*mDeleteWindow);
    oy = offsetOf(*mDeleteWindow);
    g->SetFont(FONT_MAIN);
    g->SetColor(white(a));
    g->SetColorizeImages(true);
    g->WriteString(DefaultText(L"IDS_ACCOUNT_TITLE_DELETE"), l.deleteTitleX + l.deleteWindowX,
                   l.deleteTitleY + l.deleteWindowY + oy, -1, JUSTIFY_CENTER);
    g->WriteWordWrapped(DefaultText(L"IDS_ACCOUNT_TEXT_DELETE"), l.deleteWindowX + kDeleteTextX,
                        l.deleteWindowY + oy + kDeleteTextY, kDeleteTextWidth, -1, JUSTIFY_CENTER);
    g->WriteString(mUserName, l.deleteNameX + l.deleteWindowX, l.deleteNameY + l.deleteWindowY + oy,
                   -1, JUSTIFY_CENTER);
    g->SetColorizeImages(false);
  }
  g->PopState();
}

// Draws the plates of existing profiles, the tick, the glints and last the empty places. Expects
// Draw to have set the window's colour and switched colorizing on. Rows are rowStep apart: with
// rowY = 100 and rowStep = 40, row 2 is drawn at 180.
void Accounts::DrawList(Graphics* g) {
  const GameScreens::AccountsLayout& l = mLayout;
  const std::int32_t a = alphaOf(*mProfilesWindow);
  const std::int32_t oy = offsetOf(*mProfilesWindow);
  const std::int32_t tickX = l.listX + l.profilesX + kRowLeft;
  const std::int32_t rowY = l.listY + oy + l.profilesY + kRowTop;
  PlumoImage* plate = mTickBgImage.Get();
  const std::int32_t lines = LineCount();
  for (std::int32_t i = 0; i < lines && plate != nullptr; ++i)
    g->DrawImage(plate, tickX, rowY + l.rowStep * i);
  const std::int32_t selected = mUserList->mSelectIdx;
  // The range test covers a list with no selection as well as an index beyond the current lines.
  if (PlumoImage* tick = mTickImage.Get(); tick != nullptr && selected >= 0 && selected < lines)
    g->DrawImage(tick, tickX + kTickRight, rowY + l.rowStep * selected + kTickDown);
  for (const GameScreens::AccountsShine& shine : mShines) {
    if (shine.image.Get() == nullptr) continue;
    DrawSparkle(*g, shine.image.Get(), shine.alpha, shine.angle, shine.pivotX, shine.pivotY,
                static_cast<float>(shine.x), static_cast<float>(shine.y + oy));
    // Restores the window's colour after the glint has been drawn with its own alpha.
    g->SetColor(white(a));
    g->SetColorizeImages(false);
  }
  if (lines < kMaxProfiles && plate != nullptr) {
    // Fills the places up to kMaxProfiles with plates at half the window's alpha, so 200 becomes
    // 100.
    for (std::int32_t i = lines; i < kMaxProfiles; ++i) {
      // Needed again, because the glint loop above switches colorizing off.
      g->SetColorizeImages(true);
      g->SetColor(white(a / 2));
      g->DrawImage(plate, tickX, rowY + l.rowStep * i);
    }
    // Back to full alpha for the title, which Draw writes next.
    g->SetColor(white(a));
  }
}

}  // namespace Plumo
