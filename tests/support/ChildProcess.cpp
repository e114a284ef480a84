/*
 * Forks a child whose standard output and error go into one pipe, and follows it until it is
 * reaped. RunningChild holds the process id and the pipe's read end; drain() moves output into
 * mCollected, which waitForLine() searches and finish() hands over. A separate poll of /proc tells
 * when a session has no live process left.
 */
#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

pid_t startChild(const std::function<int()>& body, int& outputFd) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  // Unflushed text would be copied by fork, and the child's own flush would then send it down the
  // pipe as well.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[1]);
    int status = 1;
    try {
      status = body();
    } catch (...) {
      // An exception must not unwind out of the child into its copy of the test runner, which
      // would carry on with the parent's tests.
      status = 99;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit skips the exit handlers and static destructors inherited from the parent, and also
    // stdio's flush, hence the two calls above.
    _exit(status);
  }
  // While the parent held a write end, the read end would never report the end of the output.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return -1;
  }
  outputFd = pipeFds[0];
  return pid;
}

// Whether a process that has not ended belongs to the session, from /proc/<pid>/stat: "pid (name)
// state ppid pgrp session ...", where the name may hold spaces and parentheses.
bool sessionHasLiveProcess(pid_t session) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    // A process may end between the listing and this read; it is then passed over.
    if (!std::getline(in, line)) continue;
    // The last parenthesis ends the name: for "12 (a) b) S 1 12 12" the fields start at S.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    long parent = 0, group = 0, itsSession = 0;
    if (!(fields >> state >> parent >> group >> itsSession)) continue;
    if (itsSession == session && state != 'Z' && state != 'X') return true;
  }
  return false;
}

}  // namespace

RunningChild::RunningChild(const std::function<int()>& body) { mPid = startChild(body, mOutput); }

RunningChild::~RunningChild() {
  if (mPid > 0) {
    ::kill(mPid, SIGKILL);
    // Reaps the child so that no zombie stays behind. Its descendants are not signalled.
    waitpid(mPid, nullptr, 0);
  }
  if (mOutput >= 0) close(mOutput);
}

bool RunningChild::drain(int timeoutMs) {
  if (mOutput < 0) return false;
  pollfd p{mOutput, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(mOutput, buffer, sizeof(buffer));
  if (n > 0) {
    mCollected.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  close(mOutput);
  mOutput = -1;
  return false;
}

bool RunningChild::waitForLine(const std::string& line, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (mCollected.find(line + "\n") == std::string::npos) {
    if (mOutput < 0 || Clock::now() >= deadline) return false;
    drain(50);
  }
  return true;
}

void RunningChild::kill(int signal) {
  if (mPid > 0) ::kill(mPid, signal);
}

ChildResult RunningChild::finish(int timeoutMs) {
  ChildResult result;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    // Reading between the checks keeps the pipe from filling up, which would block a talkative
    // child in write and stop it from ending.
    drain(20);
    const pid_t done = mPid > 0 ? waitpid(mPid, &status, WNOHANG) : -1;
    if (done == mPid) break;
    if (done < 0) return result;
    if (Clock::now() >= deadline) {
      ::kill(mPid, SIGKILL);
      waitpid(mPid, &status, 0);
      result.timedOut = true;
      break;
    }
  }
  // Once reaped, the number may be given to another process, so kill() and the destructor must no
  // longer use it.
  mPid = -1;
  // Picks up what was still in the pipe. A silent descendant that holds the pipe open ends this
  // after 200 ms.
  while (drain(200)) {
  }
  result.output = mCollected;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ChildResult runInChild(const std::function<int()>& body, int timeoutMs) {
  RunningChild child(body);
  return child.finish(timeoutMs);
}

bool waitForSessionEnd(pid_t session, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Looked at before the clock, so even a limit of 0 gets one check.
    if (!sessionHasLiveProcess(session)) return true;
    if (Clock::now() >= deadline) return false;
    usleep(50 * 1000);
  }
}

}  // namespace testsupport
