// The options dialog: music, sound and voice sliders, boxes for the club cursor, full screen,
// mute all and wide screen, OK and Credits, over a dimmed screen with a sliding panel and two
// shines. Every control acts at once; the volumes and cursor choice go to the profile, which is
// saved when the dialog goes. It closes with 0 after OK or Escape, or with 9 to be rebuilt after
// a screen-mode or wide-screen change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/CheckboxListener.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"
#include "game/menus/MenuShine.h"
#include "game/menus/OptionsLayout.h"
#include "game/shell/StageListener.h"

class TweenEffect;

namespace Plumo {

class Checkbox;
class DialogButton;
class FadeAnim;
class HelpWidget;
class Slider;

class Options : public Widget,
                public SliderListener,
                public CheckboxListener,
                public ButtonListener,
                public GameTheater::StageListener {
 public:
  enum Id : std::int32_t {
    kOkId = 1,
    kMusicId = 2,
    kSoundId = 3,
    kFullScreenId = 4,
    kCursorId = 5,
    kMuteId = 7,
    kMuteQuietId = 8,  // sets the mute box alone
    kVoiceId = 9,
    kCreditsId = 10,
    kWideScreenId = 11,
    kRebuildId = 12,  // closes with 9
  };
  static constexpr std::int32_t kClosed = 0;
  static constexpr std::int32_t kRebuild = 9;
  static constexpr std::int32_t kEscapeKey = 24;
  // The pictures, in this order.
  enum Picture : std::size_t {
    kScroll,
    kSliderThumb,
    kTicks,
    kTicksNo,
    kTicksYes,
    kLineFill,
    kButton,
    kButtonOver,
    kTicksBg,
    kPictureCount
  };

  Options();
  ~Options() override;
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;

  void AddedToManager(WidgetManager* manager) override;
  void RemovedFromManager(WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float frames) override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void KeyDown(std::int32_t key) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  void SliderValueChanged(std::int32_t id, double value) override;
  void CheckboxChecked(std::int32_t id, bool checked) override;
  using ButtonListener::ButtonPress;
  void ButtonPress(std::int32_t id) override;
  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  void LoadLayout();
  void CreateWidgets();

  const OptionsLayout& GetLayout() const { return mLayout; }
  TweenEffect* GetTween() const { return mBackgroundTween.get(); }
  const FadeAnim& GetFade() const { return *mDimFade; }
  const std::vector<MenuShine>& GetShines() const { return mShines; }

  DialogButton* mOkButton = nullptr;       // child
  DialogButton* mCreditsButton = nullptr;  // child
  bool mApplyingMute = false;
  Slider* mMusicSlider = nullptr;  // children
  Slider* mSoundSlider = nullptr;
  Slider* mVoiceSlider = nullptr;
  Checkbox* mMuteAllBox = nullptr;  // children
  Checkbox* mFullScreenBox = nullptr;
  Checkbox* mCustomCursorBox = nullptr;
  Checkbox* mWideScreenBox = nullptr;
  HelpWidget* mCreditsScreen = nullptr;  // the Stage's actor; not owned

 private:
  // Checks the mute box when the other two volumes and value are 0, else clears it.
  void ApplyMuteRule(double value, std::int32_t otherA, std::int32_t otherB);
  void MuteAll();
  // Closes with 9 now when it may, or at the next update that it may.
  void RequestRebuild();
  void Close(std::int32_t result);
  void PlayClick() const;
  void PlaceControls(std::int32_t stretch, std::int32_t dy);
  void DrawTexts(Graphics& g, std::int32_t dy) const;
  PlumoImage* Picture(Picture which) const;

  OptionsLayout mLayout;
  std::unique_ptr<TweenEffect> mBackgroundTween;
  std::unique_ptr<FadeAnim> mDimFade;
  std::vector<SharedItemRef<PlumoImage>> mImages;
  std::vector<MenuShine> mShines;
  // OK or Escape was taken: later presses are ignored.
  bool mClosing = false;
  // From a Credits press until "Help" closes, OK, Credits, Escape and closing wait.
  bool mCreditsOpen = false;
  bool mRebuildPending = false;
  // The Stage has been asked to close the dialog.
  bool mCloseSent = false;
};

}  // namespace Plumo
