/*
 * Scrolls the credit lines over a full-screen picture and turns button and key presses into page
 * changes or closing. The constructor reads the layout, then creates the buttons and the first
 * picture. From then on UpdateF advances mScrollOffset, and DrawCredits turns that offset into
 * line positions and resets it when the block has passed its limit. Mouse and keyboard meet in
 * ButtonDepress, which swaps the picture through ShowPage or asks the Stage to close the actor.
 */
#include "game/menus/credits/HelpWidget.h"

#include <algorithm>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/menus/MenuShared.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr char kBackground[] = "data/credits/bg";
constexpr std::int32_t kButtonWidth = 158;
constexpr std::int32_t kButtonHeight = 48;
const Rect kTitleBox(340, 13, 340, 63);

std::wstring defaultText(const wchar_t* key) {
  PlumoProperties* texts = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  return texts != nullptr ? texts->GetString(key, L"") : std::wstring();
}

// Pages count from 0 and the picture files from 1, so page 0 is help_1.
SharedItemRef<PlumoImage> pagePicture(std::int32_t page) {
  return LoadClubPicture("data/help/help_" + std::to_string(page + 1));
}

}  // namespace

HelpWidget::HelpWidget(char mode) {
  (void)mode;
  const Rect screen = GameTheater::ScreenRect();
  Resize(0, 0, screen.width, screen.height);
  mMode = 'c';
  mCoverImage = LoadClubPicture("data/credits/cover");
  // Must come before CreateButtons, which places the buttons at the points read here.
  LoadLayout();
  mScrollOffset = 0.0;
  mScrollTicks = 0;
  CreateButtons();
  // Draw and ShowPage call back() on this vector without a check, so it must never be empty.
  mPagePictures.push_back(LoadClubPicture(kBackground));
  mPage = 0;
  ShowOnlyBack();
}

HelpWidget::~HelpWidget() { RemoveAllWidgets(true, false); }

void HelpWidget::LoadLayout() {
  // Starts from a fresh layout: if the file cannot be opened, the members become zeros and the
  // line list empty.
  GameScreens::HelpLayout layout;
  GameScreens::LoadHelpLayout(GameScreens::kMainMenuLayoutPath, layout);
  mPageCount = layout.pageCount;
  mNextPos = layout.next;
  mPrevPos = layout.prev;
  mBackPos = layout.back;
  mScrollStep = layout.scrollStep;
  mFreezeTime = layout.freezeTime;
  mStartY = layout.startY;
  mLastTextLimitY = layout.lastTextLimitY;
  mCoverX = layout.coverX;
  mCoverY = layout.coverY;
  mCreditLines = std::move(layout.lines);
}

void HelpWidget::CreateButtons() {
  mButtonRect = Rect(4, 3, kButtonWidth, kButtonHeight);
  const auto make = [this](std::int32_t id, const wchar_t* key, GameScreens::HelpPoint at) {
    auto* button = new ButtonWidget(id, this);
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    button->mLabel = defaultText(key);
    button->mButtonImage = IMAGE_BUTTON_MEDIUM_0;
    button->mOverImage = IMAGE_BUTTON_MEDIUM_1;
    button->mNormalRect = mButtonRect;
    button->mOverRect = mButtonRect;
    // The place moves by the same 4 and 3 as the corner of mButtonRect: a layout point of 100, 200
    // puts the button at 104, 203.
    button->Resize(at.x + 4, at.y + 3, kButtonWidth, kButtonHeight);
    button->SetColors(menushared::kLabelColors, 2);
    button->mHandCursor = true;
    AddWidget(button);
    return button;
  };
  mBackButton = make(kBackId, L"IDS_HELP_BTTN_BACK", mBackPos);
  mNextButton = make(kNextId, L"IDS_HELP_BTTN_NEXT", mNextPos);
  mPrevButton = make(kPrevId, L"IDS_HELP_BTTN_PREV", mPrevPos);
}

void HelpWidget::AddedToManager(WidgetManager* m) {
  Widget::AddedToManager(m);
  if (m != nullptr) m->SetFocus(this);
}

void HelpWidget::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (gApp != nullptr) gApp->QueueForDeletion(this);
}

