// user32's text clipboard and kernel32's movable global memory blocks, over SDL's UTF-8
// clipboard. CF_TEXT is the Latin-1 form of the text ("?" for units above U+00FF); the ANSI code
// page of MultiByteToWideChar is Latin-1 too. Without a video subsystem OpenClipboard fails, as
// when another program holds the clipboard.
#pragma once

#include "platform/win32/Win32Types.h"

using HGLOBAL = HANDLE;
using SIZE_T = std::size_t;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null when freed.
HGLOBAL GlobalFree(HGLOBAL block);

constexpr UINT CP_ACP = 0;
constexpr DWORD MB_PRECOMPOSED = 0x1;
// A length of -1 counts the terminator; a destination size of 0 asks for the units needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int units);

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// The clipboard takes the block and frees it.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block the clipboard owns until it is closed; null when there is no text.
HANDLE GetClipboardData(UINT format);
// Hands what was set since opening to the system.
BOOL CloseClipboard();
