// The smaller services: screen modes, cursors, the clipboard, screenshots, link reports and the
// debug keys.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KInput.h"
#include "engine/window/KWindow.h"
#include "framework/app/FPSCounter.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Clipboard.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "platform/win32/Window.h"

namespace Plumo {

namespace {

// Matches the one index that SystemCursorName leaves null although a cursor is shown for it;
// SetCursor takes mOwnCursor there.
constexpr int kOwnHandCursor = 2;
constexpr int kDebugKeyF3 = 12;
constexpr int kDebugKeyF11 = 20;
constexpr std::int32_t kDebugFontSize = 8;
constexpr std::int32_t kDebugTextX = 10;
constexpr const char* kScreenshotPrefix = "image";

// The system cursor of each index; 2 is the application's own and 11 and 12 show none.
LPCWSTR SystemCursorName(int index) {
  switch (index) {
    case 0:
      return IDC_ARROW;
    case 1:
      return IDC_HAND;
    case 3:
      return IDC_IBEAM;
    case 4:
      return IDC_NO;
    case 5:
      return IDC_SIZEALL;
    case 6:
      return IDC_SIZENESW;
    case 7:
      return IDC_SIZENS;
    case 8:
      return IDC_SIZENWSE;
    case 9:
      return IDC_SIZEWE;
    case 10:
      return IDC_WAIT;
    default:
      return nullptr;
  }
}

// The number of a name "image<number>..." as scanf's "image%d.png" reads it; false when there is
// none or it does not fit in 32 bits.
bool ScreenshotNumber(const char* name, std::int64_t* number) {
  const std::string text(name);
  const std::string prefix(kScreenshotPrefix);
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  // Blanks and one sign may stand before the digits, as %d allows, so "image 7.png" and
  // "image+7.png" both read as 7. Whatever follows the digits is not looked at.
  std::size_t i = prefix.size();
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // One more than the largest 32-bit value, because the sign is applied only after the loop:
  // -2147483648 has to pass, while a plain 2147483648 gets through the loop and is refused below.
  // Stopping here also keeps the 64-bit product from overflowing on a long run of digits.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  const std::size_t firstDigit = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) return false;
  }
  // Without this, "image.png" would count as number 0.
  if (i == firstDigit) return false;
  value = negative ? -value : value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  *number = value;
  return true;
}

// Passed through the void pointer of the folder walk. Starting at 0 makes image0.png the first
// name when nothing matches.
struct ScreenshotScan {
  std::int64_t next = 0;
};

// Keeps next one above the largest number met, so the order of the walk does not matter and gaps
// are not filled: image0.png and image7.png lead to 8. A negative number never passes, as next
// starts at 0 and only grows.
bool NoteScreenshot(const char* name, bool isFolder, void* userData) {
  auto* scan = static_cast<ScreenshotScan*>(userData);
  std::int64_t number = 0;
  // The largest number has no successor: such a file is passed over.
  if (!isFolder && ScreenshotNumber(name, &number) && number >= scan->next &&
      number < std::numeric_limits<std::int32_t>::max()) {
    scan->next = number + 1;
  }
  return true;
}

// Null for a code without a text, which ReportLinkError takes as nothing to print.
const char* LinkErrorText(std::int32_t code) {
  switch (code) {
    case 0:
      return "Survey Link: The operating system is out of memory or resources.";
    case 2:
      return "Survey Link: The specified file was not found.";
    case 3:
      return "Survey Link: The specified path was not found.";
    case 5:
      return "Survey Link: The operating system denied access to the specified file.";
    case 8:
      return "Survey Link: There was not enough memory to complete the operation.";
    case 11:
      return "Survey Link: The .exe file is invalid (non-Win32 .exe or error in .exe image).";
    case 26:
      return "Survey Link: A sharing violation occurred.";
    case 27:
      return "Survey Link: The file name association is incomplete or invalid.";
    case 28:
      return "Survey Link: The DDE transaction could not be completed because the request timed "
             "out.";
    case 29:
      return "Survey Link: The DDE transaction failed.";
    case 30:
      return "Survey Link: The DDE transaction could not be completed because other DDE "
             "transactions were being processed.";
    case 31:
      return "Survey Link: There is no application associated with the given file name "
             "extension. This error will also be returned if you attempt to print a file that "
             "is not printable.";
    case 32:
      return "Survey Link: The specified DLL was not found.";
    case 999:
      return "Survey Link: shell32.dll load failed. Windows Vista bug";
    default:
      return nullptr;
  }
}

}  // namespace

// The window's real state wins once there is one; mWindowed answers only until then.
bool PlumoAppBase::IsWindowed() { return mWindow ? !mWindow->isFullScreen() : mWindowed; }

// False without a window or when the window refuses. The callers store the new mode only on true,
// so mWindowed keeps describing the last switch that worked.
bool PlumoAppBase::SwitchWindow(bool fullScreen) {
  if (!mWindow) return false;
  // The frame's render target ends first: the switch rebuilds the window's own surface, and the
  // next frame begins the target again.
  Graphics::EndRenderTarget();
  return mWindow->toggleFullScreen(fullScreen);
}

// The argument is negated because the window is asked for full screen, not for windowed. A request
// for the mode already stored does not reach the window.
void PlumoAppBase::SetWindowed(bool windowed) {
  if (windowed != mWindowed && SwitchWindow(!windowed)) mWindowed = windowed;
}

void PlumoAppBase::ToggleScreenMode() {
  // No negation here: a windowed program (true) asks for full screen (true), and the other way
  // round.
  if (SwitchWindow(mWindowed)) mWindowed = !mWindowed;
}

