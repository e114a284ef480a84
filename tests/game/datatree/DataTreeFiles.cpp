/*
 * Gives the tests one way to name, find and decode files of the assembled data tree. Paths spelled
 * as in the game's code pass through onDisk() before a file is opened; resolve() first tries
 * fallback extensions where the name has none. The Ogg and MP3 decoders read a stream to its end,
 * so damage late in a file shows too. Failure comes back as a value, an unset ok flag or a
 * negative length, which leaves the reporting to the calling test.
 */
#include "tests/game/datatree/DataTreeFiles.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/images/KImage.h"
#include "engine/sound/KSound.h"
#include "framework/xml/XMLParser.h"
#include "platform/text/Utf.h"

namespace datatree {
namespace {

// A file that cannot be opened gives an empty vector, just like an empty file; the decoders below
// turn both into a failure.
std::vector<unsigned char> readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

// Folds ASCII letters only, by hand, so the result does not depend on the locale.
std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

std::string programFolder() { return VANTOREL_PROGRAM_DIR; }

std::string onDisk(const std::string& codePath) {
  std::string p = codePath;
  std::replace(p.begin(), p.end(), '\\', '/');
  // "data\\gui\\a.png" becomes the program folder plus "/data/gui/a.png". A path that starts with
  // a slash after the replacement is taken as absolute and kept.
  return !p.empty() && p[0] == '/' ? p : programFolder() + "/" + p;
}

bool exists(const std::string& codePath) {
  return std::filesystem::is_regular_file(onDisk(codePath));
}

bool isFolder(const std::string& codePath) {
  return std::filesystem::is_directory(onDisk(codePath));
}

std::string resolve(const std::string& codePath, const std::vector<std::string>& extensions) {
  for (const std::string& ext : extensions) {
    // The result keeps the caller's spelling and not the name on disk, so it can be passed on to
    // any function here that takes a code path.
    if (exists(codePath + ext)) return codePath + ext;
  }
  return {};
}

const std::vector<std::string>& pictureExtensions() {
  // The empty first entry makes resolve() try the path as written. After that the order decides:
  // with both x.png and x.jpg present, "x" means x.png.
  static const std::vector<std::string> kList = {"", ".png", ".jpg", ".gif", ".tga", ".bmp"};
  return kList;
}

const std::vector<std::string>& soundExtensions() {
  static const std::vector<std::string> kList = {"", ".ogg", ".wav"};
  return kList;
}

std::uint8_t Picture::alphaAt(int x, int y) const {
  // Outside the picture counts as clear, so a failed 0 x 0 picture answers 0 everywhere instead of
  // reading past its empty pixels.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Alpha is the fourth byte in memory, hence the top byte of a little-endian word: 0x80FFFFFF
  // gives 128.
  return static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(y) * width + x] >> 24);
}

Picture decodePicture(const std::string& codePath) {
  Picture p;
  const std::vector<unsigned char> bytes = readBytes(onDisk(codePath));
  const KImageKind kind = KImage::getKindFromName(codePath.c_str());
  KImage image;
  if (bytes.empty() || kind == K_IMAGE_NONE ||
      !image.decode(kind, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
    return p;
  }
  p.ok = true;
  p.width = image.getWidth();
  p.height = image.getHeight();
  p.alpha = image.hasAlpha();
  // The pixels are copied because the decoder object ends with this function.
  p.pixels.assign(image.getPixels(),
                  image.getPixels() + static_cast<std::size_t>(p.width) * p.height);
  return p;
}

Picture findPicture(const std::string& codePath) {
  const std::string file = resolve(codePath, pictureExtensions());
  return file.empty() ? Picture{} : decodePicture(file);
}

double decodeOgg(const std::string& codePath) {
  OggVorbis_File file;
  if (ov_fopen(onDisk(codePath).c_str(), &file) != 0) return -1;
  const vorbis_info* info = ov_info(&file, -1);
  const int rate = info ? static_cast<int>(info->rate) : 0;
  char buffer[8192];
  long total = 0;
  int section = 0;
  long got = 0;
  while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) total += got;
  // The info block belongs to the open stream, so the channel count must be read before
  // ov_clear().
  const int channels = info ? info->channels : 1;
  ov_clear(&file);
  // ov_read() ends with 0 at the end of the stream and with a negative code on an error, so a
  // stream that breaks off midway is rejected whatever was decoded before.
  if (got < 0 || rate <= 0 || total == 0) return -1;
  // Samples are 16 bits wide: 352800 bytes of stereo at 44100 Hz are 352800 / (2 * 2 * 44100) = 2
  // seconds.
  return static_cast<double>(total) / (2.0 * channels * rate);
}

