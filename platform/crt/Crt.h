// C runtime stand-ins the engine's file code calls: shared-mode opens, file status and the folder
// search. Names may use backslashes or forward slashes and a drive letter; when the exact name is
// missing it is looked up case-insensitively, folder by folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

constexpr int _SH_DENYRW = 0x10;
constexpr int _SH_DENYWR = 0x20;
constexpr int _SH_DENYRD = 0x30;
constexpr int _SH_DENYNO = 0x40;

// Opens only a regular file, and never waits: a folder fails with EISDIR, a FIFO, socket or
// device with ENXIO, an unknown mode with EINVAL. Opening for writing never follows a symbolic
// link (ELOOP); a file made or emptied is the user's own (0600).
FILE* _fsopen(const char* name, const char* mode, int shareFlag);
FILE* _wfsopen(const wchar_t* name, const wchar_t* mode, int shareFlag);

// Makes one folder, owner-only; 0 on success, -1 when it fails (also when it exists).
int _mkdir(const char* name);
int _wmkdir(const wchar_t* name);

// glibc spells struct stat's st_mtime as a macro over st_mtim; this record has its own field.
#undef st_mtime

constexpr unsigned short _S_IFDIR = 0x4000;
constexpr unsigned short _S_IFREG = 0x8000;

struct _stat64 {
  unsigned short st_mode;
  std::int64_t st_mtime;
  std::int64_t st_size;
};
int _stat64(const char* name, struct _stat64* info);
int _wstat64(const wchar_t* name, struct _stat64* info);

constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SUBDIR = 0x10;

struct _finddata_t {
  unsigned attrib;
  std::int64_t time_create;
  std::int64_t time_access;
  std::int64_t time_write;
  std::uint32_t size;
  char name[260];
};
// Pattern: a folder, a separator and a wildcard ("*" and "?"; "*.*" matches every name).
// Returns -1 when nothing matches or the folder cannot be read.
std::intptr_t _findfirst(const char* pattern, _finddata_t* data);
int _findnext(std::intptr_t handle, _finddata_t* data);
int _findclose(std::intptr_t handle);

namespace platform {

// The file-system path for an engine name: separators made native, a drive letter taken as the
// root, and letter case matched against existing entries when the exact name is missing.
std::string resolvePath(const char* name);
std::string resolvePath(const wchar_t* name);

// Writes a whole file through a temporary file in the same folder (named after the target
// with ".tmp" and six characters) renamed over the target, never following a symbolic link at
// the target; the file and then the folder are synced. False when any step fails, with errno
// telling why.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);
// Why a file could not be opened, read or written, for the player and the log: ENXIO (the file
// layer's answer for a FIFO, socket or device in a file's place) is "not a regular file", other
// errors their system text.
std::string fileErrorText(int error);
// The whole regular file, not following a symbolic link and never waiting on a FIFO; false
// leaves bytes untouched, with errno telling why: EFBIG for a file over maxSize bytes, EISDIR
// for a folder, ENXIO for another file that is not a regular one (a FIFO, socket or device).
bool readFileNoFollow(const std::string& path, std::vector<std::uint8_t>& bytes,
                      std::size_t maxSize = SIZE_MAX);
// Sets the permission bits of the file at path, not following a symbolic link; false with errno
// telling why.
bool setModeNoFollow(const std::string& path, unsigned mode);

}  // namespace platform
