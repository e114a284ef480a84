/*
 * Keeps a running instance reachable through a Unix socket whose path comes from a window class
 * name. listenAsInstance binds the socket and starts a thread in acceptLoop, which hands each
 * connection to serve; serve checks the peer, reads the fixed request, counts it and runs the
 * callback. Clients connect to the same path either to probe it or to send that request. The
 * listener record and the callback are shared between threads under gMutex.
 */
#include "platform/win32/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/text/Utf.h"
#include "platform/win32/Exceptions.h"

namespace platform {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr int kRequestTimeoutMs = 1000;

std::mutex gMutex;
std::function<void()> gRaiseCallback;
std::atomic<int> gRaiseRequests{0};

struct Listener {
  int fd = -1;
  std::string path;
  std::thread thread;
};
Listener gListener;

// lstat does not follow a symbolic link, so a link at this path fails the directory test.
bool ownedPrivateFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: with Linux's 108-byte sun_path the longest accepted path
  // has 107 bytes.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int connectTo(const std::string& path) {
  sockaddr_un address;
  if (!fillAddress(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads one request from a peer of the same user and acts on it.
void serve(int client) {
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      credentials.uid != geteuid()) {
    return;
  }
  char request[sizeof(kRaiseRequest)] = {};
  std::size_t got = 0;
  // A stream may deliver the 6 bytes in pieces. The timeout covers each wait, not the whole
  // request; a probe from instanceListening closes without sending and ends at the read of 0.
  while (got < sizeof(kRaiseRequest) - 1) {
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, kRequestTimeoutMs) <= 0) return;
    const ssize_t n = read(client, request + got, sizeof(kRaiseRequest) - 1 - got);
    if (n <= 0) return;
    got += static_cast<std::size_t>(n);
  }
  if (std::memcmp(request, kRaiseRequest, sizeof(kRaiseRequest) - 1) != 0) return;
  ++gRaiseRequests;
  std::function<void()> callback;
  {
    std::lock_guard lock(gMutex);
    // Copied so that the callback runs without the lock and may itself call
    // setInstanceRaiseCallback.
    callback = gRaiseCallback;
  }
  if (callback) callback();
}

void acceptLoop(int fd) {
  platform::prepareThreadForCrashes();
  for (;;) {
    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // the listener was shut down
    }
    serve(client);
    close(client);
  }
}

std::string markerName(const std::string& className) {
  std::string name;
  for (unsigned char c : className) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-' || c == '.') {
      name += static_cast<char>(c);
    } else {
      // A space becomes "%20" and '/' becomes "%2F", so the name stays a single path component.
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      name += hex;
    }
  }
  if (name.size() > 80) {
    // Socket paths are short: a long class name is replaced by its FNV-1a hash.
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : className) hash = (hash ^ c) * 1099511628211ULL;
    char hex[32];
    std::snprintf(hex, sizeof(hex), "class-%016llx", static_cast<unsigned long long>(hash));
    name = hex;
  }
  return name + ".sock";
}

}  // namespace

std::string instanceMarkerFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    struct stat st {};
    if (lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
      return std::string(runtime) + "/vantorel";
  }
  return "/tmp/vantorel-" + std::to_string(geteuid());
}

std::string instanceMarkerPath(const wchar_t* className) {
  if (!className) return {};
  return instanceMarkerFolder() + "/" + markerName(utf16ToUtf8(className));
}

bool instanceListening(const std::string& markerPath) {
  const int fd = connectTo(markerPath);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool sendInstanceRaise(const std::string& markerPath) {
  const int fd = connectTo(markerPath);
  if (fd < 0) return false;
  const bool ok = write(fd, kRaiseRequest, sizeof(kRaiseRequest) - 1) ==
                  static_cast<ssize_t>(sizeof(kRaiseRequest) - 1);
  close(fd);
  return ok;
}

bool listenAsInstance(const wchar_t* className) {
  const std::string folder = instanceMarkerFolder();
  mkdir(folder.c_str(), 0700);
  if (!ownedPrivateFolder(folder)) return false;
  const std::string path = instanceMarkerPath(className);
  // This must come before the unlink below, which would otherwise take the path away from a live
  // listener.
  if (instanceListening(path)) return false;

  stopInstanceListener();
  sockaddr_un address;
  if (!fillAddress(path, address)) return false;
  unlink(path.c_str());  // a marker left by a run that ended without removing it
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  // Registered once, however often listening restarts. The thread has to be joined before
  // gListener is destroyed, because destroying a joinable std::thread ends the program.
  static const bool stopsAtExit = [] { return std::atexit([] { stopInstanceListener(); }) == 0; }();
  (void)stopsAtExit;
  std::lock_guard lock(gMutex);
  gListener.fd = fd;
  gListener.path = path;
  gListener.thread = std::thread(acceptLoop, fd);
  return true;
}

void stopInstanceListener() {
  // The record is moved out under the lock but joined outside it: serve takes gMutex on the
  // listener's thread, so joining with the lock held could deadlock. For the same reason of
  // joining, the raise callback must not call this.
  Listener old;
  {
    std::lock_guard lock(gMutex);
    if (gListener.fd < 0) return;
    old = std::move(gListener);
    gListener = Listener{};
  }
  // The shutdown wakes the blocked accept4 with an error, which ends acceptLoop. The descriptor is
  // closed after the join, so the thread cannot accept on a number that has been reused.
  shutdown(old.fd, SHUT_RDWR);
  if (old.thread.joinable()) old.thread.join();
  close(old.fd);
  unlink(old.path.c_str());
}

void setInstanceRaiseCallback(std::function<void()> callback) {
  std::lock_guard lock(gMutex);
  gRaiseCallback = std::move(callback);
}

int instanceRaiseRequests() { return gRaiseRequests; }

}  // namespace platform
