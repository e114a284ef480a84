// A profile store over a fresh temporary save folder, with byte-level file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/util/Buffer.h"
#include "game/data/Profile.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace profiletest {

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::uint32_t crcOf(const std::string& bytes) {
  Plumo::Buffer buffer;
  buffer.SetData(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 static_cast<std::int32_t>(bytes.size()));
  return buffer.GetCRC32(0);
}

inline const std::string kBom = "\xEF\xBB\xBF";

class ProfileFolderTest : public ::testing::Test {
 public:
  ProfileFolderTest() : store(std::make_unique<GamePlay::Profile>(folder())) {}

  std::wstring folder() const { return platform::utf8ToUtf16(dir.path() + "/"); }
  std::string file(const std::string& name) const { return dir.path() + "/" + name; }
  std::unique_ptr<GamePlay::Profile> freshStore() const {
    return std::make_unique<GamePlay::Profile>(folder());
  }
  // Writes an XML file and a matching checksum file.
  void writePair(const std::string& name, const std::string& xml) const {
    writeBytes(file(name), xml);
    writeBytes(file(name + ".crc"), kBom + std::to_string(crcOf(xml)));
  }

  // Ann (file 1) at level 2 and Bob (file 2) at level 5, each pair saved twice so that its backup
  // holds the same values; Ann is the last user. withStars gives both three stars on level 1.
  void SaveAnnAndBob(bool withStars) {
    for (const wchar_t* name : {L"Ann", L"Bob"}) {
      ASSERT_TRUE(store->AddUser(name));
      store->SetInteger(L"Level", name == std::wstring(L"Ann") ? 2 : 5);
      if (withStars) store->SetInteger(L"Stars_01", 3);
      ASSERT_TRUE(store->SaveUser());
      ASSERT_TRUE(store->SaveUser());
    }
    ASSERT_TRUE(store->SaveLastUser(L"Ann"));
    ASSERT_TRUE(store->SaveLastUser(L"Ann"));
  }

  testsupport::TempFolder dir;
  std::unique_ptr<GamePlay::Profile> store;
};

}  // namespace profiletest
