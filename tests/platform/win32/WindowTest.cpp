// Window classes, windows and the message queue over SDL: events pushed into SDL come out of the
// queue as the window messages a procedure expects. Needs a display (Xvfb in the test script).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"
#include "tests/support/WindowInput.h"

namespace {

// One message as the window procedure received it. The window is left out, since a fixture has
// just one.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Global because a window procedure is a plain function pointer and cannot carry the fixture with
// it.
std::vector<Seen> gSeen;
// When false, the procedure answers 0 itself, which holds back whatever the default procedure
// would do in response.
bool gPassToDefault = true;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before it is passed on, so a message that the default procedure sends in turn is
  // listed after its cause.
  gSeen.push_back({message, wParam, lParam});
  return gPassToDefault ? DefWindowProcW(window, message, wParam, lParam) : 0;
}

constexpr wchar_t kClass[] = L"WindowTestClass";

// Gives each test a registered class and one window. Tests push SDL events carrying sdlId or call
// the window functions, then pump with drain() or input() and compare what recordingProc
// collected.
class WindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also skips the test body, but TearDown still runs, with window still null.
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    gSeen.clear();
    gPassToDefault = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Windows reports double clicks only to classes with this style.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &recordingProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    // 326 by 266 is the outer size, frame included; the client area is smaller.
    window = CreateWindowExW(0, kClass, L"test", WS_CAPTION | WS_SYSMENU, 10, 10, 326, 266, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // SDL events name their window by this number, so pushed events need it to reach the window.
    sdlId = SDL_GetWindowID(platform::windowRecord(window)->sdl);
    // Clears away the messages caused by creating the window, so that a test sees only its own.
    drain();
  }

  void TearDown() override {
    // Tests that destroy the window themselves set the member to null, which keeps it from being
    // destroyed twice.
    if (window) DestroyWindow(window);
    // Comes after the window is gone, because a class in use cannot be unregistered.
    UnregisterClassW(kClass, nullptr);
    // A test's clock lambda refers to a local variable of that test, which no longer exists here.
    platform::setClockSource({});
    int code = 0;
    // Takes out a quit the test may have left, so the next test does not meet it.
    platform::takePostedQuit(&code);
  }

  // Dispatches everything queued for the window; returns the messages the procedure saw.
  std::vector<Seen> drain(HACCEL accelerators = nullptr) {
    // Drops what was recorded since the last call, including messages sent straight to the
    // procedure, so the result covers this pumping alone.
    gSeen.clear();
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
      // A key that matched an accelerator has already been turned into a command and must not be
      // dispatched as a key too.
      if (accelerators && TranslateAcceleratorW(window, accelerators, &msg)) continue;
      // Queues the character messages for a key press; the same loop then picks them up.
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return gSeen;
  }

  static LONG setDisplayMode(int width, int height) {
    DEVMODEW mode{};
    // Names the members that are filled in; the others are to be ignored.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = 32;
    return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
  }

  // Pumps until the procedure sees the message, which the desktop sends when it gets to it.
  bool pumpUntil(UINT message, Seen* seen) {
    constexpr int kTries = 200;
    // With 10 ms between tries, this gives the desktop about two seconds.
    for (int i = 0; i < kTries; ++i) {
      for (const Seen& s : drain()) {
        // Each drain starts a new record, so messages other than the wanted one are lost to the
        // caller.
        if (s.message != message) continue;
        *seen = s;
        return true;
      }
      SDL_Delay(10);
    }
    return false;
  }

  // The messages seen, without activation changes the desktop may send at any time.
  std::vector<Seen> input(HACCEL accelerators = nullptr) {
    std::vector<Seen> out;
    // Tests that compare exact message lists use this, as a stray activation would shift every
    // index.
    for (const Seen& s : drain(accelerators))
      if (s.message != WM_ACTIVATE) out.push_back(s);
    return out;
  }

  void pushButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = sdlId;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  // The modifiers are taken as given and not derived from earlier presses, so a test passes the
  // Alt or Ctrl state with each key.
  void pushKey(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = sdlId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdlId;
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  HWND window = nullptr;
  Uint32 sdlId = 0;
};

