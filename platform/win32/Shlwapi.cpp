/*
 * Finds the last '/' or '\' to cut a path in place or to point at its final component, with narrow
 * and wide cuts sharing one template.
 */
#include "platform/win32/Shlwapi.h"

namespace {

template <class Char>
BOOL removeFileSpec(Char* path) {
  if (!path || !path[0]) return FALSE;
  Char* lastSeparator = nullptr;
  for (Char* p = path; *p; ++p)
    if (*p == Char('/') || *p == Char('\\')) lastSeparator = p;
  if (!lastSeparator) {
    path[0] = 0;
    return TRUE;
  }
  // Keep the root separator of an absolute path.
  if (lastSeparator == path) {
    // "/usr" becomes "/", while a lone "/" has nothing left to cut.
    if (path[1] == 0) return FALSE;
    path[1] = 0;
    return TRUE;
  }
  *lastSeparator = 0;
  return TRUE;
}

}  // namespace

BOOL PathRemoveFileSpecA(LPSTR path) { return removeFileSpec(path); }
BOOL PathRemoveFileSpecW(LPWSTR path) { return removeFileSpec(path); }

LPCSTR PathFindFileNameA(LPCSTR path) {
  if (!path) return path;
  LPCSTR name = path;
  // A trailing separator starts no name: "a/b/" yields "b/".
  for (LPCSTR p = path; *p; ++p)
    if ((*p == '/' || *p == '\\') && p[1]) name = p + 1;
  return name;
}
