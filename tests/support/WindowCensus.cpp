/*
 * Answers questions about the process's windows from the platform layer's WindowRecord entries,
 * walking all handles to count a class and looking up a single one for its procedure.
 */
#include "tests/support/WindowCensus.h"

#include <cwctype>
#include <string>

#include "platform/win32/WindowRecords.h"

namespace testsupport {
namespace {

std::wstring folded(const std::wstring& name) {
  std::wstring key = name;
  for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return key;
}

}  // namespace

int windowsOfClass(const wchar_t* className) {
  if (!className) return 0;
  const std::wstring wanted = folded(className);
  int count = 0;
  for (HWND window : platform::allWindows()) {
    const platform::WindowRecord* record = platform::windowRecord(window);
    // Both names are folded, so "MainWnd" and "MAINWND" count as one class.
    if (record && folded(record->className) == wanted) ++count;
  }
  return count;
}

WNDPROC windowProcedure(HWND window) {
  const platform::WindowRecord* record = platform::windowRecord(window);
  return record ? record->procedure : nullptr;
}

}  // namespace testsupport