TEST_F(WindowFixture, ClassesAreFoundWithoutCaseAndStayWhileAWindowUsesThem) {
  WNDCLASSEXW again{};
  again.cbSize = sizeof(again);
  again.lpfnWndProc = &recordingProc;
  again.lpszClassName = L"WINDOWTESTCLASS";
  // The name differs from the fixture's only in case, so it counts as a duplicate and registration
  // gives 0.
  EXPECT_EQ(RegisterClassExW(&again), 0);
  WNDCLASSEXW info{};
  ASSERT_TRUE(GetClassInfoExW(nullptr, L"windowtestclass", &info));
  EXPECT_EQ(info.style, CS_DBLCLKS);
  // Refused while the fixture's window still belongs to the class; the same call succeeds once the
  // window is destroyed.
  EXPECT_FALSE(UnregisterClassW(kClass, nullptr));

  EXPECT_TRUE(IsWindow(window));
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(IsWindow(window));
  ASSERT_FALSE(gSeen.empty());
  // Seen without any pumping: destruction calls the procedure directly instead of queuing a
  // message.
  EXPECT_EQ(gSeen.back().message, WM_DESTROY);
  window = nullptr;
  EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
  EXPECT_FALSE(GetClassInfoExW(nullptr, kClass, &info));
}

TEST_F(WindowFixture, ClientAreaIsTheOuterSizeLessTheFrame) {
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle leaves just the frame, with left and top at or below zero, so right
  // - left is the width of both borders together.
  AdjustWindowRect(&frame, WS_CAPTION | WS_SYSMENU, FALSE);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  // A frame 6 pixels wide in all, for example, would leave 326 - 6 = 320.
  EXPECT_EQ(client.right, 326 - (frame.right - frame.left));
  EXPECT_EQ(client.bottom, 266 - (frame.bottom - frame.top));
  // The call takes outer sizes, so the frame is added to arrive at a client area of 100 by 50.
  EXPECT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 100 + (frame.right - frame.left),
                           50 + (frame.bottom - frame.top), SWP_NOMOVE | SWP_NOZORDER));
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 50);

  // Returns the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 1234);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), WS_CAPTION | WS_SYSMENU);
}

TEST_F(WindowFixture, ButtonsWheelAndMovesArriveInClientPixels) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = sdlId;
  move.motion.x = 40;
  move.motion.y = 30;
  SDL_PushEvent(&move);
  pushButton(true, SDL_BUTTON_RIGHT, 40, 30);
  pushButton(false, SDL_BUTTON_RIGHT, 40, 30);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = sdlId;
  wheel.wheel.y = -2;
  SDL_PushEvent(&wheel);

  const std::vector<Seen> seen = input();
  // Four events give five messages: the default procedure answers the button's release with
  // WM_CONTEXTMENU.
  const std::vector<UINT> expected = {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU,
                                      WM_MOUSEWHEEL};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].message, expected[i]) << i;
  EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), 40);
  EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), 30);
  // The button flags describe the state after the event: set on the press, already clear on the
  // release.
  EXPECT_EQ(seen[1].wParam & MK_RBUTTON, MK_RBUTTON);
  EXPECT_EQ(seen[2].wParam & MK_RBUTTON, 0u);
  // One wheel step counts 120, so -2 steps make -240.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[4].wParam), -240);
}

TEST_F(WindowFixture, ContextMenuNeedsTheReleaseToReachTheDefault) {
  gPassToDefault = false;
  pushButton(true, SDL_BUTTON_RIGHT, 5, 5);
  pushButton(false, SDL_BUTTON_RIGHT, 5, 5);
  // The release is kept from the default procedure here, so no context menu request may follow.
  for (const Seen& s : input()) EXPECT_NE(s.message, WM_CONTEXTMENU);
}

