/*
 * Serves data files straight from disk through the C runtime: whole-file loads share readWhole,
 * which measures, reads and closes the stream, while openFile wraps the stream in an object for
 * piecewise reading. Streams are opened in binary, so that the bytes read match the measured
 * length, and with sharing that lets others use the file meanwhile. Names are passed on as given.
 */
#include "engine/core/KResourceArchiveDirect.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/KResource.h"
#include "engine/core/KResourceFileDirect.h"
#include "platform/crt/Crt.h"

namespace {

// Reads an open stream whole into a new malloc'd buffer; closes the stream.
bool readWhole(FILE* file, unsigned char** buffer, std::size_t* size) {
  if (!file) return false;
  bool ok = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    // ftell gives -1 on failure, which must not become a huge size; the stream also stands at its
    // end here and has to go back to the start.
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      const auto bytes = static_cast<std::size_t>(length);
      // One byte more, so that an empty file still gets a buffer of its own.
      auto* data = static_cast<unsigned char*>(std::malloc(bytes + 1));
      if (data && std::fread(data, 1, bytes, file) == bytes) {
        *buffer = data;
        *size = bytes;
        ok = true;
      } else {
        std::free(data);
      }
    }
  }
  std::fclose(file);
  return ok;
}

}  // namespace

// A folder tree has no container to open, so opening reports "not supported" while closing
// succeeds.
int KResourceArchiveDirect::openArchive(const char*, const char*, int) { return K_RES_NULL; }
bool KResourceArchiveDirect::closeArchive(const char*, const char*, int) { return true; }

bool KResourceArchiveDirect::getFileInfo(const char* name, KResourceFileInfo* info) {
  struct _stat64 st;
  if (!name || !info || _stat64(name, &st) != 0) return false;
  info->isFolder = (st.st_mode & _S_IFDIR) != 0;
  info->reserved = false;
  info->modificationTime = st.st_mtime;
  info->size = static_cast<std::uint32_t>(st.st_size);
  return true;
}

KResourceFile* KResourceArchiveDirect::openFile(const char* name) {
  FILE* file = name ? _fsopen(name, "rb", _SH_DENYNO) : nullptr;
  // The new object owns the stream and closes it when deleted; the caller owns the object.
  return file ? new KResourceFileDirect(file) : nullptr;
}

bool KResourceArchiveDirect::loadFile(const char* name, unsigned char** buffer, std::size_t* size) {
  if (!name || !buffer || !size) return false;
  return readWhole(_fsopen(name, "rb", _SH_DENYNO), buffer, size);
}

bool KResourceArchiveDirect::loadFileWide(const wchar_t* name, unsigned char** buffer,
                                          std::size_t* size) {
  if (!name || !buffer || !size) return false;
  return readWhole(_wfsopen(name, L"rb", _SH_DENYNO), buffer, size);
}