// The two numbers are ignored; only the mode counts.
void PlumoAppBase::SwitchScreenMode(bool windowed, std::int32_t, std::int32_t) {
  SwitchScreenMode(windowed);
}

void PlumoAppBase::SwitchScreenMode(bool windowed) {
  // Only a repeated request for windowed stops here. A repeated request for full screen still goes
  // to the window, unlike in SetWindowed.
  if (windowed && mWindowed) return;
  if (SwitchWindow(!windowed)) mWindowed = windowed;
}

void PlumoAppBase::SetCursor(int cursor) {
  // The cast turns a negative index into a huge one, so a single comparison refuses both ends. A
  // refused index leaves the current one in place, and the rest of the method applies that one
  // again.
  if (static_cast<unsigned>(cursor) < kCursorCount) {
    mCursorIndex = cursor;
    if (mWindow) mWindow->setCursorIndex(cursor);
  }
  if (!mWindow) return;
  // Both are needed: a picture for this index, and the flag EnableCustomCursors has set on the
  // window. If either is missing the system cursor is used.
  if (mWindow->getCursorPicture(mCursorIndex) && mWindow->getHideCursorOnActivate()) {
    hideSystemCursor();  // the window draws the picture
    return;
  }
  showSystemCursor();
  // The name lookup gives null for the own cursor, so the handle chosen here survives the next
  // line. Indexes 11 and 12 have neither handle nor name and end as null, which makes Windows show
  // no cursor.
  HCURSOR system = mCursorIndex == kOwnHandCursor ? static_cast<HCURSOR>(mOwnCursor) : nullptr;
  if (LPCWSTR name = SystemCursorName(mCursorIndex)) system = LoadCursorW(nullptr, name);
  ::SetCursor(system);
}

// A null image takes the picture away from that index. The choice between picture and system
// cursor is not made again here; that happens in the next SetCursor.
void PlumoAppBase::SetCursorImage(int cursor, PlumoImage* image) {
  if (static_cast<unsigned>(cursor) >= kCursorCount) return;
  mCursorImages[cursor] = image;
  if (mWindow) mWindow->setCursorPicture(cursor, image ? image->GetGraphic() : nullptr);
}

void PlumoAppBase::EnableCustomCursors(bool enabled) {
  mCustomCursorsEnabled = enabled;
  // Must come before SetCursor, which reads this flag back from the window. Passing the current
  // index changes no selection and only chooses again between picture and system cursor.
  if (mWindow) mWindow->setHideCursorOnActivate(enabled);
  SetCursor(mCursorIndex);
}

void PlumoAppBase::SetClipboard(const std::wstring& text) {
  SetClipboardText(text, mWindow ? mWindow->getWindowHandle() : nullptr);
}

std::wstring PlumoAppBase::GetClipboard() {
  return GetClipboardText(mWindow ? mWindow->getWindowHandle() : nullptr);
}

// The number is found anew from the folder on each call, so no counter has to be kept between
// runs. Without a window the folder is still made, but no picture is written.
void PlumoAppBase::TakeScreenshot() {
  const std::string userFolder = WStringToString(GetAppDataFolder());
  // Joined without a separator, so the result depends on how the folder text ends: "C:\x\" gives
  // "C:\x\_screenshots". The file name below is built from the same text and must stay in step.
  const std::string folder = userFolder + "_screenshots";
  ScreenshotScan scan;
  KMiscTools::enumerateFolder(folder.c_str(), NoteScreenshot, &scan);
  MakeDirectories(folder);
  // The cast cannot lose anything: NoteScreenshot passes over the largest 32-bit number, so next
  // is at most 2147483647.
  const std::string file =
      StrFormat("%s_screenshots\\image%d.png", userFolder.c_str(), static_cast<int>(scan.next));
  // The window writes through a temporary file renamed over the target.
  if (mWindow) mWindow->saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0);
}

void PlumoAppBase::ReportLinkError(std::int32_t code) {
  if (const char* text = LinkErrorText(code)) DebugPrint(text);
}

bool PlumoAppBase::DebugKeyDown(std::int32_t key) {
  if (!mDebugKeysEnabled) return false;
  // Made on the first key that arrives with debug keys enabled, whichever key it is. DrawFPS draws
  // nothing until this has happened, even with its overlay switched on.
  if (!mDebugFont) {
    mDebugFont = std::make_unique<PlumoFont>(GetWindowsFontsFolder() + L"arial.ttf");
    mDebugFont->SetPointSize(kDebugFontSize);
    mDebugGraphics = std::make_unique<Graphics>();
    mDebugGraphics->SetFont(mDebugFont.get());
  }
  // This is the only key answered with true; the screenshot key does its work and still returns
  // false.
  if (key == kDebugKeyF3) return true;
  if (key == kDebugKeyF11) TakeScreenshot();
  return false;
}

void PlumoAppBase::DrawFPS() {
  if (!mFrameRateOverlay || !mDebugFont || !mDebugGraphics) return;
  const std::wstring lines[] = {FPSCounter::UpdateF().Format(), FPSCounter::Update().Format(),
                                FPSCounter::Draw().Format(), FPSCounter::Dirty().Format(),
                                L"SNum: 0"};
  const std::int32_t step = mDebugFont->GetHeight();
  // The first line starts one line height down, not at 0: with a height of 12 the five lines stand
  // at 12, 24, 36, 48 and 60.
  std::int32_t y = step;
  for (const std::wstring& line : lines) {
    mDebugGraphics->DrawStringPlain(line, kDebugTextX, y);
    y += step;
  }
}

// The information page (version, time, renderer, screen mode, buffers) is not written: nothing
// turns its overlay on.
void PlumoAppBase::DrawDebugInfo() {}

}  // namespace Plumo
