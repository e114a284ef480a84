/*
 * Turns the results of stream calls into KResource codes, with K_RES_IOERROR when there is no
 * stream.
 */
#include "engine/core/KResourceFileDirect.h"

#include "engine/core/KResource.h"

KResourceFileDirect::~KResourceFileDirect() {
  if (mFile) std::fclose(mFile);
}

int KResourceFileDirect::seek(int origin, long offset) {
  if (!mFile) return K_RES_IOERROR;
  const int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
  return std::fseek(mFile, offset, whence) == 0 ? K_RES_OK : K_RES_IOERROR;
}

int KResourceFileDirect::tell(long* position) {
  if (!mFile || !position) return K_RES_IOERROR;
  const long at = std::ftell(mFile);
  if (at == -1) return K_RES_IOERROR;
  *position = at;
  return K_RES_OK;
}

int KResourceFileDirect::read(void* buffer, std::size_t size) {
  if (!mFile) return K_RES_IOERROR;
  // Tested before the buffer, so a zero-byte read may pass null.
  if (size == 0) return K_RES_OK;
  if (!buffer) return K_RES_IOERROR;
  // A short read is an error even at the end of the file: asking for 100 bytes with 60 left fails,
  // yet consumes the 60.
  return std::fread(buffer, 1, size, mFile) == size ? K_RES_OK : K_RES_IOERROR;
}
