// A one-button message dialog over a darkening overlay: a centred title and a word-wrapped text
// on the dialog frame, fading in and out with it. The new-name error and the damaged-profile
// notice are such dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/club/FadeAnim.h"
#include "game/shell/TMyDialog.h"

namespace Plumo {

class MessageDialog : public TMyDialog {
 public:
  // The text block's width and its left edge from the dialog position.
  static constexpr std::int32_t kTextLeft = 43;
  static constexpr std::int32_t kTextWidth = 329;
  // The confirming label of the game's dialogs, from the text table.
  static std::wstring OkLabel();

  // textTop: the text block's top from the dialog position.
  explicit MessageDialog(std::int32_t textTop);
  ~MessageDialog() override;

  void Update() override;
  void Draw(Graphics* g) override;
  using TMyDialog::ButtonPress;
  void ButtonDepress(std::int32_t id) override;
  virtual void LoadLayout() = 0;

  virtual std::wstring GetTitle() const = 0;
  virtual std::wstring GetText() const = 0;

  // The frame picture the message dialogs share.
  void LoadFrame();

  std::unique_ptr<FadeAnim> mOverlay;

 private:
  std::int32_t mTextTop;
};

}  // namespace Plumo
