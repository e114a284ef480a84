// The engine's operating-system services: the start-up probe, the millisecond clock, waits, the
// data folder and path builder, user and OS names, the warning box, background music, folders,
// the engine log file and the single-instance check. All operations are static.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KWindow;

// Discards its arguments: the engine's diagnostics are formatted for a log that writes nothing.
void engineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tests read the diagnostics through a sink; the program never sets one. Null removes it.
using KEngineLogSink = void (*)(const char* text);
void setEngineLogSink(KEngineLogSink sink);

// Called for each entry of a folder walk; returns false to stop.
using KEnumerateFolderCallback = bool (*)(const char* name, bool isFolder, void* userData);

class KMiscTools : public KObjectBase {
 public:
  ~KMiscTools() override;

  static KMiscTools* initialize();
  static void probeSystem();
  // Reads the program's folder again (the probe reads it once); tests move it.
  static void refreshDataPath();
  static void initTimer();

  static std::uint32_t getMilliseconds();
  static void pause(std::int32_t milliseconds, bool pumpEvents);

  static const char* makeFilePath(const char* fileName);
  static const wchar_t* getWideDataPath();
  static const char* getDataPath();
  static const char* getUserName();
  static const char* getOsName();

  static void messageBox(const char* caption, const char* text);
  // Wide texts keep every character.
  static void messageBox(const wchar_t* caption, const wchar_t* text);

  // The music manager passes two more flags (both true); the music always loops, so they change
  // nothing.
  static void playMusic(const char* fileName, std::int32_t volume, bool = true, bool = true);
  static void setMusicVolume(std::int32_t volume);
  static void stopMusic();

  static bool createDirectory(const char* folder);
  static void enumerateFolder(const char* folder, KEnumerateFolderCallback callback,
                              void* userData);

  // Opens the log file anew, never waiting on it; a log that cannot be opened (a FIFO or folder
  // in its place, a missing folder) leaves the program without one, said once on standard error.
  static void startLog(const char* fileName, const char* label1, const char* label2, bool console);
  static void closeLog();
  // One line in the log file startLog opened, written out at once; nothing while none is open.
  // The engine's own diagnostics never reach the file.
  static void logLine(const char* text);

  static bool checkSingleInstance(const char* title);
  static bool instanceClassSet();
  static const wchar_t* instanceClassName();

  // The OS name for a version record (the probe's table).
  static const char* osNameFor(unsigned major, unsigned minor, bool workstation);

  // A release operation for the TrueType library, registered by the text code when it makes it.
  static void setTrueTypeRelease(void (*release)());

  // The thread that made the game window's OpenGL context current draws; until one has (and
  // after the context is gone) every thread counts as the drawing thread.
  static bool isDrawingThread();
  static void setDrawingThread();
  static void clearDrawingThread();

  // The window that owns the game window (set by createGameWindow, cleared by its destructor).
  static KWindow* currentWindow;
  // The engine has hidden the system cursor.
  static bool cursorHidden;

 private:
  KMiscTools() = default;
};
