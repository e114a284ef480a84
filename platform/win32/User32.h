// user32 stand-ins: message boxes, the look-up of a running first instance, the desktop and its
// display modes, the cursor, the keyboard state and the low-level keyboard hook. Window classes
// and the message queue come with the window code.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Without a display, or with an answer installed (platform/seams), the caption and text go to
// standard error and the default button is returned.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The cursor's display counter: shown while it is 0 or more. Returns the new count.
int ShowCursor(BOOL show);

// Cursor position in desktop pixels. SetCursorPos keeps the point inside the desktop.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Between desktop pixels and a window's client area; false for a window the layer does not know.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);

// Keyboard state by virtual key: the top bit (kKeyHeldBit) is set while the key is held;
// GetKeyState's low bit toggles with every press. VK_SHIFT, VK_CONTROL and VK_MENU also answer for
// their left and right keys.
constexpr SHORT kKeyHeldBit = static_cast<SHORT>(0x8000);
SHORT GetAsyncKeyState(int virtualKey);
SHORT GetKeyState(int virtualKey);

// Desktop metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// Window styles that decide the frame AdjustWindowRect adds.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// Grows a client rectangle into the outer rectangle of a window with that style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// Display modes: the fields the engine reads. Mode numbers walk the modes from 0;
// ENUM_CURRENT_SETTINGS gives the mode in use.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSize;
  DWORD dmFields;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency;
  // DMDO_DEFAULT, DMDO_90, DMDO_180, DMDO_270.
  DWORD dmDisplayOrientation;
};
constexpr DWORD DM_DISPLAYORIENTATION = 0x00000080;
constexpr DWORD DMDO_DEFAULT = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 3;
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x1;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x4;
struct DISPLAY_DEVICEW {
  DWORD cb;
  WCHAR DeviceName[32];
  WCHAR DeviceString[128];
  DWORD StateFlags;
};
// Display devices by index ("\\.\DISPLAY1" ...); false past the last one.
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* info, DWORD flags);

// Low-level keyboard hooks. The desktop keeps its own shortcuts; a hook sees the keys the window
// code routes to it (platform::routeLowLevelKey) and may swallow them.
constexpr int WH_KEYBOARD_LL = 13;
constexpr int HC_ACTION = 0;
struct KBDLLHOOKSTRUCT {
  DWORD vkCode;
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookExW(int hookId, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// The window of this process in the foreground, null when none is.
HWND GetForegroundWindow();
// Queues a quit for the message loop (platform::takePostedQuit).
void PostQuitMessage(int exitCode);

// A window of another process is reached through its class's instance marker (see
// SingleInstance.h); FindWindowW finds it by class name.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL IsWindow(HWND window);
HWND GetLastActivePopup(HWND window);
BOOL SetForegroundWindow(HWND window);
BOOL IsIconic(HWND window);
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND window, int command);
