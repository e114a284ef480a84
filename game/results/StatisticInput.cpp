// The result screen entering the widget tree, its button labels, keys, mouse and buttons, the
// hover zones of the opening page, and its close with 5, 6 or 7.
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/results/Statistic.h"
#include "game/shell/DefaultText.h"
#include "game/shell/DialogBodies.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kReturnKey = 7;
constexpr std::int32_t kF4Key = 13;
constexpr std::int32_t kF9Key = 18;
constexpr std::int32_t kEscapeKey = 24;
constexpr std::int32_t kFade = -1;

// The interior bought during the level stays, whichever button leaves the result page: the
// pending choice of this level becomes the stored one, once.
void KeepInteriorChoices() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t stage = levels.GetStageOfLevel(levels.GetCurrentLevel());
  const std::wstring level = std::to_wstring(profile.GetInteger(L"Level", 1));
  for (const char* part : {"floor", "walls"}) {
    // For stage 2 and level 17 the pending key is "Stage_2_floor_17" and the lasting one
    // "Stage_2_floor". The name is plain ASCII, which is why widening it character by character is
    // enough.
    const std::string name = "Stage_" + std::to_string(stage) + "_" + part;
    const std::wstring key(name.begin(), name.end());
    const std::wstring pending = key + L"_" + level;
    // Two defaults tell a missing value from a stored one.
    const std::int32_t value = profile.GetPendingValue(pending, 0);
    // A stored 3 comes back as 3 both times and is kept; a missing value comes back as 0 and then
    // 1, and the part is skipped.
    if (value != profile.GetPendingValue(pending, 1)) continue;
    profile.SetInteger(key, value);
    // Removing the pending value makes a repeated call do nothing, which matters because
    // ButtonDepress can run again while the page is closing.
    profile.RemoveLevelValue(pending);
  }
}

}  // namespace

// The buttons must exist by now, as SetButtonLabels uses them without a test. Focus is taken first
// so that keys reach this screen.
void Statistic::AddedToManager(WidgetManager* manager) {
  Widget::AddedToManager(manager);
  if (manager) manager->SetFocus(this);
  SetButtonLabels();
  if (mResult == 'i') {
    if (TAudio* audio = screenshared::Audio()) audio->FadeOutMusic();
    // Only the classic mode shows the opening page. The others close it at once and hand the focus
    // to the game's widget. mGame is read after CloseTopActor, so the screen must not be deleted
    // within that call.
    if (!Levels_Manager::Instance().IsClassic()) {
      GameTheater::Stage::Instance().CloseTopActor(kIntroClosed, 0);
      TGameWidget* owner = mGame ? mGame->GetOwner() : nullptr;
      if (owner && owner->mManager) owner->mManager->SetFocus(owner);
    } else {
      StartTutorial();
    }
  }
}

// Letters and modes that set nothing here keep the labels from CreateButtons: 'N' always does, 'G'
// and 'S' do outside the classic mode.
void Statistic::SetButtonLabels() {
  const bool classic = Levels_Manager::Instance().IsClassic();
  switch (mResult) {
    case 'i':
      mReplayButton->SetVisible(false);
      break;
    case 'G':
    case 'S':
      if (!classic) break;
      mOkButton->mLabel = DefaultText(L"IDS_STATISTIC_NEXT_LEVEL");
      mReplayButton->mLabel = DefaultText(L"IDS_STATISTIC_REPLAY_LEVEL");
      screenshared::Play(SoundIds::Level_complete);
      break;
    case 'N':
      if (classic) screenshared::Play(SoundIds::Level_complete);
      break;
    case 'U':
      mOkButton->mLabel =
          DefaultText(Levels_Manager::Instance().IsSurvival() ? L"IDS_STATISTIC_BTTN_NEXT"
                                                              : L"IDS_STATISTIC_BTTN_QUIT_TO_MAP");
      break;
    case 'l':
      // On the lost page the two buttons swap roles: the OK button replays and the replay button
      // leaves for the map. CloseWithResult swaps its codes to match, so both places must change
      // together.
      mOkButton->mLabel = DefaultText(L"IDS_STATISTIC_BTTN_REPLAY");
      mReplayButton->mLabel = DefaultText(L"IDS_STATISTIC_BTTN_QUIT_TO_MAP");
      break;
    default:
      break;
  }
}

void Statistic::RemovedFromManager(WidgetManager* manager) {
  RemoveThenQueueForDeletion(*this, manager);
}

// Only starts the closing; the result code is sent by CloseWithResult. The click sounds for other
// ids too, because it comes before the id test.
void Statistic::ButtonDepress(std::int32_t id) {
  screenshared::Play(SoundIds::Button_Click);
  if (id != kOkId && id != kReplayId) return;
  mOkButton->mComponentImage = mOkButton->mOverImage;
  mReplayButton->mComponentImage = IMAGE_BUTTON_BIG_1;
  mClosing = true;
  // A second press while the panel is closing does not stop it again. The veil is closed here only
  // from the opening page.
  if (!mPanelTween->mClosing && !mPanelTween->mClosed) {
    mPanelTween->Stop();
    if (id == kOkId && mResult == 'i') mFade->StartClosing();
  }
  // This is set and not cleared here, so a press on OK after one on replay still ends as a replay.
  if (id == kReplayId) mReplayChosen = true;
  if (mResult != 'i' && Levels_Manager::Instance().IsClassic()) KeepInteriorChoices();
}

