/*
 * Replaces the renderer's pictures and the resource archives so that image loading can be watched
 * without a graphics device. A picture really decodes its bytes, but uploading just copies the
 * pixels and notes the thread and the count. An archive logs the names it is asked for and reports
 * them as not found. Both guard their state with a mutex, because loading and inspection may
 * happen on different threads. The fixture installs the picture factory before a test and removes
 * it afterwards.
 */
#include "tests/framework/images/ImageTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/window/KRendererFactory.h"
#include "framework/util/StringUtils.h"

namespace imagetest {

namespace {

// The count is checked before the cast, as a negative one would turn into a huge unsigned size.
bool decode(const char* name, const unsigned char* bytes, std::int32_t count, KImage& out) {
  return bytes && count > 0 &&
         out.decode(KImage::getKindFromName(name), bytes, static_cast<std::uint32_t>(count));
}

}  // namespace

bool RecordingPicture::loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                             std::int32_t byteCount, bool, bool, std::int32_t,
                                             std::int32_t step, const spliceRecord*) {
  std::lock_guard<std::mutex> hold(mMutex);
  // Step 1 only decodes, step 2 only uploads what step 1 left, and other values do both in one
  // call. The two steps can thus run on different threads.
  if (step != 2) {
    KImage image;
    if (!decode(name, bytes, byteCount, image)) return false;
    ++decodes;
    mWidth = image.getWidth();
    mHeight = image.getHeight();
    mDecoded.assign(image.getPixels(), image.getPixels() + mWidth * mHeight);
    if (step == 1) return true;
  }
  // Reached with nothing decoded when step 2 comes without step 1, or a second time.
  if (mDecoded.empty()) return false;
  upload(mDecoded.data());
  // Each decoding is good for one upload.
  mDecoded.clear();
  return true;
}

bool RecordingPicture::loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                                     std::int32_t byteCount, const char* maskName,
                                                     const unsigned char* maskBytes,
                                                     std::int32_t maskByteCount, bool, std::int32_t,
                                                     std::int32_t step, const spliceRecord*) {
  std::lock_guard<std::mutex> hold(mMutex);
  if (step != 2) {
    KImage image;
    KImage mask;
    if (!decode(name, bytes, byteCount, image) || !decode(maskName, maskBytes, maskByteCount, mask))
      return false;
    // Pixels are paired by index, so picture and mask must agree in both dimensions. This is
    // checked before any state changes.
    if (image.getWidth() != mask.getWidth() || image.getHeight() != mask.getHeight()) return false;
    // Picture and mask together count as one decoding.
    ++decodes;
    mWidth = image.getWidth();
    mHeight = image.getHeight();
    // The picture's own alpha is dropped and the mask's bits 8 to 15 move to the top: 0xFF112233
    // with mask 0xFF408020 gives 0x80112233.
    mDecoded.resize(static_cast<std::size_t>(mWidth) * mHeight);
    // The engine takes the mask's green.
    for (std::size_t i = 0; i < mDecoded.size(); ++i)
      mDecoded[i] = (image.getPixels()[i] & 0xFFFFFFu) | (mask.getPixels()[i] >> 8 & 0xFFu) << 24;
    if (step == 1) return true;
  }
  if (mDecoded.empty()) return false;
  upload(mDecoded.data());
  mDecoded.clear();
  return true;
}

bool RecordingPicture::makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width,
                                             std::int32_t height, bool, bool, std::int32_t,
                                             const spliceRecord*) {
  std::lock_guard<std::mutex> hold(mMutex);
  if (!pixels || width <= 0 || height <= 0) return false;
  mWidth = width;
  mHeight = height;
  upload(pixels);
  // Only the pointer is kept, so the caller's pixels must stay alive as long as reloadPicture may
  // be called.
  mKept = pixels;
  return true;
}

