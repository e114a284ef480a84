#include "platform/win32/MessageBoxProcess.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/seams/Seams.h"

namespace platform {

int showSdlMessageBox(const MessageBoxContent& content, void* window) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (const MessageBoxButton& button : content.buttons) {
    SDL_MessageBoxButtonData data{};
    data.flags = button.flags;
    data.buttonid = button.id;
    data.text = button.text.c_str();
    buttons.push_back(data);
  }
  SDL_MessageBoxData data{};
  data.flags = content.flags;
  data.window = static_cast<SDL_Window*>(window);
  data.title = content.title.c_str();
  data.message = content.message.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return 0;
  return pressed;
}

namespace {

// Names the descriptor of the box's channel in the environment of a box process.
constexpr char kBoxChannelVariable[] = "VANTOREL_MESSAGE_BOX_CHANNEL";
// The name a box process is started under.
constexpr char kBoxProcessName[] = "message box";
// A box process that could not start the program's file sends why (its errno) and ends with this
// status.
constexpr int kBoxNotStarted = 255;
constexpr Uint32 kBoxPollMs = 30;
constexpr std::uint32_t kMaxBoxBytes = 4u << 20;
constexpr std::uint32_t kMaxBoxButtons = 8;

// The content on the channel: its size, then numbers as 4 bytes each and texts as a size and their
// bytes.
void putNumber(std::string& out, std::uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

void putText(std::string& out, const std::string& text) {
  putNumber(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

std::string encodeBox(const MessageBoxContent& content) {
  std::string body;
  putNumber(body, content.flags);
  putText(body, content.title);
  putText(body, content.message);
  putNumber(body, static_cast<std::uint32_t>(content.buttons.size()));
  for (const MessageBoxButton& button : content.buttons) {
    putNumber(body, static_cast<std::uint32_t>(button.id));
    putNumber(body, button.flags);
    putText(body, button.text);
  }
  std::string framed;
  putNumber(framed, static_cast<std::uint32_t>(body.size()));
  return framed + body;
}

class BoxReader {
 public:
  explicit BoxReader(const std::string& bytes) : mBytes(bytes) {}

  bool number(std::uint32_t& value) {
    if (mBytes.size() - mAt < sizeof(value)) return false;
    std::memcpy(&value, mBytes.data() + mAt, sizeof(value));
    mAt += sizeof(value);
    return true;
  }

  bool text(std::string& value) {
    std::uint32_t size = 0;
    if (!number(size) || mBytes.size() - mAt < size) return false;
    value.assign(mBytes, mAt, size);
    mAt += size;
    return true;
  }

 private:
  const std::string& mBytes;
  std::size_t mAt = 0;
};

bool decodeBox(const std::string& body, MessageBoxContent& content) {
  BoxReader reader(body);
  std::uint32_t count = 0;
  if (!reader.number(content.flags) || !reader.text(content.title) ||
      !reader.text(content.message) || !reader.number(count) || count > kMaxBoxButtons)
    return false;
  content.buttons.resize(count);
  for (MessageBoxButton& button : content.buttons) {
    std::uint32_t id = 0;
    if (!reader.number(id) || !reader.number(button.flags) || !reader.text(button.text))
      return false;
    button.id = static_cast<int>(id);
  }
  return true;
}

bool readBoxBytes(int fd, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, into, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool receiveBox(int channel, MessageBoxContent& content) {
  std::uint32_t size = 0;
  if (!readBoxBytes(channel, reinterpret_cast<char*>(&size), sizeof(size)) || size > kMaxBoxBytes)
    return false;
  std::string body(size, '\0');
  return readBoxBytes(channel, body.data(), size) && decodeBox(body, content);
}

void sendBoxBytes(int channel, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(channel, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Why the box process ended with a status that is no button: the error it sent when the program
// could not start, or the status of a program that is no box process.
std::string whyNotStarted(int channel, const std::string& program, int status) {
  int error = 0;
  if (status == kBoxNotStarted &&
      recv(channel, &error, sizeof(error), MSG_DONTWAIT) == sizeof(error))
    return "cannot run " + program + ": " + std::strerror(error);
  return program + " ended with status " + std::to_string(status) + " without showing the box";
}

bool isButtonOf(const MessageBoxContent& content, int id) {
  for (const MessageBoxButton& button : content.buttons)
    if (button.id == id) return true;
  return false;
}

// The box process: shows the box it is sent and ends with the pressed button.
[[noreturn]] void serveBox(int channel) {
  MessageBoxContent content;
  if (!receiveBox(channel, content)) _exit(0);
  // The caller holds the other end while it lives. When that closes, the box goes, and with it the
  // process SDL draws the box in, which shares this one's group.
  const bool leadsGroup = getpgrp() == getpid();
  std::atomic<bool> watching{false};
  std::thread([channel, leadsGroup, &watching] {
    watching.store(true);
    char byte = 0;
    for (;;) {
      const ssize_t n = read(channel, &byte, 1);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    kill(leadsGroup ? 0 : getpid(), SIGKILL);
  }).detach();
  // SDL forks to draw the box: not while the watcher's start may hold a lock the fork copies.
  while (!watching.load()) std::this_thread::yield();

  int pressed = showSdlMessageBox(content, nullptr);
  if (!isButtonOf(content, pressed) || pressed <= 0 || pressed >= kBoxNotStarted) pressed = 0;
  _exit(pressed);
}

// The channel is a stream socket whose other end this process's parent made: a descriptor
// inherited from elsewhere or named by a setting made by hand is not a box's channel.
bool isChannelFromParent(int channel) {
  struct stat kind {};
  if (fstat(channel, &kind) != 0 || !S_ISSOCK(kind.st_mode)) return false;
  int type = 0;
  socklen_t size = sizeof(type);
  if (getsockopt(channel, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
    return false;
  ucred peer{};
  size = sizeof(peer);
  return getsockopt(channel, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == getppid() &&
         peer.uid == getuid();
}

// Runs before the program's own start (glibc hands constructors the program's arguments). The
// setting goes from the environment at once, so that no process this one starts inherits it.
__attribute__((constructor(101))) void serveBoxIfAsked(int argc, char** argv, char**) {
  const char* value = std::getenv(kBoxChannelVariable);
  if (!value) return;
  char* end = nullptr;
  const long channel = std::strtol(value, &end, 10);
  const bool named = end != value && *end == '\0' && channel >= 0 && channel <= 65535;
  unsetenv(kBoxChannelVariable);
  if (named && isChannelFromParent(static_cast<int>(channel))) serveBox(static_cast<int>(channel));
  // A box process whose caller is gone shows nothing; any other program runs as itself.
  if (argc > 0 && argv && argv[0] && std::strcmp(argv[0], kBoxProcessName) == 0) _exit(0);
}

}  // namespace

int showMessageBoxProcess(const MessageBoxContent& content, const std::function<bool()>& stop,
                          int dismissed, std::string* notStarted) {
  auto fail = [notStarted](const std::string& why) {
    if (notStarted) *notStarted = why;
    return -1;
  };
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
    return fail(std::string("socketpair: ") + std::strerror(errno));
  // All the child needs is made before the fork: between fork and exec it makes only calls that
  // are safe there.
  const std::string program = boxProgram();
  const std::string prefix = std::string(kBoxChannelVariable) + "=";
  const std::string setting = prefix + std::to_string(channel[1]);
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) environment.push_back(*entry);
  environment.push_back(const_cast<char*>(setting.c_str()));
  environment.push_back(nullptr);
  char name[sizeof(kBoxProcessName)];
  std::memcpy(name, kBoxProcessName, sizeof(name));
  char* arguments[] = {name, nullptr};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    // A group of its own, so that the process SDL draws the box in goes with it.
    setpgid(0, 0);
    // Nothing of this process's but the channel stays open in the box's: no display connection, no
    // single-instance listener, no files.
    close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
    fcntl(channel[1], F_SETFD, 0);
    execve(program.c_str(), arguments, environment.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t sent = write(channel[1], &error, sizeof(error));
    _exit(kBoxNotStarted);
  }
  close(channel[1]);
  if (child < 0) {
    const int error = errno;
    close(channel[0]);
    return fail(std::string("fork: ") + std::strerror(error));
  }
  setpgid(child, child);
  sendBoxBytes(channel[0], encodeBox(content));
  int answer = 0;
  std::string why;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
      // Any other status came from a program that is not a box process.
      answer = code == 0 || isButtonOf(content, code) ? code : -1;
      if (answer < 0) why = whyNotStarted(channel[0], program, code);
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (stop && stop()) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
      answer = dismissed;
      break;
    }
    SDL_Delay(kBoxPollMs);
  }
  close(channel[0]);
  return answer < 0 ? fail(why) : answer;
}

}  // namespace platform