// Turns the page's letter and the chosen button into the code for the stage. After a win, replay
// closes with kReplay and the fade, going on with kGoOn and 0; 'l' is the reverse, and 'U' goes on
// with the fade whichever button was used. An unknown letter closes nothing.
void Statistic::CloseWithResult() {
  std::int32_t code = 0;
  std::int32_t transition = 0;
  switch (mResult) {
    case 'i':
      code = kIntroClosed;
      break;
    case 'G':
    case 'S':
    case 'N':
      code = mReplayChosen ? kReplay : kGoOn;
      transition = mReplayChosen ? kFade : 0;
      break;
    case 'l':
      code = mReplayChosen ? kGoOn : kReplay;
      transition = mReplayChosen ? 0 : kFade;
      break;
    case 'U':
      code = kGoOn;
      transition = kFade;
      break;
    default:
      return;
  }
  GameTheater::Stage::Instance().CloseTopActor(code, transition);
}

void Statistic::KeyDown(std::int32_t key) {
  switch (key) {
    case kReturnKey:
      if (mResult == 'i') {
        ButtonDepress(kOkId);
        break;
      }
      // Return closes a result page on the second press: the count goes 0, 1, 2. After a skip by
      // mouse it is set to 1 first, so a single press reaches 2 and closes.
      if (mSkipRequested) mReturnCount = 1;
      ++mReturnCount;
      if (mReturnCount > 1) ButtonDepress(kOkId);
      break;
    case kF4Key:
      // Lays the screen out again at the application's size, or at 1024 x 768 without an
      // application.
      Resize(0, 0, gApp ? gApp->GetWidth() : 1024, gApp ? gApp->GetHeight() : 768);
      break;
    case kF9Key:
      mShowZones = !mShowZones;
      break;
    case kEscapeKey:
      ButtonDepress(kOkId);
      break;
    default:
      break;
  }
}

void Statistic::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  (void)x;
  (void)y;
  (void)clickCount;
  if (gApp && gApp->IsCustomCursorsEnabled()) gApp->SetCursor(screenshared::kPressedCursor);
  // A press anywhere on the screen skips the star animation: DrawStars then shows all the stars at
  // once, and one Return is enough to close.
  mSkipRequested = true;
}

void Statistic::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  (void)x;
  (void)y;
  (void)clickCount;
  RestorePointerOnRelease();
}

void Statistic::MouseMove(std::int32_t x, std::int32_t y) {
  if (mResult == 'i') UpdateHover(x, y);
}

// Finds the zone under the pointer and places the information window beside it. The first matching
// zone wins where zones overlap. Nothing changes once the panel is closing, so the window does not
// jump then.
void Statistic::UpdateHover(std::int32_t x, std::int32_t y) {
  if (mPanelTween->mClosing || mPanelTween->mClosed) return;
  const std::int32_t half = mWidth / 2;
  PlumoImage* window = mInfoTween->mImage.Get();
  const std::int64_t windowWidth = window ? window->GetWidth() : 0;
  const std::int64_t windowHeight = window ? window->GetHeight() : 0;
  for (std::size_t i = 0; i < mZones.size(); ++i) {
    const sZone& zone = mZones[i];
    if (!zone.Contains(x, y)) continue;
    const std::int32_t number = static_cast<std::int32_t>(i) + 1;
    mHoverZone = number;
    // A new zone clears mInfoOpened, and Draw leaves the window out until it is set again. Moving
    // within the same zone does not restart it.
    if (mLastHoverZone != number) {
      mLastHoverZone = number;
      mInfoOpened = false;
    }
    // The same side and centring rule as in DrawZoneInfo, without the text inset; if only one
    // changes, the text leaves its window. With a window 300 wide, a zone at x 800 on the right
    // half gives 500.
    const std::int64_t left =
        zone.x < half ? std::int64_t{zone.x} + zone.wid : zone.x - windowWidth;
    const std::int64_t top = zone.y - (windowHeight - zone.hei) / 2 - mPanelBaseY;
    mInfoTween->mX = static_cast<std::int32_t>(left);
    mInfoTween->mY = static_cast<std::int32_t>(top);
    mInfoVisible = true;
    return;
  }
  // Only the visible flag drops. mHoverZone keeps its number, so DrawZoneInfo still finds its text
  // while the window goes away.
  mInfoVisible = false;
}

void Statistic::OnActorClosed(std::wstring name, std::int32_t result) {
  (void)name;
  (void)result;
  // Takes the keys back once an actor has closed; without this they would not return to this page.
  if (mManager) mManager->SetFocus(this);
}

}  // namespace Plumo
