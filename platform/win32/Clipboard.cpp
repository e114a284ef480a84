/*
 * Keeps a Windows-style clipboard session in front of SDL's text clipboard. Between OpenClipboard
 * and CloseClipboard, blocks that are set wait in a shared state, and reads look there before
 * asking the system. Closing converts the waiting text to UTF-8, passes it to SDL and frees the
 * session's blocks. A mutex guards each clipboard call, while the memory block functions take no
 * lock.
 */
#include "platform/win32/Clipboard.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/Utf.h"

namespace {

// What an HGLOBAL points to. The bytes are sized once in GlobalAlloc and not resized afterwards,
// so a pointer from GlobalLock stays good until the block is freed.
struct GlobalBlock {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

constexpr wchar_t kLastLatin1 = 0xFF;

struct ClipboardState {
  std::mutex mutex;
  bool open = false;
  // Tells a session that cleared the clipboard from one that only read it: the first hides the
  // system's text and overwrites it at closing.
  bool emptied = false;
  std::map<UINT, HGLOBAL> set;     // taken by SetClipboardData since opening
  std::vector<HGLOBAL> handedOut;  // made by GetClipboardData, freed at closing
};

ClipboardState& clipboard() {
  static ClipboardState s;
  return s;
}

HGLOBAL blockOf(const void* data, std::size_t bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  std::memcpy(static_cast<GlobalBlock*>(block)->bytes.data(), data, bytes);
  return block;
}

// The block's text up to its terminator (or its end).
std::string narrowText(HGLOBAL block) {
  const auto& bytes = static_cast<GlobalBlock*>(block)->bytes;
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  return std::string(data, strnlen(data, bytes.size()));
}

std::wstring wideText(HGLOBAL block) {
  const auto& bytes = static_cast<GlobalBlock*>(block)->bytes;
  const auto* data = reinterpret_cast<const wchar_t*>(bytes.data());
  // Whole units only: an odd trailing byte is left out, and the loop stops at the end if there is
  // no terminator.
  const std::size_t units = bytes.size() / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < units && data[length] != 0) ++length;
  return std::wstring(data, length);
}

std::wstring systemText() {
  if (!SDL_HasClipboardText()) return std::wstring();
  char* text = SDL_GetClipboardText();
  std::wstring wide = text ? platform::utf8ToUtf16(text) : std::wstring();
  // SDL allocates the returned text, so it is given back with SDL's own free.
  SDL_free(text);
  return wide;
}

}  // namespace

// The flags are ignored: every block is zeroed, and its handle stays the same until GlobalFree.
HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  auto* block = new GlobalBlock;
  block->bytes.assign(bytes, 0);
  return block;
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  auto* b = static_cast<GlobalBlock*>(block);
  ++b->locks;
  return b->bytes.data();
}

// Returns TRUE while locks remain. After two locks the first unlock gives TRUE and the second
// FALSE, so FALSE does not by itself mean failure.
BOOL GlobalUnlock(HGLOBAL block) {
  if (!block) return FALSE;
  auto* b = static_cast<GlobalBlock*>(block);
  if (b->locks > 0) --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
  return block ? static_cast<GlobalBlock*>(block)->bytes.size() : 0;
}

// The lock count is not consulted, so pointers from GlobalLock die here even if still locked. A
// null handle does nothing.
HGLOBAL GlobalFree(HGLOBAL block) {
  delete static_cast<GlobalBlock*>(block);
  return nullptr;
}

// One byte becomes one unit. For "abc" with bytes -1 the count is 4: units 0 returns 4, units 3
// returns 0 and writes nothing.
int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int bytes, LPWSTR out, int units) {
  if (!text) return 0;
  const std::size_t count = bytes < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(bytes);
  if (units == 0) return static_cast<int>(count);
  if (!out || static_cast<std::size_t>(units) < count) return 0;
  // Without the unsigned cast a byte such as 0xE9 could be sign-extended instead of becoming
  // U+00E9.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(text[i]);
  return static_cast<int>(count);
}

BOOL OpenClipboard(HWND) {
  ClipboardState& s = clipboard();
  std::lock_guard lock(s.mutex);
  if (s.open || SDL_WasInit(SDL_INIT_VIDEO) == 0) return FALSE;
  s.open = true;
  s.emptied = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& s = clipboard();
  std::lock_guard lock(s.mutex);
  if (!s.open) return FALSE;
  // Blocks already handed out by GetClipboardData are kept, since the caller may still be reading
  // them; they go at closing.
  for (auto& [format, block] : s.set) GlobalFree(block);
  s.set.clear();
  s.emptied = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& s = clipboard();
  std::lock_guard lock(s.mutex);
  // On this null return the block has not been taken, so the caller still owns it.
  if (!s.open || !data || (format != CF_TEXT && format != CF_UNICODETEXT)) return nullptr;
  auto [it, added] = s.set.emplace(format, data);
  if (!added) {
    GlobalFree(it->second);
    it->second = data;
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& s = clipboard();
  std::lock_guard lock(s.mutex);
  if (!s.open) return nullptr;
  // A block set in this session wins over the system's text, and it also stays the clipboard's to
  // free.
  const auto set = s.set.find(format);
  if (set != s.set.end()) return set->second;
  if (s.emptied || (format != CF_TEXT && format != CF_UNICODETEXT)) return nullptr;
  if (!SDL_HasClipboardText()) return nullptr;
  const std::wstring text = systemText();
  HGLOBAL block = nullptr;
  if (format == CF_TEXT) {
    std::string latin1;
    // U+00E9 becomes the byte 0xE9, while U+20AC is above the limit and becomes "?".
    for (wchar_t unit : text) latin1 += unit > kLastLatin1 ? '?' : static_cast<char>(unit);
    block = blockOf(latin1.c_str(), latin1.size() + 1);
  } else {
    block = blockOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  s.handedOut.push_back(block);
  return block;
}

BOOL CloseClipboard() {
  ClipboardState& s = clipboard();
  std::lock_guard lock(s.mutex);
  if (!s.open) return FALSE;
  // A session that only read leaves the system's clipboard untouched. One that emptied it and set
  // nothing passes on an empty text.
  if (s.emptied || !s.set.empty()) {
    std::string utf8;
    const auto wide = s.set.find(CF_UNICODETEXT);
    const auto narrow = s.set.find(CF_TEXT);
    // The wide form is preferred when both were set, because the narrow one may have lost
    // characters.
    if (wide != s.set.end()) {
      utf8 = platform::utf16ToUtf8(wideText(wide->second));
    } else if (narrow != s.set.end()) {
      std::wstring latin1;
      for (char c : narrowText(narrow->second)) latin1 += static_cast<unsigned char>(c);
      utf8 = platform::utf16ToUtf8(latin1);
    }
    SDL_SetClipboardText(utf8.c_str());
  }
  // Freed only after the conversion above has read them. The handed-out blocks follow, so no
  // handle from this session may be used after closing.
  for (auto& [format, block] : s.set) GlobalFree(block);
  s.set.clear();
  for (HGLOBAL block : s.handedOut) GlobalFree(block);
  s.handedOut.clear();
  s.open = false;
  s.emptied = false;
  return TRUE;
}
