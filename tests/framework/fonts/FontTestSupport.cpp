/*
 * Builds the inputs of the font tests in a temporary folder and hands back wide paths that fonts
 * can be opened with. Description files get their XML declaration here, and glyph pages are 16 x
 * 16 white PNGs encoded in memory. The fixture gives the application its shared image cache before
 * a test body runs and purges it by force afterwards.
 */
#include "tests/framework/fonts/FontTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/images/KImage.h"

namespace fonttest {

// Widens byte by byte, so it suits ASCII text only; a UTF-8 sequence would become several
// characters.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string pngBytes(std::int32_t width, std::int32_t height, std::uint32_t pixel) {
  KImage image;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  for (std::size_t i = 0; i < count; ++i) pixels[i] = pixel;
  image.setPixels(width, height, true, pixels);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  // A failed encode gives an empty string.
  if (!image.encode(KImage::getKindFromName("page.png"), &bytes, &size)) return {};
  std::string out(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return out;
}

FontTest::FontTest() { app.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>(); }

// Runs after a derived fixture's members are gone but before the renderer scope and folder are
// destroyed.
FontTest::~FontTest() { app.mSharedImageCache->PurgeSharedImages(true); }

std::wstring FontTest::writeFont(const std::string& name, const std::string& body) const {
  return wide(folder.write(name, "<?xml version=\"1.0\"?>\n" + body));
}

void FontTest::writePage(const std::string& name) const {
  folder.write(name, pngBytes(16, 16, 0xFFFFFFFFu));
}

std::wstring FontTest::path(const std::string& relative) const {
  return wide(folder.path() + "/" + relative);
}

}  // namespace fonttest
