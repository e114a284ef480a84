// Runs a function in a child process (fork) and collects how it ended and what it printed, for
// tests of behaviour that ends or outlives a process (crashes, single-instance checks).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

struct ChildResult {
  bool exited = false;    // ended through exit or _exit
  int exitStatus = -1;    // when exited
  int signal = 0;         // when killed by a signal
  bool timedOut = false;  // killed after the time limit
  std::string output;     // standard output and standard error together
};

// The function's return value is the child's exit status.
ChildResult runInChild(const std::function<int()>& body, int timeoutMs = 20000);

// Waits until no live process (ended ones not yet reaped aside) belongs to the session; false on
// time-out. A child that calls setsid() first leads a session of its own that its descendants
// keep, whatever process group they move to.
bool waitForSessionEnd(pid_t session, int timeoutMs);

// A child that keeps running until stopped; its output is collected by finish().
class RunningChild {
 public:
  explicit RunningChild(const std::function<int()>& body);
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  pid_t pid() const { return mPid; }
  // Waits until the child writes the line to its output; false on time-out or its end.
  bool waitForLine(const std::string& line, int timeoutMs = 20000);
  void kill(int signal);
  ChildResult finish(int timeoutMs = 20000);

 private:
  // Reads what is waiting; false on time-out or at the end of the output.
  bool drain(int timeoutMs);

  pid_t mPid = -1;
  int mOutput = -1;
  std::string mCollected;
};

}  // namespace testsupport
