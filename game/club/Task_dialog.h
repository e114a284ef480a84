// Stand-in for the level's task list dialog: a modal dialog holding the task list picture; its
// OK button sets the result 1000.
#pragma once

#include <cstdint>

#include "framework/controls/Dialog.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Task_dialog : public Dialog {
 public:
  static constexpr std::int32_t kDialogId = 237;
  static constexpr std::int32_t kOkButtonId = 0;
  static constexpr std::int32_t kDone = 1000;

  Task_dialog();

  void ButtonDepress(std::int32_t id) override;

  // The task list picture; null when it could not be loaded.
  PlumoImage* GetImage() const { return mImage.Get(); }

 private:
  SharedItemRef<PlumoImage> mImage;
};

}  // namespace Plumo
