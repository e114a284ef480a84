// kernel32 stand-ins: clock, sleep, threads, critical sections, modules and folders.
#pragma once

#include "platform/win32/Win32Types.h"

// Clock
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
DWORD timeGetTime();
void Sleep(DWORD milliseconds);

// Threads
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

HANDLE CreateThread(void* securityAttributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
BOOL SetThreadPriority(HANDLE thread, int priority);
HANDLE GetCurrentThread();
DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// Critical sections: re-entrant locks without time-out.
struct CRITICAL_SECTION {
  void* impl = nullptr;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// Modules: the program itself, the layer's own libraries looked up by name ("advapi32.dll",
// "imm32.dll", "shell32.dll", "shfolder.dll", "user32.dll"; any other name, "d3d9.dll" among
// them, is not found), and the module that holds a code address (VirtualQuery's allocation base).
HMODULE GetModuleHandleA(LPCSTR name);
// The process's working folder; either slash is accepted.
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
HMODULE LoadLibraryA(LPCSTR name);
HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

struct MEMORY_BASIC_INFORMATION {
  void* BaseAddress;
  void* AllocationBase;
  DWORD AllocationProtect;
  std::size_t RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};
std::size_t VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, std::size_t size);

// Folders and errors
BOOL CreateDirectoryA(LPCSTR path, void* securityAttributes);
BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes);
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
DWORD GetFileAttributesW(LPCWSTR path);
DWORD GetLastError();
void SetLastError(DWORD error);
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Version record of GetVersionExA (156 bytes).
struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXA) == 156);
constexpr BYTE VER_NT_WORKSTATION = 1;
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

// Consoles: the process's standard error already is one.
BOOL AllocConsole();
