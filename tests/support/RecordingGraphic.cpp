/*
 * Stands in for a KGraphic without a device: the overrides write their name and arguments into
 * calls, and those that load, make or set something also keep the latest values in fields, so a
 * test can check either the history or the outcome. Names and file bytes go into the record's
 * texts, other pictures into its pictures. Methods that report success return succeed. Two
 * function-local statics, shared by all instances, track which pictures are alive and how many
 * were ever made.
 */
#include "tests/support/RecordingGraphic.h"

#include <algorithm>
#include <iterator>

namespace testsupport {
namespace {

// A static inside a function is made on first use, so pictures made during static initialisation
// find the list ready, and it is destroyed only after a static picture whose constructor asked for
// it.
std::vector<RecordingGraphic*>& liveList() {
  static std::vector<RecordingGraphic*> pictures;
  return pictures;
}

// Counts constructions only; the destructor leaves it, so two pictures made and one destroyed give
// 2 here and one entry in liveList.
int& madeCount() {
  static int count = 0;
  return count;
}

// A std::string must not be built from a null pointer. A null name is recorded as an empty one, so
// the two look alike in the log.
std::string text(const char* s) { return s != nullptr ? s : ""; }

// The length is passed along because file bytes may contain zeros, where a plain C string would
// end. A null pointer or a count of zero or less gives an empty string, which also keeps a
// negative count from becoming a huge size.
std::string bytesOf(const unsigned char* bytes, std::int32_t count) {
  if (bytes == nullptr || count <= 0) return {};
  return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)};
}

}  // namespace

RecordingGraphic::RecordingGraphic() {
  liveList().push_back(this);
  ++madeCount();
}

RecordingGraphic::~RecordingGraphic() {
  auto& list = liveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<RecordingGraphic*>& RecordingGraphic::live() { return liveList(); }

// The count runs for the whole process and is not put back between tests, so compare it with a
// value taken earlier.
int RecordingGraphic::made() { return madeCount(); }

// Rows lie one after another: with width 4, pixel(1, 2) is index 2 * 4 + 1 = 9. Past the end at
// throws std::out_of_range, but an x beyond its row lands in the next one: pixel(5, 0) reads index
// 5, which is (1, 1).
std::uint32_t RecordingGraphic::pixel(std::int32_t x, std::int32_t y) const {
  return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x));
}

void RecordingGraphic::setColorKey(bool on, std::uint8_t first, std::uint8_t second,
                                   std::uint8_t third) {
  calls.add(makeCall("setColorKey", on, first, second, third));
}

void RecordingGraphic::setOneBitAlpha(bool oneBitAlpha) {
  calls.add(makeCall("setOneBitAlpha", oneBitAlpha));
}

void RecordingGraphic::setMipmapping(bool mipmapping) {
  calls.add(makeCall("setMipmapping", mipmapping));
}

// A PNG's size from its header, so that callers reading sizes see the picture's own.
void RecordingGraphic::sizeFromPngHeader(const unsigned char* bytes, std::int32_t byteCount) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature 8 bytes, chunk length 4, chunk type 4, width 4 and height 4: the size ends at byte
  // 24, and shorter data leaves width and height as they were.
  constexpr std::int32_t kHeaderEnd = 24;
  if (bytes == nullptr || byteCount < kHeaderEnd ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes))
    return;
  // PNG stores numbers with the highest byte first: 00 00 01 40 gives 256 + 64 = 320. The bytes
  // are widened to unsigned first, so that a top byte of 0x80 or more is not shifted into an int's
  // sign bit.
  const auto bigEndian = [bytes](int at) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[at]} << 24) |
                                     (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
  };
  width = bigEndian(16);
  height = bigEndian(20);
}

// Only the name is known here, so loadedBytes is emptied of an earlier load's data and the size
// stays as it was. The name is kept even when succeed is false. The splice record is not logged.
bool RecordingGraphic::loadPicture(const char* fileName, bool trueColor, bool withAlpha,
                                   std::int32_t spliceAllowed, std::int32_t step,
                                   const spliceRecord*) {
  RecordedCall call = makeCall("loadPicture", trueColor, withAlpha, spliceAllowed, step);
  call.texts = {text(fileName)};
  calls.add(std::move(call));
  loadedName = text(fileName);
  loadedBytes.clear();
  return succeed;
}

// Takes the size from the bytes when they are a PNG, also when the load is set to fail. In texts
// the name comes first and the bytes second.
bool RecordingGraphic::loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                             std::int32_t byteCount, bool trueColor, bool withAlpha,
                                             std::int32_t spliceAllowed, std::int32_t step,
                                             const spliceRecord*) {
  RecordedCall call =
      makeCall("loadPictureFromMemory", byteCount, trueColor, withAlpha, spliceAllowed, step);
  call.texts = {text(name), bytesOf(bytes, byteCount)};
  calls.add(std::move(call));
  loadedName = text(name);
  loadedBytes = bytesOf(bytes, byteCount);
  sizeFromPngHeader(bytes, byteCount);
  return succeed;
}

