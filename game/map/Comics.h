// The comics screen: a picture story read from its script, shown on the stage as "Comics". It
// registers itself as the open comics, owns its scenes, pictures and sound slots, and has a Skip
// button. The player half (timeline, drawing, input, music) is still a stand-in: a scripted
// Skip and a paused-sound flag.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/map/ComicsAssets.h"
#include "game/map/ComicsModel.h"

namespace Plumo {

class ButtonWidget;

class Comics : public Widget, public ButtonListener {
 public:
  // The speaker pictures, avatar 1 to 6.
  static constexpr std::array<const wchar_t*, 6> kAvatarFiles = {
      L"data/comics/avatars/gristleman", L"data/comics/avatars/albert", L"data/comics/avatars/elly",
      L"data/comics/avatars/daisy",      L"data/comics/avatars/dealer", L"data/comics/avatars/sec"};
  static constexpr const wchar_t* kPaddleFile = L"data/comics/paddleimage";
  static constexpr std::int32_t kSkipButtonId = 0;

  // Builds the comic of that number with the application's cache, sound manager and texts.
  explicit Comics(std::int32_t number);
  // The same with other assets, which must outlive the comic.
  Comics(std::int32_t number, ComicsAssets& assets);
  ~Comics() override;
  Comics(const Comics&) = delete;
  Comics& operator=(const Comics&) = delete;

  void RemovedFromManager(WidgetManager* manager) override;
  void ButtonDepress(std::int32_t id) override;

  // Reads the caption box height from the shared settings.
  void LoadSettings();
  // Reads the comic's own script into mScenes.
  void LoadScript();
  void CreateSkipButton();

  // Silences the current sound instance; ResumeSound gives it back. (Stand-in.)
  void PauseSound() { mSoundPaused = true; }
  void ResumeSound() { mSoundPaused = false; }
  // The player skips the comics. (Stand-in.)
  void Skip();

  std::int32_t GetLevel() const { return mComicsNumber; }
  bool IsSoundPaused() const { return mSoundPaused; }

  ComicsPicture mPaddleImage;
  std::vector<ComicsPicture> mAvatars;
  std::vector<ComicsScene> mScenes;
  double mViewX = 0.0;
  double mViewY = 0.0;
  PlumoTeskuTransform mViewTransform;
  float mZoom = 1.0f;
  float mZoomTarget = 1.0f;
  std::int32_t mCurrentSoundId = -1;
  bool mFinished = false;
  std::int32_t mFadeAlpha = 0;
  bool mFadedOut = false;
  bool mFadedIn = false;
  bool mFading = false;
  bool mSceneSwitched = false;
  float mSceneTime = 0.0f;
  float mRunTime = 0.0f;
  bool mClockPaused = false;
  bool mWaitingForClick = false;
  std::int32_t mShownText = 0;
  std::int32_t mBlinkAlpha = 0;
  std::int32_t mBlinkStep = 10;
  std::int32_t mIdleTicks = 0;
  bool mStartMusic = false;
  bool mMusicStarted = false;
  bool mMusicStopped = false;
  std::int32_t mComicsNumber = 0;
  std::int32_t mSceneCount = 0;
  std::int32_t mCurrentScene = 0;
  Rect mSkipButtonRect{4, 4, 157, 47};
  std::int32_t mSkipButtonX = 850;
  std::int32_t mSkipButtonY = 8;
  std::int32_t mTextAreaSize = 0;
  ButtonWidget* mSkipButton = nullptr;  // a child widget
  bool mClosing = false;

 private:
  Comics(std::int32_t number, std::unique_ptr<ComicsAssets> own, ComicsAssets* assets);

  std::unique_ptr<ComicsAssets> mOwnAssets;
  ComicsAssets* mAssets;
  bool mSoundPaused = false;
};

}  // namespace Plumo
