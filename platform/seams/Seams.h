// Test seams of the platform layer: tests replace the clock or answer message boxes through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Monotonic clock in nanoseconds behind QueryPerformanceCounter and timeGetTime.
// An empty function restores the real clock.
using ClockSource = std::function<std::int64_t()>;
void setClockSource(ClockSource source);
std::int64_t monotonicNanoseconds();

// Message boxes: with an installed answer no box is shown; caption and text go to standard
// error and the box returns the answer (0 means its default button).
void setMessageBoxAnswer(int answer);
void clearMessageBoxAnswer();
bool messageBoxAnswerInstalled(int* answer);
// Sees the caption and text of every box answered that way (UTF-8); empty removes it.
using MessageBoxRecorder = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxRecorder(MessageBoxRecorder recorder);
void recordMessageBox(const std::string& caption, const std::string& text);
// The program a box process runs; empty restores this program's own file. A file that cannot run
// keeps the box process from starting, as when the program's file is gone.
void setBoxProgram(const std::string& path);
std::string boxProgram();

// The desktop: its size, logical dots per inch and display modes. With a desktop installed the
// layer reports it instead of asking SDL; without one and without a display it reports
// kHeadlessDesktop.
struct DisplayModeSeam {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  int frequency = 60;
};
struct DesktopSeam {
  int width = 0;
  int height = 0;
  int dpi = 96;
  int bitsPerPixel = 32;
  int frequency = 60;
  // DEVMODEW's dmDisplayOrientation (0..3); -1 takes it from the shape: taller than wide is 1.
  int orientation = -1;
  // The modes the display offers, in the order they are enumerated; empty means the desktop
  // mode alone.
  std::vector<DisplayModeSeam> modes;
};
void setDesktop(const DesktopSeam& desktop);
void clearDesktop();
bool desktopInstalled(DesktopSeam* desktop);

// While refused, wglCreateContext on a pbuffer's device context returns none, as a driver out of
// resources does.
void setPbufferContextsRefused(bool refused);
bool pbufferContextsRefused();

// While refused, a window cannot go full screen, as when the desktop turns the request down.
void setFullScreenRefused(bool refused);
bool fullScreenRefused();

// Write faults of writeFileAtomically, counted from the last setWriteFault (numbers from 1; 0
// means none): the file-th file stops after afterByte bytes, the fsync-th fsync (files and
// folders) and the rename-th rename fail. With refusal set (an errno value), every file fails
// with it before anything is made, as in a full or read-only folder. Installing resets the counts.
struct WriteFaultSeam {
  int file = 0;
  std::size_t afterByte = 0;
  int fsync = 0;
  int rename = 0;
  int refusal = 0;
};
struct WriteCounts {
  std::vector<std::size_t> fileSizes;
  int fsyncs = 0;
  int renames = 0;
};
void setWriteFault(const WriteFaultSeam& fault);
void clearWriteFault();
WriteCounts writeCounts();
// Used by the file layer: the number of the file begun, the bytes it may write, the errno that
// refuses it (0 for none), and whether the next fsync or rename fails.
int beginSeamFile(std::size_t size, std::size_t* allowed, int* refusal);
bool seamFsyncFails();
bool seamRenameFails();

// A read fault of readFileNoFollow: opening, or else reading, the file at path fails with error
// (an errno value), as for a file of another user or a failing disk, which tests run as root
// cannot make. An empty path or no error installs none.
struct ReadFaultSeam {
  std::string path;
  bool atRead = false;
  int error = 0;
};
void setReadFault(const ReadFaultSeam& fault);
void clearReadFault();
// Used by the file layer: the errno the open (atRead false) or the read of path fails with, or 0.
int seamReadFault(const std::string& path, bool atRead);

// A mode change of setModeNoFollow: changing the mode of the file at path fails with error (an
// errno value), as on a file system that keeps no modes, which tests run as root cannot make. An
// empty path or no error installs none.
struct ModeFaultSeam {
  std::string path;
  int error = 0;
};
void setModeFault(const ModeFaultSeam& fault);
void clearModeFault();
// Used by the file layer: the errno the mode change of path fails with, or 0.
int seamModeFault(const std::string& path);

// Waits of the engine's pause and the time a present takes. With a wait source installed, every
// wait and every present is handed to it (in nanoseconds) instead of sleeping: a test clock can
// move on by that much. The present time is 0 unless set.
using WaitSource = std::function<void(std::int64_t nanoseconds)>;
void setWaitSource(WaitSource source);
void setPresentTime(std::int64_t nanoseconds);
// A present that waits for the display: with a refresh period set (above 0) each present lasts
// until the clock reaches the next multiple of the period, in place of the present time.
void setPresentRefreshPeriod(std::int64_t nanoseconds);
// Sleeps for the time, or hands it to the wait source.
void waitNanoseconds(std::int64_t nanoseconds);
// Called after each buffer swap: the present time goes to the wait source, when one is installed.
void presentWait();

// The program's own file name, as GetModuleFileName reports it for the program; empty restores
// the real one.
void setModuleFileName(const std::string& path);
bool moduleFileNameInstalled(std::string* path);

}  // namespace platform
