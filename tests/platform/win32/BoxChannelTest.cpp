// A program serves a message box only on a channel its parent made for it; started any other way
// with the box's setting, it runs as itself, and no process it starts inherits the setting.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/ChildTestRun.h"

namespace {

constexpr char kChannelVariable[] = "VANTOREL_MESSAGE_BOX_CHANNEL";
constexpr char kCheckVariable[] = "VANTOREL_BOX_CHANNEL_CHECK";
constexpr char kRunsAsItself[] = "BoxChannelHelper.DISABLED_RunsAsItself";

TEST(BoxChannelHelper, DISABLED_RunsAsItself) {
  if (!std::getenv(kCheckVariable)) GTEST_SKIP() << "run by the test below";
  EXPECT_EQ(std::getenv(kChannelVariable), nullptr) << "the processes it starts inherit it";
}

enum class Channel { StreamSocket, DatagramSocket, Pipe, Closed, NoNumber };

struct ChannelCase {
  const char* what;
  Channel channel;
  bool madeByGrandparent;  // the program is started by a child of the process that made it
  const char* name;        // argv[0]; the program's path when null
  bool runsAsItself;
};

// The descriptor the setting names, open in this process; -1 when it names none.
int openChannel(Channel channel, int& keep) {
  int ends[2] = {-1, -1};
  switch (channel) {
    case Channel::StreamSocket:
    case Channel::DatagramSocket:
      if (socketpair(AF_UNIX, channel == Channel::StreamSocket ? SOCK_STREAM : SOCK_DGRAM, 0,
                     ends) != 0)
        return -1;
      break;
    case Channel::Pipe:
      if (pipe(ends) != 0) return -1;
      std::swap(ends[0], ends[1]);
      break;
    case Channel::Closed:
    case Channel::NoNumber:
      return -1;
  }
  // The other end goes: a box process reads the end of the channel and ends.
  close(ends[0]);
  keep = ends[1];
  return ends[1];
}

TEST(BoxChannel, IsServedOnlyWhenItsParentMadeIt) {
  const ChannelCase cases[] = {
      {"a socket its parent made", Channel::StreamSocket, false, nullptr, false},
      {"a socket another process made", Channel::StreamSocket, true, nullptr, true},
      {"a datagram socket", Channel::DatagramSocket, false, nullptr, true},
      {"a pipe", Channel::Pipe, false, nullptr, true},
      {"a descriptor that is not open", Channel::Closed, false, nullptr, true},
      {"no number", Channel::NoNumber, false, nullptr, true},
      // Its caller gone, a box process shows nothing rather than start the program.
      {"a box process's, made by another", Channel::StreamSocket, true, "message box", false},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.what);
    int keep = -1;
    const int channel = openChannel(c.channel, keep);
    const std::string setting = c.channel == Channel::NoNumber ? "3x"
                                : c.channel == Channel::Closed ? "1000"
                                                               : std::to_string(channel);
    ASSERT_TRUE(channel >= 0 || c.channel == Channel::Closed || c.channel == Channel::NoNumber);
    const testsupport::ChildResult result = testsupport::runInChild(
        [&] {
          setenv(kChannelVariable, setting.c_str(), 1);
          setenv(kCheckVariable, "1", 1);
          if (!c.madeByGrandparent) return testsupport::execTestAlone(kRunsAsItself, c.name);
          const pid_t program = fork();
          if (program == 0) return testsupport::execTestAlone(kRunsAsItself, c.name);
          int status = 0;
          if (program < 0 || waitpid(program, &status, 0) != program) return 126;
          return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
        },
        10000);
    if (keep >= 0) close(keep);
    if (c.runsAsItself) {
      EXPECT_TRUE(testsupport::ranAlone(result, kRunsAsItself));
    } else {
      // A box process: it found the channel's other end gone and ended without running a test.
      EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.output;
      EXPECT_EQ(result.output.find("[ RUN      ]"), std::string::npos) << result.output;
    }
  }
}

}  // namespace