double decodeWav(const std::string& codePath) {
  const std::vector<unsigned char> bytes = readBytes(onDisk(codePath));
  WAVEFORMATEX format{};
  std::vector<unsigned char> pcm;
  if (!KSound::parseWave(bytes.data(), bytes.size(), &format, &pcm)) return -1;
  // Format tag 1 is plain PCM. The zero check guards the division below.
  if (format.wFormatTag != 1 || format.nAvgBytesPerSec == 0 || pcm.empty()) return -1;
  return static_cast<double>(pcm.size()) / format.nAvgBytesPerSec;
}

double decodeMp3(const std::string& codePath) {
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  if (!h) return -1;
  double seconds = -1;
  if (mpg123_open(h, onDisk(codePath).c_str()) == MPG123_OK) {
    long rate = 0;
    int channels = 0, encoding = 0;
    // Asking for the format first also consumes the new-format notice that the first mpg123_read()
    // would otherwise return in place of MPG123_OK, ending the loop at once.
    if (mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
      unsigned char buffer[16384];
      std::size_t done = 0, total = 0;
      int err = MPG123_OK;
      while ((err = mpg123_read(h, buffer, sizeof buffer, &done)) == MPG123_OK) total += done;
      // The read that ends the loop may still have delivered bytes.
      total += done;
      const int bytesPerSample = mpg123_encsize(encoding);
      if (err == MPG123_DONE && bytesPerSample > 0 && total > 0) {
        seconds =
            static_cast<double>(total) / (static_cast<double>(bytesPerSample) * channels * rate);
      }
    }
    mpg123_close(h);
  }
  mpg123_delete(h);
  return seconds;
}

double decodeSound(const std::string& codePath) {
  const std::string l = lower(codePath);
  auto endsWith = [&](const char* ext) {
    const std::string e = ext;
    return l.size() >= e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0;
  };
  if (endsWith(".ogg")) return decodeOgg(codePath);
  if (endsWith(".wav")) return decodeWav(codePath);
  if (endsWith(".mp3")) return decodeMp3(codePath);
  return -1;
}

Xml readXml(const std::string& codePath) {
  Xml x;
  const std::vector<unsigned char> bytes = readBytes(onDisk(codePath));
  x.hasBom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  // The mark's own three bytes are above 0x7F, so they are skipped; otherwise every marked file
  // would count as non-ASCII.
  x.nonAscii = std::any_of(bytes.begin() + (x.hasBom ? 3 : 0), bytes.end(),
                           [](unsigned char c) { return c >= 0x80; });
  Plumo::XMLParser parser;
  if (!parser.OpenFile(onDisk(codePath))) {
    x.error = "cannot open";
    return x;
  }
  Plumo::XMLElement e;
  while (parser.NextElement(&e)) {
    if (e.type == Plumo::XMLElement::TYPE_START) x.elements.push_back(e);
  }
  // NextElement() stops both at the end and at an error; only this query tells them apart.
  x.ok = !parser.HasFailed();
  if (!x.ok) x.error = narrow(parser.GetErrorText());
  return x;
}

std::string narrow(const std::wstring& text) { return platform::utf16ToUtf8(text); }
std::wstring wide(const std::string& text) { return platform::utf8ToUtf16(text); }

std::vector<std::string> allFiles() {
  std::vector<std::string> files;
  const std::filesystem::path root = onDisk("data");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::follow_directory_symlink)) {
    if (entry.is_regular_file()) {
      files.push_back("data/" + std::filesystem::relative(entry.path(), root).generic_string());
    }
  }
  // Directory order is unspecified; sorting keeps the tests' order and messages stable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace datatree
