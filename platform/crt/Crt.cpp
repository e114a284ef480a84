#include "platform/crt/Crt.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "platform/win32/Shell32.h"

// glibc spells st_mtime as a macro over st_mtim; our record has the runtime library's own field.
#undef st_mtime

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

namespace platform {
namespace {

constexpr std::size_t kReadChunk = 65536;

bool equalsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

std::string lowerAscii(const char* text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// Folder listings keyed by lower-cased name, so that a run of misses in one folder (a picture's
// alpha names) reads the folder once. A listing holds while the folder's change time does; only
// folders left alone for a while are kept, as a change within the file system's clock tick would
// not show.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  std::map<std::string, std::string> names;
};

constexpr std::size_t kMaxListings = 64;
constexpr time_t kSettledSeconds = 2;
std::mutex gListingsMutex;
std::map<std::string, FolderListing> gListings;

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool listFolder(const std::string& folder, FolderListing& listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir))
    listing.names.emplace(lowerAscii(entry->d_name), entry->d_name);
  closedir(dir);
  return true;
}

// Finds an entry of folder whose name matches part without regard to ASCII letter case.
bool findNoCase(const std::string& folderName, const std::string& part, std::string& found) {
  const std::string folder = folderName.empty() ? std::string(".") : folderName;
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return false;
  const std::string key = lowerAscii(part.c_str());
  std::lock_guard<std::mutex> hold(gListingsMutex);
  auto cached = gListings.find(folder);
  if (cached == gListings.end() || cached->second.device != st.st_dev ||
      cached->second.inode != st.st_ino || !sameTime(cached->second.changed, st.st_mtim)) {
    FolderListing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.changed = st.st_mtim;
    if (!listFolder(folder, listing)) return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - st.st_mtim.tv_sec < kSettledSeconds) {
      if (cached != gListings.end()) gListings.erase(cached);
      auto match = listing.names.find(key);
      if (match == listing.names.end()) return false;
      found = match->second;
      return true;
    }
    if (gListings.size() >= kMaxListings) gListings.clear();
    cached = gListings.insert_or_assign(folder, std::move(listing)).first;
  }
  auto match = cached->second.names.find(key);
  if (match == cached->second.names.end()) return false;
  found = match->second;
  return true;
}

}  // namespace

std::string resolvePath(const char* name) {
  if (!name) return {};
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  // "C:/x" names the root of a drive; Linux has one root.
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.erase(0, 2);
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  }
  // The Windows fonts folder holds the system's stand-ins for the fonts the program names.
  constexpr char kFontsFolder[] = "/windows/fonts/";
  constexpr std::size_t kFontsFolderLength = sizeof(kFontsFolder) - 1;
  if (path.size() > kFontsFolderLength &&
      equalsNoCase(path.substr(0, kFontsFolderLength), kFontsFolder) &&
      path.find('/', kFontsFolderLength) == std::string::npos) {
    std::string font = windowsFontPath(path.substr(kFontsFolderLength));
    if (!font.empty()) return font;
  }
  if (path.empty() || exists(path)) return path;

  // Rebuild the path one component at a time, matching letter case where needed.
  std::string result;
  std::size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    if (!part.empty()) {
      std::string candidate = result + part;
      if (!exists(candidate)) {
        std::string found;
        if (findNoCase(result.empty() ? std::string(".") : result, part, found)) {
          candidate = result + found;
        } else {
          // Nothing matches: keep the rest as given.
          return result + path.substr(pos);
        }
      }
      result = candidate;
      if (next < path.size()) result += '/';
    } else if (next < path.size() && !result.empty() && result.back() != '/') {
      result += '/';
    }
    pos = next + 1;
  }
  return result;
}

