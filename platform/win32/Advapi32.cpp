/*
 * Looks up the effective user in the password database and copies the name out only when it fits
 * with its terminator.
 */
#include "platform/win32/Advapi32.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <vector>

BOOL GetUserNameA(LPSTR buffer, DWORD* size) {
  if (!buffer || !size || *size == 0) return FALSE;
  std::vector<char> scratch(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &result) != 0 || !result ||
      !result->pw_name) {
    return FALSE;
  }
  const std::size_t length = std::strlen(result->pw_name);
  // A four-letter name needs a size of 5; a smaller one fails and reports 5 back.
  if (length + 1 > *size) {
    *size = static_cast<DWORD>(length + 1);
    return FALSE;
  }
  std::memcpy(buffer, result->pw_name, length + 1);
  *size = static_cast<DWORD>(length + 1);
  return TRUE;
}
