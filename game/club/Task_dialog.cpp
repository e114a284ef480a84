#include "game/club/Task_dialog.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"

namespace Plumo {

Task_dialog::Task_dialog()
    : Dialog(nullptr, nullptr, kDialogId, true, L"", L"", L"", BUTTONS_NONE) {
  if (gApp != nullptr && gApp->GetSharedImageCache() != nullptr)
    mImage = gApp->GetSharedImageCache()->GetSharedImage("data/images/menu_taskslist", "", true);
}

void Task_dialog::ButtonDepress(std::int32_t id) {
  if (id == kOkButtonId) mResult = kDone;
}

}  // namespace Plumo