std::string resolvePath(const wchar_t* name) {
  return name ? resolvePath(utf16ToUtf8(name).c_str()) : std::string();
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
  std::size_t allowed = size;
  int refusal = 0;
  beginSeamFile(size, &allowed, &refusal);
  if (refusal != 0) {
    errno = refusal;
    return false;
  }
  // mkstemp creates the file exclusively and owner-only.
  std::string tmp = path + ".tmpXXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  std::size_t left = allowed;
  // The errno of the step that failed, for the caller to report.
  int error = 0;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (error == 0 && allowed < size) error = ENOSPC;
  if (error == 0 && seamFsyncFails()) error = EIO;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  // A symbolic link at the target is replaced, never written through.
  if (error == 0 && seamRenameFails()) error = EIO;
  if (error == 0 && rename(name.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(name.data());
    errno = error;
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  if (seamFsyncFails()) error = EIO;
  if (error == 0 && fsync(dirFd) != 0) error = errno;
  close(dirFd);
  errno = error;
  return error == 0;
}

std::string fileErrorText(int error) {
  if (error == ENXIO) return "not a regular file";
  return std::strerror(error);
}

bool readFileNoFollow(const std::string& path, std::vector<std::uint8_t>& bytes,
                      std::size_t maxSize) {
  if (const int fault = seamReadFault(path, false)) {
    errno = fault;
    return false;
  }
  // Without blocking: a FIFO in the file's place would hold the open until a writer comes.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = st.st_mode == 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    close(fd);
    errno = error;
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    close(fd);
    errno = EFBIG;
    return false;
  }
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[kReadChunk];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (const int fault = seamReadFault(path, true)) {
      n = -1;
      errno = fault;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the limit too.
    if (data.size() + static_cast<std::size_t>(n) > maxSize) {
      close(fd);
      errno = EFBIG;
      return false;
    }
    data.insert(data.end(), chunk, chunk + n);
  }
  close(fd);
  bytes = std::move(data);
  return true;
}

bool setModeNoFollow(const std::string& path, unsigned mode) {
  if (const int fault = seamModeFault(path)) {
    errno = fault;
    return false;
  }
  return fchmodat(AT_FDCWD, path.c_str(), static_cast<mode_t>(mode), AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace platform

namespace {

int openFlagsForMode(const char* mode, bool& ok) {
  ok = true;
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      return plus ? O_RDWR | O_NOFOLLOW : O_RDONLY;
    case 'w':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case 'a':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | O_NOFOLLOW;
    default:
      ok = false;
      return 0;
  }
}

}  // namespace

FILE* _fsopen(const char* name, const char* mode, int /*shareFlag*/) {
  if (!name || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  bool ok = false;
  const int flags = openFlagsForMode(mode, ok);
  if (!ok) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string path = platform::resolvePath(name);
  // Without blocking: a FIFO in the file's place would hold the open until its other end came
  // (a FIFO nobody reads answers ENXIO at once).
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return nullptr;
  // Only a regular file is a file: a folder, FIFO, socket or device is refused with its reason.
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = st.st_mode == 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    close(fd);
    errno = error;
    return nullptr;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  // A file written anew is the user's own, also one an older program made open to others.
  if (mode[0] == 'w' && (st.st_mode & 077) != 0) fchmod(fd, 0600);
  std::string fdMode;
  for (const char* m = mode; *m; ++m)
    if (*m != 't') fdMode += *m;
  FILE* f = fdopen(fd, fdMode.c_str());
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
}

int _mkdir(const char* name) {
  if (!name) return -1;
  // Folders the program makes are the user's own, never opened to others.
  std::string path = platform::resolvePath(name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return mkdir(path.c_str(), 0700);
}

int _wmkdir(const wchar_t* name) { return name ? _mkdir(platform::utf16ToUtf8(name).c_str()) : -1; }

FILE* _wfsopen(const wchar_t* name, const wchar_t* mode, int shareFlag) {
  if (!name || !mode) return nullptr;
  const std::string narrowMode = platform::utf16ToUtf8(mode);
  return _fsopen(platform::utf16ToUtf8(name).c_str(), narrowMode.c_str(), shareFlag);
}

int _stat64(const char* name, struct _stat64* info) {
  if (!name || !info) return -1;
  struct stat st {};
  if (stat(platform::resolvePath(name).c_str(), &st) != 0) return -1;
  info->st_mode =
      static_cast<unsigned short>((S_ISDIR(st.st_mode) ? _S_IFDIR : 0) |
                                  (S_ISREG(st.st_mode) ? _S_IFREG : 0) | (st.st_mode & 0777));
  info->st_mtime = st.st_mtim.tv_sec;
  info->st_size = st.st_size;
  return 0;
}

int _wstat64(const wchar_t* name, struct _stat64* info) {
  if (!name) return -1;
  return _stat64(platform::utf16ToUtf8(name).c_str(), info);
}

namespace {

struct FindState {
  DIR* dir = nullptr;
  std::string folder;
  std::string wildcard;
};

std::mutex gFindMutex;
std::map<std::intptr_t, FindState> gFinds;
std::intptr_t gNextFind = 1;

bool wildcardMatch(const char* pattern, const char* name) {
  if (*pattern == 0) return *name == 0;
  if (*pattern == '*') {
    for (const char* n = name;; ++n) {
      if (wildcardMatch(pattern + 1, n)) return true;
      if (*n == 0) return false;
    }
  }
  if (*name == 0) return false;
  if (*pattern == '?' || asciiLower(*pattern) == asciiLower(*name))
    return wildcardMatch(pattern + 1, name + 1);
  return false;
}

// Reads entries until one matches; false at the end of the folder.
bool nextMatch(FindState& state, _finddata_t* data) {
  while (dirent* entry = readdir(state.dir)) {
    const char* name = entry->d_name;
    if (!wildcardMatch(state.wildcard.c_str(), name)) continue;
    std::memset(data, 0, sizeof(*data));
    std::strncpy(data->name, name, sizeof(data->name) - 1);
    struct stat st {};
    const std::string full = state.folder + "/" + name;
    if (stat(full.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) data->attrib |= _A_SUBDIR;
      data->time_create = st.st_ctim.tv_sec;
      data->time_access = st.st_atim.tv_sec;
      data->time_write = st.st_mtim.tv_sec;
      data->size = static_cast<std::uint32_t>(st.st_size);
    } else if (entry->d_type == DT_DIR) {
      data->attrib |= _A_SUBDIR;
    }
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
      data->attrib |= _A_HIDDEN;
    if (data->attrib == 0) data->attrib = _A_NORMAL;
    return true;
  }
  return false;
}

}  // namespace

std::intptr_t _findfirst(const char* pattern, _finddata_t* data) {
  if (!pattern || !data) return -1;
  std::string p(pattern);
  for (char& c : p)
    if (c == '\\') c = '/';
  FindState state;
  const std::size_t slash = p.rfind('/');
  state.folder = slash == std::string::npos ? "." : p.substr(0, slash);
  if (state.folder.empty()) state.folder = "/";
  state.wildcard = slash == std::string::npos ? p : p.substr(slash + 1);
  // "*.*" matches names without a dot too.
  if (state.wildcard == "*.*") state.wildcard = "*";
  state.folder = platform::resolvePath(state.folder.c_str());
  state.dir = opendir(state.folder.c_str());
  if (!state.dir) return -1;
  if (!nextMatch(state, data)) {
    closedir(state.dir);
    return -1;
  }
  std::lock_guard lock(gFindMutex);
  const std::intptr_t handle = gNextFind++;
  gFinds.emplace(handle, std::move(state));
  return handle;
}

int _findnext(std::intptr_t handle, _finddata_t* data) {
  std::lock_guard lock(gFindMutex);
  auto it = gFinds.find(handle);
  if (it == gFinds.end() || !data) return -1;
  return nextMatch(it->second, data) ? 0 : -1;
}

int _findclose(std::intptr_t handle) {
  std::lock_guard lock(gFindMutex);
  auto it = gFinds.find(handle);
  if (it == gFinds.end()) return -1;
  closedir(it->second.dir);
  gFinds.erase(it);
  return 0;
}