void HelpWidget::ShowOnlyBack() {
  if (mBackButton != nullptr) mBackButton->SetVisible(true);
  if (mNextButton != nullptr) mNextButton->SetVisible(false);
  if (mPrevButton != nullptr) mPrevButton->SetVisible(false);
}

void HelpWidget::Update() {
  Widget::Update();
  // Repeated on each update, so a change of visibility made elsewhere does not last.
  ShowOnlyBack();
}

void HelpWidget::UpdateF(float elapsed) {
  MarkDirty();
  ++mScrollTicks;
  // The rest is counted in calls of this method: factor 1.5 and freeze time 2 give 300, so the
  // lines first move on the 300th call. A factor of 0 ends the rest at once but also skips the
  // step, which would divide by it.
  const double factor = TInstances::Instance().FrameFactor;
  if (factor * mFreezeTime * 100.0 > mScrollTicks) return;
  // The step is a distance per frame of a 60 Hz display, which lasts factor update steps;
  // elapsed is in update steps, so the lines move at one speed however often this runs.
  if (factor > 0.0) mScrollOffset += mScrollStep * elapsed / factor;
}

void HelpWidget::Draw(Graphics* g) {
  g->PushState();
  if (PlumoImage* page = mPagePictures.back().Get()) g->DrawImage(page, 0, 0);
  DrawCredits(g);
  g->PopState();
}

void HelpWidget::DrawCredits(Graphics* g) {
  g->SetColor(Color(255, 255, 255, 255));
  // Cut to whole pixels for drawing alone; mScrollOffset keeps the fraction, so steps below one
  // pixel still add up.
  const std::int32_t offset = static_cast<std::int32_t>(mScrollOffset);
  // Running sum of the spacings, ending at the last line. With start 500, spacings 0, 30, 40 and
  // offset -100 the lines stand at 400, 430 and 470; with a limit of 50 the loop restarts once the
  // offset drops below -520. A negative scroll step moves the lines up.
  std::int64_t sum = 0;
  for (const CreditLine& line : mCreditLines) {
    sum += line.dY;
    g->SetFont(line.font);
    g->WriteString(line.text, line.dX, static_cast<std::int32_t>(offset + mStartY + sum), -1,
                   JUSTIFY_CENTER);
  }
  // The block has left above the limit: back to the start, and rest again.
  if (mStartY + offset + sum < mLastTextLimitY) {
    mScrollTicks = 0;
    mScrollOffset = 0.0;
  }
  // Drawn after the lines so that they vanish beneath it, and before the title, which stays on
  // top.
  if (PlumoImage* cover = mCoverImage.Get()) g->DrawImage(cover, mCoverX, mCoverY);
  g->SetFont(FONT_TITLE);
  g->WriteWordWrapped(defaultText(L"IDS_GAME_CREDITS_TITLE"), kTitleBox.x, kTitleBox.y,
                      kTitleBox.width, -1, JUSTIFY_CENTER);
}

// The keys go through ButtonDepress and so get its sound and its closing guard. The arrows turn
// pages although their buttons are hidden.
void HelpWidget::KeyDown(std::int32_t key) {
  if (key == kLeftKey) ButtonDepress(kPrevId);
  if (key == kRightKey) ButtonDepress(kNextId);
  if (key == kEscapeKey) ButtonDepress(kBackId);
}

void HelpWidget::ShowPage(std::int32_t page, bool backward) {
  // With 5 pages, asking for 5 stays on 4 and asking for -1 stays on 0. The inner max keeps the
  // range valid when the count is 0.
  mPage = std::clamp(page, 0, std::max(0, mPageCount - 1));
  // The book keeps one picture: the new one replaces it.
  mPagePictures.back() = backward && mPage == 0 ? LoadClubPicture(kBackground) : pagePicture(mPage);
}

void HelpWidget::ButtonDepress(std::int32_t id) {
  screenshared::Play(SoundIds::Button_Click);
  if (id == kBackId) {
    if (mClosing) return;
    // Set before the actor is asked to close, so that a second Back does not ask the Stage to
    // close another one.
    mClosing = true;
    if (mManager != nullptr) mManager->SetFocus(nullptr);
    GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kFade);
  } else if (id == kNextId) {
    ShowPage(mPage + 1, false);
  } else if (id == kPrevId) {
    ShowPage(mPage - 1, true);
  }
}

}  // namespace Plumo