TEST_F(WindowFixture, SecondPressWithinTheDoubleClickTimeIsADoubleClick) {
  std::int64_t now = 1'000'000'000;
  platform::setClockSource([&] { return now; });
  // Time and distance each have to be small enough: 100 ms on the spot is a double click, while
  // 600 ms is too late and 10 pixels is too far.
  struct Case {
    int gapMs;
    int dx;
    UINT second;
  } cases[] = {{100, 0, WM_LBUTTONDBLCLK}, {600, 0, WM_LBUTTONDOWN}, {100, 10, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    now += 5'000'000'000;  // far from any earlier press
    pushButton(true, SDL_BUTTON_LEFT, 20, 20);
    pushButton(false, SDL_BUTTON_LEFT, 20, 20);
    // Handles the first press while the clock still shows its time; pumped together with the
    // second one, the two would have no gap between them.
    input();
    // The clock counts nanoseconds, hence the factor of a million.
    now += static_cast<std::int64_t>(c.gapMs) * 1'000'000;
    pushButton(true, SDL_BUTTON_LEFT, 20 + c.dx, 20);
    pushButton(false, SDL_BUTTON_LEFT, 20 + c.dx, 20);
    const std::vector<Seen> seen = input();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, c.second) << c.gapMs << " ms, " << c.dx << " px";
    EXPECT_EQ(seen[1].message, WM_LBUTTONUP);
  }
  // A third quick press starts over.
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  const std::vector<Seen> seen = input();
  ASSERT_EQ(seen.size(), 3u);
  // The clock has not moved since the last case, but that press was at x = 30, ten pixels away, so
  // this one starts a new sequence.
  EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[1].message, WM_LBUTTONDBLCLK);
  // A double click uses up the press before it; otherwise this third press would count as another
  // one.
  EXPECT_EQ(seen[2].message, WM_LBUTTONDOWN);
}

TEST_F(WindowFixture, KeysCarryVirtualKeyScanCodeAndRepeatBits) {
  pushKey(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  pushKey(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true);
  pushKey(false, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  pushKey(true, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE);
  const std::vector<Seen> seen = input();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].message, WM_KEYDOWN);
  // The virtual key is that of the capital letter, although SDL reports the key as a small a.
  EXPECT_EQ(seen[0].wParam, 0x41u);
  // Bits 16 to 23 hold the scan code.
  EXPECT_EQ((seen[0].lParam >> 16) & 0xFF, 0x1E);
  // Bit 30 tells whether the key was already down before this message.
  EXPECT_EQ(seen[0].lParam & (1 << 30), 0);
  EXPECT_NE(seen[1].lParam & (1 << 30), 0);  // auto-repeat: the key was down before
  EXPECT_EQ(seen[2].message, WM_KEYUP);
  // Bit 31 marks a release. It is the sign bit of a 32-bit value, so the test is made on an
  // unsigned one.
  EXPECT_NE(static_cast<DWORD>(seen[2].lParam) & 0x80000000u, 0u);
  EXPECT_EQ(seen[3].wParam, 0x25u);
  // Bit 24 sets the arrow keys apart from the numeric pad's keys, which share their scan codes.
  EXPECT_NE(seen[3].lParam & (1 << 24), 0);  // extended key
}

