// The one base of the small message dialogs: the layout, the frame and button pictures, a
// dimming backdrop drawn first, and a white title and word-wrapped text that fade and slide with
// the opening tween. By default the first answer is kept: later presses and Escape are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/Rect.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/shell/TMyDialog.h"

namespace Plumo {

class FadeAnim;

class DialogMakeUp : public TMyDialog {
 public:
  static constexpr char kFramePicture[] = "data/mainmenu/window_quit";
  static constexpr char kButtonPicture[] = "data/mainmenu_bttns/button";
  static constexpr char kButtonOverPicture[] = "data/mainmenu_bttns/button_a";
  // The notices' text column: its left edge from the frame and its width.
  static constexpr std::int32_t kNoticeTextLeft = 43;
  static constexpr std::int32_t kNoticeTextWidth = 329;

  // Whether a press after the first answer still counts.
  enum class Answers { kFirstStands, kEachPress };

  explicit DialogMakeUp(Answers answers = Answers::kFirstStands);
  ~DialogMakeUp() override;

  // The confirming label of the game's dialogs, from the text table.
  static std::wstring OkLabel();

  // The base's update, then the backdrop's.
  void Update() override;
  // The backdrop, then the base's frame and texts.
  void Draw(Graphics* g) override;
  void ButtonDepress(std::int32_t id) override;
  // The layout, the frame picture and both buttons' pictures and face rectangle.
  virtual void InitDialog();
  // The shared frame picture alone.
  void LoadFrame();

  bool IsAnswered() const { return mAnswered; }
  const FadeAnim& GetFade() const { return *mFade; }

  // The base's mTextX and mTextY are read and kept; the text boxes use fixed offsets.

 protected:
  virtual void LoadLayout() = 0;
  void DrawTexts(Graphics& g, std::int32_t dy) override = 0;
  // A first answer is being taken, before the base's press.
  virtual void OnAnswer(std::int32_t id) { (void)id; }

  // Adds the button picture and its pointed-at twin to pictures and gives both buttons them,
  // with the face rectangle of the button fields.
  void DressButtons(std::vector<SharedItemRef<PlumoImage>>& pictures);
  // The frame, title, text and button places as a layout record, and back.
  GameScreens::DialogLayout GetLayout() const;
  void SetLayout(const GameScreens::DialogLayout& layout);
  // The section of mainmenu.xml; an element the file lacks keeps the dialog's defaults.
  void LoadMainMenuSection(const std::wstring& element);
  static std::wstring Text(const wchar_t* key, const wchar_t* fallback);

 private:
  std::unique_ptr<FadeAnim> mFade;
  std::vector<SharedItemRef<PlumoImage>> mPictures;
  Answers mAnswers;
  bool mAnswered = false;
};

}  // namespace Plumo
