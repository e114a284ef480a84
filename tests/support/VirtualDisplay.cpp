/*
 * Runs an Xvfb child process and looks at or acts on X displays through short-lived Xlib
 * connections. The constructor forks the server and learns its display number through a pipe;
 * mName stays empty until that number has arrived, and the members that use it then do nothing.
 * The static functions take a display name instead, so they also work on a display this object did
 * not start. DisplayVariable separately swaps DISPLAY for a scope.
 */
#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Windows may go between listing and asking for their names.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Polls waitpid every 20 ms without blocking. True means the child was collected or can no longer
// be waited for; false means it was still running at the deadline. The child is checked before the
// clock, so even a timeout of 0 gets one look.
bool reap(pid_t pid, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const pid_t done = waitpid(pid, nullptr, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    usleep(20 * 1000);
  }
}

// The first top-level window with the title; 0 for none.
Window topLevelTitled(Display* display, const std::string& title) {
  Window found = 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      // The name's bytes, whichever encoding it was stored in: the titles looked for are ASCII.
      XTextProperty name{};
      if (XGetWMName(display, children[i], &name) && name.value) {
        if (title == std::string(reinterpret_cast<const char*>(name.value), name.nitems))
          found = children[i];
        // Xlib allocates the name for each window, so it is freed whether or not it matched.
        XFree(name.value);
      }
    }
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

bool VirtualDisplay::installed() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
  }
  return false;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Xvfb writes the display number it picked to this descriptor once it accepts clients. It is
  // not to reset when its last client goes: the tests' look-ups at the windows come and go.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The array borrows the characters of fd and screen, which therefore have to stay alive until
  // the exec in the child.
  std::vector<const char*> argv = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                   screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
      dup2(quiet, 0);
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    // Reached only when the exec failed. _exit ends the child without running the exit handlers
    // and stream flushes it inherited from the test program.
    _exit(127);
  }
  // The parent gives up its copy of the write end; otherwise read would never report end of file
  // when Xvfb dies before writing a number.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  mPid = pid;
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // A 100 ms slice that passes empty, or an interrupted poll, goes back to the loop condition,
    // so the 20 second deadline is checked regularly.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof(buffer));
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // The newline proves that the number is complete: "99\n" gives ":99", while a bare "9" at the
  // deadline leaves the name empty. mPid is set either way, so the destructor still stops the
  // process.
  if (number.find('\n') != std::string::npos) mName = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
  // mPid is still -1 when the pipe or the fork failed, and kill with -1 would signal every process
  // the user may signal.
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  if (!reap(mPid, 10000)) {
    kill(mPid, SIGKILL);
    reap(mPid, 10000);
  }
}

std::uint32_t VirtualDisplay::Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000;
  // Rows lie one after another: in a picture 640 wide, point (3, 2) is at index 2 * 640 + 3 =
  // 1283.
  return pixels[static_cast<std::size_t>(y) * width + x];
}

// The size is set only once XGetImage has succeeded, so a failed read gives a 0 x 0 picture.
VirtualDisplay::Picture VirtualDisplay::grab(const std::string& name) {
  Picture picture;
  if (name.empty()) return picture;
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return picture;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, root, &attributes)) {
    if (XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap)) {
      picture.width = attributes.width;
      picture.height = attributes.height;
      picture.pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
      // The mask keeps the 24 colour bits, so no pixel inside the picture can equal the 0xFF000000
      // that at() returns for points outside.
      for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
          picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return picture;
}

bool VirtualDisplay::movePointer(int x, int y) const {
  if (mName.empty()) return false;
  Display* display = XOpenDisplay(mName.c_str());
  if (!display) return false;
  // With no source window the move is unconditional, and with the root as destination x and y are
  // display coordinates.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

bool VirtualDisplay::windowTitled(const std::string& name, const std::string& title) {
  if (name.empty()) return false;
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  // Xlib has one error handler for the whole process, and its default one exits. The XSync below
  // brings in any outstanding errors while the tolerant handler is still in place.
  const auto previous = XSetErrorHandler(&ignoreXErrors);
  const bool found = topLevelTitled(display, title) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}

bool VirtualDisplay::pressKey(const std::string& title, unsigned long keysym) const {
  if (mName.empty()) return false;
  Display* display = XOpenDisplay(mName.c_str());
  if (!display) return false;
  const auto previous = XSetErrorHandler(&ignoreXErrors);
  const Window window = topLevelTitled(display, title);
  if (window) {
    XKeyEvent key{};
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.time = CurrentTime;
    key.same_screen = True;
    // Key events carry keycodes, so the keysym goes through this display's keyboard mapping. The
    // zeroed state field means no modifier is held.
    key.keycode = XKeysymToKeycode(display, keysym);
    key.type = KeyPress;
    // Sent to the window itself, so it need not have the input focus. The same structure serves
    // for the release, with only its type changed.
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return window != 0;
}

bool VirtualDisplay::waitForWindowTitled(const std::string& display, const std::string& title,
                                         bool shown, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // A display that cannot be opened counts as having no such window, so a wait for the window to
  // go ends at once there.
  while (windowTitled(display, title) != shown) {
    if (Clock::now() >= deadline) return false;
    usleep(50 * 1000);
  }
  return true;
}

DisplayVariable::DisplayVariable(const std::string& name) {
  if (const char* display = std::getenv("DISPLAY")) {
    // Copied because the setenv below may invalidate the pointer getenv returned.
    mPrevious = display;
    mHadPrevious = true;
  }
  setenv("DISPLAY", name.c_str(), 1);
}

DisplayVariable::~DisplayVariable() {
  if (mHadPrevious) {
    setenv("DISPLAY", mPrevious.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace testsupport
