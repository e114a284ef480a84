/*
 * Turns a FolderHold into a readable place and reason, and appends it to the unreadable-saves
 * message that the base class wraps and draws.
 */
#include "game/menus/notices/readFailed.h"

#include "game/shell/DefaultText.h"
#include "platform/text/Utf.h"

namespace Plumo {

std::wstring FolderHoldWhereAndWhy(const FolderHold& hold) {
  return platform::utf8ToUtf16(hold.folder) + L" (" + platform::utf8ToUtf16(hold.file) + L"): " +
         platform::utf8ToUtf16(FolderHoldReason(hold.error));
}

// The text is composed here and kept as a string, so the notice does not need the hold afterwards.
readFailed::readFailed(const FolderHold& hold) : mWhereAndWhy(FolderHoldWhereAndWhy(hold)) {}

std::wstring readFailed::GetTitle() const {
  return DefaultText(L"IDS_READ_FAILED_TITLE", L"Error!");
}

std::wstring readFailed::GetText() const {
  return DefaultText(L"IDS_READ_FAILED_BODY",
                     L"Your saved games cannot be read. Until they can, the players' profiles and "
                     L"the player list are neither saved nor changed, so they stay as they are. "
                     L"Folder") +
         L" " + mWhereAndWhy + L".";
}

}  // namespace Plumo
