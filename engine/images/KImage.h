// A 32-bit picture in main memory: width, height, alpha flag and pixels whose bytes are red,
// green, blue, alpha in memory order, rows top to bottom without gaps. Every picture file the
// engine reads or writes passes through it.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

// Picture file formats, chosen by the file name's extension.
enum KImageKind : std::int32_t {
  K_IMAGE_NONE = -1,
  K_IMAGE_BMP = 0,
  K_IMAGE_JPG = 1,
  K_IMAGE_TGA = 2,
  K_IMAGE_PNG = 3,
  K_IMAGE_GIF = 4,
};

class KImage : public KObjectBase {
 public:
  KImage() = default;
  ~KImage() override;
  KImage(const KImage&) = delete;
  KImage& operator=(const KImage&) = delete;

  // Frees the pixels; width, height and alpha flag stay.
  void freePixels();

  static KImageKind getKindFromName(const char* fileName);

  // Decodes a file image held in memory (owned by the caller) into this picture, which holds no
  // pixels yet.
  bool decode(KImageKind kind, const unsigned char* data, std::uint32_t size);
  // Encodes this picture into a new file image; *buffer is malloc'd and freed by the caller.
  bool encode(KImageKind kind, unsigned char** buffer, std::uint32_t* size) const;

  // Scales the pixels in place (16.16 fixed-point steps, four samples averaged per pixel).
  void resample(std::int32_t width, std::int32_t height);

  std::int32_t getWidth() const { return mWidth; }
  std::int32_t getHeight() const { return mHeight; }
  bool hasAlpha() const { return mHasAlpha; }
  std::uint32_t* getPixels() const { return mPixels; }
  // Sets the four fields; the picture takes over the buffer, which must come from malloc.
  void setPixels(std::int32_t width, std::int32_t height, bool hasAlpha, std::uint32_t* pixels);

 private:
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  bool mHasAlpha = false;
  std::uint32_t* mPixels = nullptr;
};