bool RecordingGraphic::loadPictureWithMask(const char* fileName, const char* maskFileName,
                                           bool trueColor, std::int32_t spliceAllowed,
                                           std::int32_t step, const spliceRecord*) {
  RecordedCall call = makeCall("loadPictureWithMask", trueColor, spliceAllowed, step);
  call.texts = {text(fileName), text(maskFileName)};
  calls.add(std::move(call));
  loadedName = text(fileName);
  loadedBytes.clear();
  return succeed;
}

// In texts come the name, the picture's bytes, the mask's name and the mask's bytes, in that
// order. loadedBytes keeps the picture's bytes alone, and unlike loadPictureFromMemory the size is
// not read from them.
bool RecordingGraphic::loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                                     std::int32_t byteCount, const char* maskName,
                                                     const unsigned char* maskBytes,
                                                     std::int32_t maskByteCount, bool trueColor,
                                                     std::int32_t spliceAllowed, std::int32_t step,
                                                     const spliceRecord*) {
  RecordedCall call = makeCall("loadPictureWithMaskFromMemory", byteCount, maskByteCount, trueColor,
                               spliceAllowed, step);
  call.texts = {text(name), bytesOf(bytes, byteCount), text(maskName),
                bytesOf(maskBytes, maskByteCount)};
  calls.add(std::move(call));
  loadedName = text(name);
  loadedBytes = bytesOf(bytes, byteCount);
  return succeed;
}

// Size, alpha and pixels are taken over whether or not succeed is set, unlike makeRenderTarget,
// which changes its fields only on success.
bool RecordingGraphic::makePictureFromPixels(const std::uint32_t* source, std::int32_t w,
                                             std::int32_t h, bool trueColor, bool withAlpha,
                                             std::int32_t spliceAllowed, const spliceRecord*) {
  calls.add(makeCall("makePictureFromPixels", w, h, trueColor, withAlpha, spliceAllowed));
  width = w;
  height = h;
  alpha = withAlpha;
  // The caller's pointer is kept beside the copy, so a test can see which buffer was handed over;
  // it is not freed here.
  keptPixels = source;
  if (source != nullptr && w > 0 && h > 0) {
    pixels.assign(source, source + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  } else {
    pixels.clear();
  }
  return succeed;
}

bool RecordingGraphic::reloadPicture() {
  calls.add(makeCall("reloadPicture"));
  return succeed;
}

// Only logged: size, pixels and loaded name stay readable, so a test can still look at them
// afterwards.
void RecordingGraphic::freePicture() { calls.add(makeCall("freePicture")); }

bool RecordingGraphic::makeRenderTarget(std::int32_t w, std::int32_t h, bool trueColor,
                                        bool withAlpha, bool depthBuffer) {
  calls.add(makeCall("makeRenderTarget", w, h, trueColor, withAlpha, depthBuffer));
  // A successful remake clears renderTargetLost, while a failed one leaves it and the old size
  // alone, so a test that sets the flag can follow a caller's recovery to its end.
  if (succeed) {
    width = w;
    height = h;
    renderTargetLost = false;
  }
  return succeed;
}

void RecordingGraphic::setRenderTargetFlag() { calls.add(makeCall("setRenderTargetFlag")); }

void RecordingGraphic::beginRenderToTarget() { calls.add(makeCall("beginRenderToTarget")); }

void RecordingGraphic::endRenderToTarget() { calls.add(makeCall("endRenderToTarget")); }

bool RecordingGraphic::isRenderTargetLost() {
  calls.add(makeCall("isRenderTargetLost"));
  return renderTargetLost;
}

bool RecordingGraphic::grabBackBuffer(KPixelFilter, std::int32_t spliceAllowed,
                                      const spliceRecord*) {
  calls.add(makeCall("grabBackBuffer", spliceAllowed));
  return succeed;
}

// This and the setters below keep the latest value beside the log, so a test can check the state
// in force at the end without searching the calls.
void RecordingGraphic::setTextureFiltering(bool on) {
  calls.add(makeCall("setTextureFiltering", on));
  smooth = on;
}

void RecordingGraphic::setAlphaMode(KAlphaMode mode) {
  calls.add(makeCall("setAlphaMode", mode));
  alphaMode = mode;
}

void RecordingGraphic::setBlendFactors(KBlendFactor source, KBlendFactor destination) {
  calls.add(makeCall("setBlendFactors", source, destination));
  sourceBlend = source;
  destinationBlend = destination;
}

void RecordingGraphic::setTextureWrap(KTextureWrap w) {
  calls.add(makeCall("setTextureWrap", w));
  wrap = w;
}

void RecordingGraphic::setBlitColor(float red, float green, float blue, float a) {
  calls.add(makeCall("setBlitColor", red, green, blue, a));
  color = {red, green, blue, a};
}

void RecordingGraphic::drawPixel(float x, float y, float red, float green, float blue, float a) {
  calls.add(makeCall("drawPixel", x, y, red, green, blue, a));
}

void RecordingGraphic::drawLine(float x1, float y1, float x2, float y2, float red, float green,
                                float blue, float a) {
  calls.add(makeCall("drawLine", x1, y1, x2, y2, red, green, blue, a));
}

void RecordingGraphic::fillRect(float x1, float y1, float x2, float y2, float red, float green,
                                float blue, float a) {
  calls.add(makeCall("fillRect", x1, y1, x2, y2, red, green, blue, a));
}

void RecordingGraphic::fillQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                float x4, float y4, float red, float green, float blue, float a) {
  calls.add(makeCall("fillQuad", x1, y1, x2, y2, x3, y3, x4, y4, red, green, blue, a));
}

