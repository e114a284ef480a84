// user32 and gdi32 windowing over SDL: window classes and procedures, one SDL window per
// top-level window, the thread's message queue fed by SDL's events, accelerators, cursor
// confinement, device contexts and the display-mode change (borderless full screen on the
// desktop; the desktop's own resolution is never changed).
#pragma once

#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/Win32Types.h"

using ATOM = WORD;
using LONG_PTR = std::intptr_t;
using HICON = struct HICON__*;
using HCURSOR = HICON;
using HBRUSH = struct HBRUSH__*;
using HGDIOBJ = void*;
using HMENU = struct HMENU__*;
using HACCEL = struct HACCEL__*;
using HDC = struct HDC__*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages beyond the input ones.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_USER = 0x0400;

// WM_SYSCOMMAND's wParam.
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_SIZE's wParam: a window neither minimised nor maximised.
constexpr WPARAM SIZE_RESTORED = 0;

// Mouse messages' wParam: the buttons and modifiers held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr SHORT WHEEL_DELTA = 120;
constexpr WPARAM HTCAPTION = 2;

constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<SHORT>(LOWORD(value)); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<SHORT>(HIWORD(value)); }

// Window classes ---------------------------------------------------------------------------------

constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

// A class registered under the single-instance class name (KMiscTools) also starts the
// instance marker's listener.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Stores a value of the window's class and returns the one it replaces; nothing reads it back
// (the application sets every cursor itself).
constexpr int GCL_HCURSOR = -12;
DWORD SetClassLongW(HWND window, int index, LONG value);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);

// Windows --------------------------------------------------------------------------------------

constexpr DWORD WS_VISIBLE = 0x10000000;

constexpr int GWL_STYLE = -16;
constexpr int GWLP_USERDATA = -21;

// Long values are 32 bits; the user data holds a pointer and is reached through the Ptr forms.
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);

// Positions and sizes are of the outer rectangle in desktop pixels; the client area is that
// rectangle less the frame AdjustWindowRect adds for the style.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter);
// Sends WM_DESTROY, then the handle is no longer valid.
BOOL DestroyWindow(HWND window);
BOOL SetWindowTextW(HWND window, LPCWSTR title);

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// A popup window that covers the whole desktop while a display mode is set runs full screen.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL UpdateWindow(HWND window);
// Keyboard focus follows the desktop's activation; returns the window that has it.
HWND SetFocus(HWND window);

// Procedures and the message queue ---------------------------------------------------------------

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Window null: every message of the thread, the thread's own ones (WM_QUIT) included; a window:
// only its own. SDL's pending events are translated first.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message arrives; 0 for WM_QUIT.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// Key downs of Backspace, Tab, Return, Escape and Ctrl+A..Z post their control character as
// WM_CHAR (SDL's text input carries the printable ones).
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);

// Accelerators ----------------------------------------------------------------------------------

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A key down that matches an entry is sent to the window as WM_COMMAND (command, 1) and consumed.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);

// Cursor, icons and brushes ----------------------------------------------------------------------

// Confines the pointer to a rectangle of desktop pixels (within the window that holds it); null
// frees it.
BOOL ClipCursor(const RECT* rect);
inline LPCWSTR MAKEINTRESOURCEW(int id) {
  return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline LPCWSTR IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);
inline LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline LPCWSTR IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline LPCWSTR IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline LPCWSTR IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline LPCWSTR IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline LPCWSTR IDC_NO = MAKEINTRESOURCEW(32648);
inline LPCWSTR IDC_HAND = MAKEINTRESOURCEW(32649);
// The ten system cursors above are SDL's system cursors, each made once; other names, or no
// display, give null. The stock brushes are tokens: the window background is drawn by OpenGL.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Makes the cursor current and returns the previous one. Null hides the pointer over the window
// without touching ShowCursor's counter; a cursor shows it again while the counter allows.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// A monochrome cursor from AND and XOR masks (rows of (width + 15) / 16 * 2 bytes, most
// significant bit leftmost): AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent,
// AND 1 XOR 1 inverted. Null without a display.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height,
                     const void* andMask, const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
// An icon token when the file can be read, null otherwise.
HICON ExtractIconW(HINSTANCE instance, LPCWSTR fileName, UINT index);
constexpr int BLACK_BRUSH = 4;
HGDIOBJ GetStockObject(int object);

// Device contexts -------------------------------------------------------------------------------

// A window's device context; null window: the screen's.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
HWND WindowFromDC(HDC context);
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(HDC context, int index);

// Display modes ---------------------------------------------------------------------------------

constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
// A mode makes popup windows that cover it run borderless full screen on the desktop, their
// picture scaled to it keeping its shape; the layer then reports the mode as the desktop's. Null
// goes back to the desktop's own mode. Either change posts WM_DISPLAYCHANGE to the windows.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);

// user32.dll's exports, looked up at run time by the engine.
BOOL SetProcessDPIAware();

constexpr DWORD FLASHW_STOP = 0;
constexpr DWORD FLASHW_CAPTION = 0x1;
constexpr DWORD FLASHW_TRAY = 0x2;
constexpr DWORD FLASHW_ALL = FLASHW_CAPTION | FLASHW_TRAY;
struct FLASHWINFO {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;
};
// Asks the desktop to draw attention to the window, or (FLASHW_STOP) to stop. False for a record
// of another size or a window that is not ours.
BOOL FlashWindowEx(const FLASHWINFO* info);