// Callers hold mMutex already; locking it again here would deadlock. They must also have set the
// width and height, which decide how much is copied.
void RecordingPicture::upload(const std::uint32_t* pixels) {
  mUploaded.assign(pixels, pixels + static_cast<std::size_t>(mWidth) * mHeight);
  uploadThread = std::this_thread::get_id();
  ++uploads;
}

// Reads the kept pixels again, so changes made to them since the last upload are picked up. A
// picture without kept pixels returns false.
bool RecordingPicture::reloadPicture() {
  std::lock_guard<std::mutex> hold(mMutex);
  if (!mKept) return false;
  upload(mKept);
  return true;
}

void RecordingPicture::setTextureFiltering(bool smooth) {
  std::lock_guard<std::mutex> hold(mMutex);
  filtering = smooth ? 1 : 0;
  // Lets a test check which thread applied the setting, apart from the thread that uploaded.
  settingsThread = std::this_thread::get_id();
}

void RecordingPicture::setTextureWrap(KTextureWrap mode) {
  std::lock_guard<std::mutex> hold(mMutex);
  wrap = mode;
  settingsThread = std::this_thread::get_id();
}

// Returns a copy made under the lock, so a later upload cannot change what the test is comparing.
std::vector<std::uint32_t> RecordingPicture::uploaded() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mUploaded;
}

// Joins the global archive list on construction and leaves it on destruction, so the list holds no
// pointer to a dead archive.
RecordingArchive::RecordingArchive() { KList<KResourceArchive>::instance().append(this); }

RecordingArchive::~RecordingArchive() { KList<KResourceArchive>::instance().remove(this); }

KResourceFile* RecordingArchive::openFile(const char* name) {
  std::lock_guard<std::mutex> hold(mMutex);
  mNames.emplace_back(name);
  return nullptr;
}

bool RecordingArchive::loadFile(const char* name, unsigned char**, std::size_t*) {
  std::lock_guard<std::mutex> hold(mMutex);
  mNames.emplace_back(name);
  return false;
}

bool RecordingArchive::loadFileWide(const wchar_t* name, unsigned char**, std::size_t*) {
  std::lock_guard<std::mutex> hold(mMutex);
  // Converted to UTF-8 so that wide and narrow requests can be counted together.
  mNames.push_back(Plumo::WStringToUtf8(name));
  return false;
}

// Counts requests from all three loading methods. The size test comes first, since subtracting a
// longer ending would wrap around.
int RecordingArchive::count(const std::string& ending) const {
  std::lock_guard<std::mutex> hold(mMutex);
  int n = 0;
  for (const std::string& name : mNames)
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      ++n;
  return n;
}

int RecordingArchive::total() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return static_cast<int>(mNames.size());
}

// Makes a picture of one colour and returns its encoded bytes, or an empty string if encoding
// fails. The file name chooses the format.
std::string encodePicture(const std::string& fileName, std::int32_t width, std::int32_t height,
                          std::uint32_t pixel) {
  KImage image;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  for (std::size_t i = 0; i < count; ++i) pixels[i] = pixel;
  // The pixel block is handed to the image and not freed here, unlike the encoded bytes below.
  image.setPixels(width, height, true, pixels);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(KImage::getKindFromName(fileName.c_str()), &bytes, &size)) return {};
  // The explicit size matters, because encoded data can contain zero bytes.
  std::string out(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return out;
}

// Only the picture factory is replaced; a null batch factory means no override.
void ImageTest::SetUp() { setRendererFactoryOverride(&makeRecordingPicture, nullptr); }

void ImageTest::TearDown() {
  setRendererFactoryOverride(nullptr, nullptr);
  // Keeps a drawing thread set by one test from carrying over to the next.
  KMiscTools::clearDrawingThread();
}

// Gives null if the picture is null or of another class.
RecordingPicture* recording(KGraphic* picture) { return dynamic_cast<RecordingPicture*>(picture); }

}  // namespace imagetest
