/*
 * Sets up a comic, tears it down, and handles its closing and its current sound. Both public
 * constructors lead to the private one, which fetches the pictures, reads the settings and the
 * script, and then adds the Skip button. Every way of closing comes together in ButtonDepress,
 * which silences the sound and asks the stage to close the top actor. Leaving the widget manager
 * then queues the comic for deletion, and the destructor gives back the sample slots its scenes
 * hold.
 */
#include "game/comics/Comics.h"

#include <utility>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/comics/ComicsGameAssets.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {
namespace {

constexpr std::int32_t kSkipButtonColors[][3] = {{255, 255, 255}, {251, 194, 255}};

}  // namespace

Comics::Comics(std::int32_t number)
    : Comics(number, std::make_unique<ComicsGameAssets>(), nullptr) {}

Comics::Comics(std::int32_t number, ComicsAssets& assets) : Comics(number, nullptr, &assets) {}

Comics::Comics(std::int32_t number, std::unique_ptr<ComicsAssets> own, ComicsAssets* assets)
    : mOwnAssets(std::move(own)), mAssets(assets ? assets : mOwnAssets.get()) {
  Resize(GameTheater::ScreenRect());
  mPaddleImage = mAssets->GetImage(kPaddleFile);
  for (const wchar_t* file : kAvatarFiles) mAvatars.push_back(mAssets->GetImage(file));
  TInstances::Instance().SetComics(this);
  // The walks and the prompt's blink take their rhythm from this counter, so each comic starts it
  // at zero.
  mUpdateCount = 0;
  mComicsNumber = number;
  mStartMusic = true;
  LoadSettings();
  LoadScript();
  CreateSkipButton();
  mCurrentScene = 0;
  // Counted only now because LoadScript fills mScenes; before that call the count would be 0.
  mSceneCount = static_cast<std::int32_t>(mScenes.size());
}

Comics::~Comics() {
  for (const ComicsScene& scene : mScenes) {
    for (const ComicsSound& sound : scene.mSounds) {
      // A slot of -1 means the sound holds no sample, so there is nothing to give back.
      if (sound.mSampleId != -1) mAssets->ReleaseSample(sound.mSampleId);
    }
  }
  RemoveAllWidgets(true, false);
  mSkipButton = nullptr;
  // Another comic may have registered itself since; its entry must stay.
  if (TInstances::Instance().GetComics() == this) TInstances::Instance().ClearComics();
}

void Comics::AddedToManager(WidgetManager* manager) {
  Widget::AddedToManager(manager);
  if (manager != nullptr) manager->SetFocus(this);
}

void Comics::RemovedFromManager(WidgetManager* manager) {
  Widget::RemovedFromManager(manager);
  // Queued instead of deleted here, because this method is still running on the object.
  if (gApp != nullptr) gApp->QueueForDeletion(this);
}

// Once the comics has asked to be closed, nothing may ask again: a second close would pop the
// actor below it.
void Comics::ButtonDepress(std::int32_t id) {
  if (mClosing) return;
  if (TAudio* player = screenshared::Audio()) player->PlaySample(SoundIds::Button_Click, true);
  if (id != kSkipButtonId) return;
  if (TAudio* player = screenshared::Audio()) player->FadeOutMusic();
  mMusicStopped = true;
  if (SoundManager* manager = screenshared::Sounds()) manager->StopAllSamples();
  // Set before the stage is called, so a press arriving during that call already stops at the test
  // on top.
  mClosing = true;
  GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kFade);
}

void Comics::PauseSound() {
  SoundManager* manager = screenshared::Sounds();
  if (mCurrentSoundId != -1 && manager != nullptr)
    manager->PauseSample(static_cast<std::uint32_t>(mCurrentSoundId));
}

// The volume set is the music volume; a sample played at an explicit volume keeps that one.
void Comics::ResumeSound() {
  SoundManager* manager = screenshared::Sounds();
  if (mCurrentSoundId == -1 || manager == nullptr) return;
  const auto id = static_cast<std::uint32_t>(mCurrentSoundId);
  manager->ResumeSample(id);
  manager->SetSampleVolume(id, gApp->GetMusicVolume());
}

void Comics::LoadSettings() { mTextAreaSize = LoadComicsTextArea(kComicsSettingsPath); }

void Comics::LoadScript() {
  ComicsScriptReader reader(mComicsNumber, *mAssets, mScenes);
  reader.ReadFile(ComicsScriptPath(mComicsNumber));
}

void Comics::CreateSkipButton() {
  mSkipButton = new ButtonWidget(kSkipButtonId, this);
  mSkipButton->SetFont(FONT_MAIN);
  mSkipButton->mLabel = DefaultText(L"IDS_COMICS_BTTN_SKIP");
  mSkipButton->mButtonImage = IMAGE_BUTTON_MEDIUM_0;
  mSkipButton->mOverImage = IMAGE_BUTTON_MEDIUM_1;
  mSkipButton->mNormalRect = mSkipButtonRect;
  mSkipButton->mOverRect = mSkipButtonRect;
  const std::int32_t paddleHeight = mPaddleImage.Get() ? mPaddleImage.Get()->GetHeight() : 0;
  // The button starts higher than its final place by the height of the paddle: with a picture 60
  // high, 60 pixels above. DrawBars moves it down when it first draws the bars.
  mSkipButton->Resize(mSkipButtonX + screenshared::kSkipButtonOffset,
                      mSkipButtonY + screenshared::kSkipButtonOffset - paddleHeight,
                      mSkipButtonRect.width, mSkipButtonRect.height);
  mSkipButton->SetColors(kSkipButtonColors, 2);
  mSkipButton->mHandCursor = true;
  AddWidget(mSkipButton);
}

}  // namespace Plumo