TEST_F(WindowFixture, CharactersComeFromTextAndFromControlKeys) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = sdlId;
  SDL_strlcpy(text.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof(text.text.text));  // a é 😀
  SDL_PushEvent(&text);
  struct Key {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    WPARAM character;
  } keys[] = {{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
              {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
              {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
              {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
              {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, 3},
              {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 26}};
  // The letters with Ctrl get no text event here, so their control characters must come from the
  // key presses.
  for (const Key& k : keys) pushKey(true, k.scancode, k.sym, k.mod);
  std::vector<WPARAM> characters;
  for (const Seen& s : input())
    if (s.message == WM_CHAR) characters.push_back(s.wParam);
  // Text arrives as UTF-16 units: the accented letter is one, the emoji a surrogate pair of two.
  // Ctrl with a letter gives its place in the alphabet, 3 for C and 26 for Z.
  const std::vector<WPARAM> expected = {0x61, 0xE9, 0xD83D, 0xDE00, 8, 9, 13, 27, 3, 26};
  EXPECT_EQ(characters, expected);
}

TEST_F(WindowFixture, AltCombinationsAreSystemKeysAndAltEnterIsTheAccelerator) {
  // Return (0x0D) pressed with Alt stands for command 1024.
  ACCEL entry{FVIRTKEY | FALT, 0x0D, 1024};
  HACCEL table = CreateAcceleratorTableW(&entry, 1);
  ASSERT_NE(table, nullptr);
  pushKey(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  pushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  pushKey(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  pushKey(false, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
  pushKey(true, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE);
  pushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);  // no Alt: an ordinary Return
  const std::vector<Seen> seen = input(table);
  std::vector<UINT> messages;
  for (const Seen& s : seen) messages.push_back(s.message);
  // In order: Alt down, the accelerator's command in place of Return down, Return up, Alt up, F10
  // down, then the plain Return with its character. Alt's own release is a system key even though
  // its modifier is already clear, and F10 is one without Alt.
  const std::vector<UINT> expected = {WM_SYSKEYDOWN, WM_COMMAND, WM_SYSKEYUP, WM_SYSKEYUP,
                                      WM_SYSKEYDOWN, WM_KEYDOWN, WM_CHAR};
  EXPECT_EQ(messages, expected);
  ASSERT_EQ(seen.size(), expected.size());
  // The 1 in the high word tells an accelerator's command from a menu's, which has 0.
  EXPECT_EQ(seen[1].wParam, MAKEWPARAM(1024, 1));
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  // The first call ended the handle, so a second one is refused.
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST_F(WindowFixture, FocusClosingAndLeavingBecomeWindowMessages) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // The gain of focus has to be handled first, so that there is something for the loss to take
  // away.
  drain();
  EXPECT_EQ(GetForegroundWindow(), window);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Early enough although the events are already pushed: the procedure sees them only when drain()
  // dispatches them.
  gPassToDefault = false;  // keep the window when WM_CLOSE arrives
  const std::vector<Seen> seen = drain();
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  ASSERT_GE(seen.size(), 3u);
  // The desktop may add messages of its own in front, so only the last three are compared.
  const std::vector<Seen> last(seen.end() - 3, seen.end());
  EXPECT_EQ(last[0].message, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(last[0].wParam), WA_INACTIVE);
  EXPECT_EQ(last[1].message, WM_NCMOUSEMOVE);
  EXPECT_EQ(last[2].message, WM_CLOSE);
}

TEST_F(WindowFixture, AWindowMovedByTheDesktopKeepsThePointerOnTheClientPoint) {
  // The window is shown first, because the desktop is to move it.
  ShowWindow(window, SW_SHOWNORMAL);
  drain();
  POINT before{0, 0};
  ASSERT_TRUE(ClientToScreen(window, &before));
  const testsupport::WindowInput desktop(window);
  desktop.moveWindow(before.x + 150, before.y + 90);
  Seen moved{};
  // The move is carried out by the desktop in its own time, so it is waited for instead of
  // expected in the next drain.
  ASSERT_TRUE(pumpUntil(WM_MOVE, &moved));
  EXPECT_EQ(GET_X_LPARAM(moved.lParam), before.x + 150);
  EXPECT_EQ(GET_Y_LPARAM(moved.lParam), before.y + 90);
  POINT origin{0, 0};
  // Both the message and the coordinate conversion must follow the move; a layer that kept the old
  // origin would place the pointer 150 and 90 pixels off.
  ASSERT_TRUE(ClientToScreen(window, &origin));
  EXPECT_EQ(origin.x, before.x + 150);
  EXPECT_EQ(origin.y, before.y + 90);

  // A click after the move: the desktop pointer read back lands on the clicked client point.
  desktop.movePointer(30, 20);
  pushButton(true, SDL_BUTTON_LEFT, 30, 20);
  pushButton(false, SDL_BUTTON_LEFT, 30, 20);
  drain();
  POINT pointer{};
  ASSERT_TRUE(GetCursorPos(&pointer));
  // GetCursorPos answers in screen coordinates, so the origin must be right for this to give the
  // clicked point again.
  ASSERT_TRUE(ScreenToClient(window, &pointer));
  EXPECT_EQ(pointer.x, 30);
  EXPECT_EQ(pointer.y, 20);
}

TEST_F(WindowFixture, TheClientAreaFollowsTheDesktopsSizeOutsideADisplayMode) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = sdlId;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size event data1 and data2 are width and height; the moved event further down uses them
  // for x and y.
  e.window.data1 = 200;
  e.window.data2 = 120;
  SDL_PushEvent(&e);
  bool sized = false;
  for (const Seen& s : drain())
    if (s.message == WM_SIZE && s.wParam == SIZE_RESTORED && s.lParam == MAKELPARAM(200, 120))
      sized = true;
  EXPECT_TRUE(sized);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 120);

  // In a display mode the layer places the window: the desktop's full-screen size is not its own.
  ASSERT_EQ(setDisplayMode(640, 480), DISP_CHANGE_SUCCESSFUL);
  // A popup has no frame, so its client area equals the 640 by 480 it is given.
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  SetWindowPos(window, HWND_TOP, 0, 0, 640, 480, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  e.window.data1 = 1920;
  e.window.data2 = 1080;
  SDL_PushEvent(&e);
  // Pushing copied the event into SDL's queue, so the same object can be filled in again for the
  // move.
  e.window.event = SDL_WINDOWEVENT_MOVED;
  e.window.data1 = 300;
  e.window.data2 = 200;
  SDL_PushEvent(&e);
  drain();
  // Neither event may show: not 1920 by 1080 as the size, nor 300, 200 as the origin.
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(window, &origin));
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  // A null mode returns to the desktop's own. TearDown does not do this, so the test has to.
  EXPECT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(WindowFixture, ClosingThroughTheDefaultDestroysTheWindow) {
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // The default procedure answers WM_CLOSE by destroying the window.
  drain();
  EXPECT_FALSE(IsWindow(window));
  window = nullptr;
}

TEST_F(WindowFixture, QuitIsTheThreadsAndEndsGetMessage) {
  PostMessageW(window, WM_USER, 7, 8);
  PostQuitMessage(3);
  MSG msg;
  // A window's own look-up leaves the thread's quit in the queue.
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  // The quit belongs to the thread, so a look-up limited to a window misses it even when asked for
  // WM_QUIT by number.
  EXPECT_FALSE(PeekMessageW(&msg, window, WM_QUIT, WM_QUIT, PM_REMOVE));
  // Looks without removing and takes messages out one by one until the quit is next, leaving it
  // there for GetMessageW.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  // Zero is what ends a message loop; the exit code given to PostQuitMessage comes along in
  // wParam.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowFixture, RaiseRequestsFromOtherThreadsAreCarriedOutByThePump) {
  ShowWindow(window, SW_MINIMIZE);
  std::thread other([&] { platform::requestRaise(window); });
  // Joined before pumping, so the request has certainly been made when drain() runs.
  other.join();
  drain();
  EXPECT_FALSE(SDL_GetWindowFlags(platform::windowRecord(window)->sdl) & SDL_WINDOW_HIDDEN);
}

TEST_F(WindowFixture, ADisplayModeMakesACoveringPopupFullScreenAndIsReported) {
  // Kept to check at the end that the real desktop's size is reported again.
  const int desktopW = GetSystemMetrics(SM_CXSCREEN);
  const int desktopH = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(setDisplayMode(640, 480), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  // The popup covers the whole mode, 640 by 480 from the corner, which is what makes it full
  // screen.
  SetWindowPos(window, HWND_TOP, 0, 0, 640, 480, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  platform::WindowRecord* record = platform::windowRecord(window);
  EXPECT_TRUE(record->fullScreen);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  // The picture keeps its shape on the real display: centred between bars.
  const platform::ClientPlacement placement = platform::clientPlacement(*record);
  EXPECT_TRUE(placement.scaled());
  // On a 1920 by 1080 display, for example, 4:3 gives a picture of 1440 by 1080 with x = (1920 -
  // 1440) / 2 = 240. The tolerance allows for whole pixels.
  EXPECT_NEAR(static_cast<double>(placement.width) / placement.height, 640.0 / 480.0, 0.01);
  EXPECT_EQ(placement.x, (placement.drawableWidth - placement.width) / 2);
  const POINT centre = platform::clientToSdl(*record, 320, 240);
  // There and back may lose a pixel, since both conversions round to whole numbers.
  const POINT back = platform::sdlToClient(*record, centre.x, centre.y);
  EXPECT_NEAR(back.x, 320, 1);
  EXPECT_NEAR(back.y, 240, 1);

  // The mode change is also announced to the window, with the new width in the low word of lParam.
  bool changed = false;
  for (const Seen& s : drain())
    if (s.message == WM_DISPLAYCHANGE && GET_X_LPARAM(s.lParam) == 640) changed = true;
  EXPECT_TRUE(changed);

  EXPECT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  // Leaving the mode ends full screen in the window's record without another call on the window.
  EXPECT_FALSE(record->fullScreen);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktopW);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), desktopH);

  // A mode without width is refused.
  EXPECT_EQ(setDisplayMode(0, 480), DISP_CHANGE_BADMODE);
}

TEST(DeviceContexts, ScreenContextAnswersTheDesktopsMetrics) {
  platform::DesktopSeam desktop;
  desktop.width = 1366;
  desktop.height = 768;
  desktop.dpi = 144;
  // Made-up figures, so the answers cannot come from the display the test happens to run on.
  platform::setDesktop(desktop);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 144);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1366);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
  // The context for the whole screen belongs to no window.
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  platform::clearDesktop();
}

}  // namespace
