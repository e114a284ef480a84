// The make-up shared by the small message dialogs: the layout, the frame and button pictures, a
// dimming backdrop drawn first, and a white title and word-wrapped text that fade and slide with
// the opening tween. The first answer is kept: later presses and Escape are ignored.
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
class PlumoFont;

class DialogMakeUp : public TMyDialog {
 public:
  static constexpr char kFramePicture[] = "data/mainmenu/window_quit";
  static constexpr char kButtonPicture[] = "data/mainmenu_bttns/button";
  static constexpr char kButtonOverPicture[] = "data/mainmenu_bttns/button_a";

  DialogMakeUp();
  ~DialogMakeUp() override;

  // The base's update, then the backdrop's.
  void Update() override;
  // The backdrop, the frame through the tween, then the dialog's texts.
  void Draw(Graphics* g) override;
  void ButtonDepress(std::int32_t id) override;
  // The layout, the frame picture and both buttons' pictures and face rectangle.
  virtual void InitDialog();

  bool IsAnswered() const { return mAnswered; }
  const FadeAnim& GetFade() const { return *mFade; }

  // The base's mTextX and mTextY are read and kept; the text boxes use fixed offsets.

 protected:
  virtual void LoadLayout() = 0;
  // Called with the colour and colourising already set; alpha and dy are the tween's, truncated.
  virtual void DrawTexts(Graphics& g, std::int32_t dy) = 0;
  // A first answer is being taken, before the base's press.
  virtual void OnAnswer(std::int32_t id) { (void)id; }

  // The frame, title, text and button places as a layout record, and back.
  GameScreens::DialogLayout GetLayout() const;
  void SetLayout(const GameScreens::DialogLayout& layout);
  // The section of mainmenu.xml; an element the file lacks keeps the dialog's defaults.
  void LoadMainMenuSection(const std::wstring& element);
  // One line centred on frameX + titleX at frameY + titleY + dy.
  void DrawTitle(Graphics& g, PlumoFont* font, const std::wstring& title, std::int32_t dy) const;
  // Word-wrapped and centred in the box's width; with centred, placed at the box's vertical
  // middle (the half rounds toward zero). Returns the wrapped height.
  static std::int32_t DrawTextBox(Graphics& g, const std::wstring& text, Rect box, bool centred);
  static std::wstring Text(const wchar_t* key, const wchar_t* fallback);

 private:
  std::unique_ptr<FadeAnim> mFade;
  std::vector<SharedItemRef<PlumoImage>> mPictures;
  bool mAnswered = false;
};

}  // namespace Plumo
