/*
 * Puts text on the Windows clipboard and takes it back. Writing narrows the text first and builds
 * both clipboard formats from that, while reading asks only for CF_TEXT and widens the result.
 */
#include "framework/util/Clipboard.h"

#include <cstring>

#include "framework/util/StringUtils.h"
#include "platform/win32/Clipboard.h"

namespace Plumo {

namespace {

// A movable, zero-filled block holding the bytes.
HGLOBAL NewBlock(const void* data, std::size_t bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (!target) {
    // Until the clipboard accepts a block it belongs to this code, so a failed lock must free it.
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, data, bytes);
  GlobalUnlock(block);
  return block;
}

}  // namespace

void SetClipboardText(const std::wstring& text, HWND window) {
  // Both forms come from the 8-bit text, which is empty when a unit does not fit in a byte.
  const std::string narrow = WStringToString(text);
  if (!OpenClipboard(window)) return;
  EmptyClipboard();
  // The extra byte carries the terminating zero. Once SetClipboardData succeeds, the system owns
  // the block and it must not be freed here.
  if (HGLOBAL block = NewBlock(narrow.c_str(), narrow.size() + 1)) {
    SetClipboardData(CF_TEXT, block);
  }
  // A length of -1 makes the count include the terminator, so even empty text gives 1.
  const int units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, narrow.c_str(), -1, nullptr, 0);
  if (units > 0) {
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, narrow.c_str(), -1, wide.data(), units);
    if (HGLOBAL block = NewBlock(wide.data(), wide.size() * sizeof(wchar_t))) {
      SetClipboardData(CF_UNICODETEXT, block);
    }
  }
  CloseClipboard();
}

std::wstring GetClipboardText(HWND window) {
  std::string copied;
  if (OpenClipboard(window)) {
    HANDLE data = GetClipboardData(CF_TEXT);
    const auto* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (text) {
      // The block's size bounds the search in case the text has no terminator.
      copied.assign(text, strnlen(text, GlobalSize(data)));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  return StringToWString(copied);
}

}  // namespace Plumo
