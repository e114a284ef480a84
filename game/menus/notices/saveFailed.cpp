/*
 * Describes the store's last failed save and shows that description at the end of the
 * lost-progress message. The dialog takes the finished string rather than the profile, so it keeps
 * showing the failure it was made for.
 */
#include "game/menus/notices/saveFailed.h"

#include <cstring>

#include "game/data/Profile.h"
#include "game/shell/DefaultText.h"
#include "platform/crt/Crt.h"
#include "platform/text/Utf.h"

namespace Plumo {

std::wstring SaveFailureWhereAndWhy(const GamePlay::Profile& profile) {
  const std::string folder = platform::resolvePath(profile.SaveFolder().c_str());
  const int error = profile.SaveError();
  // Zero means no error code is available; strerror(0) would describe success, so a fixed phrase
  // stands in.
  return platform::utf8ToUtf16(folder) + L": " +
         platform::utf8ToUtf16(error != 0 ? std::strerror(error) : "unknown error");
}

saveFailed::saveFailed(std::wstring whereAndWhy) : mWhereAndWhy(std::move(whereAndWhy)) {}

std::wstring saveFailed::GetTitle() const {
  return DefaultText(L"IDS_SAVE_FAILED_TITLE", L"Error!");
}

std::wstring saveFailed::GetText() const {
  return DefaultText(L"IDS_SAVE_FAILED_BODY",
                     L"Your progress cannot be saved. What you play now is lost when the game "
                     L"ends. Folder") +
         L" " + mWhereAndWhy + L".";
}

}  // namespace Plumo
