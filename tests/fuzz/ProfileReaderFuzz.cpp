// The profile reader over arbitrary XML files: inputs of even length get a matching checksum file
// so that the parser is reached. What was read is saved and read again; both must be equal.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "framework/util/Buffer.h"
#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"
#include "platform/text/Utf.h"

namespace {

// Kept until exit, when the handler removes the folder.
const std::string& folder() {
  // The folder is made once, on the first call; mkdtemp replaces the X's in place. The string is
  // never deleted, so the exit handler can still read the path.
  static const std::string* path = [] {
    char name[] = "/tmp/profile_fuzz_XXXXXX";
    const char* made = mkdtemp(name);
    if (!made) std::abort();
    auto* folderPath = new std::string(std::string(made) + "/");
    return folderPath;
  }();
  // Being static, this registers the handler once, and only after the path exists.
  static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(*path); }) == 0;
  (void)removedAtExit;
  return *path;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// reader opens it.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Drops entries whose name contains a NUL; the round trip is not expected to keep them.
template <typename Table>
Table withoutNul(const Table& table) {
  Table result;
  for (const auto& entry : table)
    if (entry.first.find(L'\0') == std::wstring::npos) result.insert(entry);
  return result;
}

// Compares floats as text with six decimals, so a difference below that precision does not count:
// 0.1234567 and 0.123457 both become "0.123457".
std::map<std::wstring, std::string> floatTexts(const GamePlay::Profile& profile) {
  std::map<std::wstring, std::string> texts;
  for (const auto& [key, value] : withoutNul(profile.Floats()))
    texts[key] = Plumo::StrFormat("%f", static_cast<double>(static_cast<float>(value)));
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xmlPath = folder() + "1.xml";
  writeFile(xmlPath, data, size);
  // Every input reuses the same path, so a checksum or backup left by the previous one would
  // otherwise be paired with the new bytes.
  std::remove((xmlPath + ".crc").c_str());
  std::remove((xmlPath + ".bak").c_str());
  if (size % 2 == 0) {
    Plumo::Buffer buffer;
    buffer.SetData(data, static_cast<std::int32_t>(size));
    // The checksum file is a UTF-8 byte order mark followed by the CRC in decimal.
    const std::string crc = "\xEF\xBB\xBF" + std::to_string(buffer.GetCRC32(0));
    writeFile(xmlPath + ".crc", reinterpret_cast<const std::uint8_t*>(crc.data()), crc.size());
  }
  const std::wstring wideFolder = platform::utf8ToUtf16(folder());
  GamePlay::Profile first(wideFolder);
  // Rejecting the input is fine, but once a profile has loaded, saving and reloading it must
  // succeed.
  if (!first.Load(wideFolder + L"1.xml")) return 0;
  if (!first.Save(wideFolder + L"2.xml")) std::abort();
  GamePlay::Profile second(wideFolder);
  if (!second.Load(wideFolder + L"2.xml") || second.IsCorrupted()) std::abort();
  // Removed so that the next input's save does not find these files.
  for (const wchar_t* name : {L"2.xml", L"2.xml.crc", L"2.xml.bak", L"2.xml.bak.crc"})
    std::remove(platform::utf16ToUtf8(wideFolder + name).c_str());
  // Only the first profile is filtered, so a NUL name turning up in the second fails the
  // comparison.
  if (withoutNul(first.Integers()) != second.Integers()) std::abort();
  if (withoutNul(first.Bools()) != second.Bools()) std::abort();
  auto strings = withoutNul(first.Strings());
  // String values with a NUL are left out too. Taking the iterator that erase returns keeps the
  // loop valid.
  for (auto it = strings.begin(); it != strings.end();)
    it = it->second.find(L'\0') == std::wstring::npos ? std::next(it) : strings.erase(it);
  if (strings != second.Strings()) std::abort();
  if (floatTexts(first) != floatTexts(second)) std::abort();
  return 0;
}
