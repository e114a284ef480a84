// The text clipboard: the 8-bit form of the text as CF_TEXT and its wide form as CF_UNICODETEXT.
#pragma once

#include <string>

#include "platform/win32/Win32Types.h"

namespace Plumo {

// Does nothing while the clipboard is busy.
void SetClipboardText(const std::wstring& text, HWND window);
// Empty while the clipboard is busy or holds no text.
std::wstring GetClipboardText(HWND window);

}  // namespace Plumo