// destX and destY are whole numbers in this group; the variants ending in F take them as floats
// and log under their own names, so a test can tell which one was used.
void RecordingGraphic::blitRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                                std::int32_t destY, bool flipX, bool flipY) {
  calls.add(makeCall("blitRect", x1, y1, x2, y2, destX, destY, flipX, flipY));
}

void RecordingGraphic::blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                                  std::int32_t destY, float angle, float zoom, bool flipX,
                                  bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitRectFx", x1, y1, x2, y2, destX, destY, angle, zoom, flipX, flipY, pivotX,
                     pivotY));
}

void RecordingGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                                     std::int32_t destY, bool flipX, bool flipY) {
  calls.add(makeCall("blitAlphaRect", x1, y1, x2, y2, destX, destY, flipX, flipY));
}

void RecordingGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                                       std::int32_t destY, float angle, float zoom, float a,
                                       bool flipX, bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitAlphaRectFx", x1, y1, x2, y2, destX, destY, angle, zoom, a, flipX, flipY,
                     pivotX, pivotY));
}

void RecordingGraphic::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                float dx3, float dy3, float dx4, float dy4) {
  calls.add(makeCall("blitQuad", sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3,
                     dy3, dx4, dy4));
}

// The target is given by two corners, so there is no zoom. Alpha comes before the angle here,
// while blitAlphaRectFx has it after the zoom.
void RecordingGraphic::blitStretched(float x1, float y1, float x2, float y2, float destX1,
                                     float destY1, float destX2, float destY2, float a, float angle,
                                     bool flipX, bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitStretched", x1, y1, x2, y2, destX1, destY1, destX2, destY2, a, angle,
                     flipX, flipY, pivotX, pivotY));
}

void RecordingGraphic::blitRectF(float x1, float y1, float x2, float y2, float destX, float destY,
                                 bool flipX, bool flipY) {
  calls.add(makeCall("blitRectF", x1, y1, x2, y2, destX, destY, flipX, flipY));
}

void RecordingGraphic::blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                                   float angle, float zoom, bool flipX, bool flipY, float pivotX,
                                   float pivotY) {
  calls.add(makeCall("blitRectFxF", x1, y1, x2, y2, destX, destY, angle, zoom, flipX, flipY, pivotX,
                     pivotY));
}

void RecordingGraphic::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX,
                                      float destY, bool flipX, bool flipY) {
  calls.add(makeCall("blitAlphaRectF", x1, y1, x2, y2, destX, destY, flipX, flipY));
}

void RecordingGraphic::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX,
                                        float destY, float angle, float zoom, float a, bool flipX,
                                        bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitAlphaRectFxF", x1, y1, x2, y2, destX, destY, angle, zoom, a, flipX, flipY,
                     pivotX, pivotY));
}

// The second picture goes into pictures, so the numbers close up over its place: both source
// rectangles, then the target corners, then the flips.
void RecordingGraphic::blitWithSecondPicture(float x1, float y1, float x2, float y2,
                                             KGraphic* second, float secondX1, float secondY1,
                                             float secondX2, float secondY2, float destX1,
                                             float destY1, float destX2, float destY2, bool flipX,
                                             bool flipY) {
  RecordedCall call = makeCall("blitWithSecondPicture", x1, y1, x2, y2, secondX1, secondY1,
                               secondX2, secondY2, destX1, destY1, destX2, destY2, flipX, flipY);
  call.pictures = {second};
  calls.add(std::move(call));
}

bool RecordingGraphic::savePicture(const char* fileName, KImageKind imageKind) {
  RecordedCall call = makeCall("savePicture", static_cast<std::int32_t>(imageKind));
  call.texts = {text(fileName)};
  calls.add(std::move(call));
  return succeed;
}

// Has the same parameters as blitRectFxF, so only the name in the record tells the two apart.
void RecordingGraphic::blitSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                        float destY, float angle, float zoom, bool flipX,
                                        bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitSplitPicture", x1, y1, x2, y2, destX, destY, angle, zoom, flipX, flipY,
                     pivotX, pivotY));
}

void RecordingGraphic::blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                             float destY, float angle, float zoom, float a,
                                             bool flipX, bool flipY, float pivotX, float pivotY) {
  calls.add(makeCall("blitAlphaSplitPicture", x1, y1, x2, y2, destX, destY, angle, zoom, a, flipX,
                     flipY, pivotX, pivotY));
}

}  // namespace testsupport
