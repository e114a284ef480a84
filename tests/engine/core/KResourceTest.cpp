/*
 * Tests reading data files, whole through loadFile and loadFileWide, and piece by piece through an
 * open KResource. The load helper turns a result into a string and frees its buffer, so most
 * checks compare plain text. Archives are found through the shared KList: a registered one is
 * asked before the disk, and the disk is tried when it declines. A test that registers an archive
 * therefore has to remove it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/core/KResourceArchive.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace {

// Returns "<missing>" for a failed load, which keeps it apart from an empty file, whose result is
// "".
std::string load(const std::string& name, bool* ok = nullptr) {
  unsigned char* buffer = nullptr;
  // Starts at a wrong value, so an empty file passes only if loadFile really stores 0.
  std::size_t size = 99;
  const bool loaded = KResource::loadFile(name.c_str(), &buffer, &size);
  if (ok) *ok = loaded;
  if (!loaded) {
    EXPECT_EQ(buffer, nullptr);
    return "<missing>";
  }
  std::string s(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return s;
}

TEST(KResource, LoadsWholeFilesByAnySpelling) {
  testsupport::TempFolder folder;
  folder.write("Data/Props/Default.xml", "<Properties/>");
  folder.write("empty.bin", "");
  folder.write("k\xC3\xA4rcher-\xF0\x9F\x90\x8C.txt", "snail");
  const std::string base = folder.path();

  EXPECT_EQ(load(base + "/Data/Props/Default.xml"), "<Properties/>");
  EXPECT_EQ(load(base + "\\data\\props\\DEFAULT.XML"), "<Properties/>");
  EXPECT_EQ(load(base + "/k\xC3\xA4rcher-\xF0\x9F\x90\x8C.txt"), "snail");
  bool ok = false;
  EXPECT_EQ(load(base + "/empty.bin", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(load(base + "/missing.bin", &ok), "<missing>");
  EXPECT_FALSE(ok);
  EXPECT_EQ(load(base, &ok), "<missing>");  // a folder is no file

  unsigned char* buffer = nullptr;
  std::size_t size = 0;
  // The same name in UTF-16: the snail, U+1F40C, takes four bytes in the UTF-8 name above and the
  // surrogate pair D83D DC0C here.
  const std::wstring wide = platform::utf8ToUtf16(base) + L"\\k\x00E4rcher-\xD83D\xDC0C.txt";
  ASSERT_TRUE(KResource::loadFileWide(wide.c_str(), &buffer, &size));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "snail");
  std::free(buffer);
  EXPECT_FALSE(KResource::loadFile(nullptr, &buffer, &size));
}

TEST(KResource, PiecewiseReadsReportTheirCodes) {
  testsupport::TempFolder folder;
  const std::string path = folder.write("stream.bin", "0123456789");

  KResource unopened;
  char byte;
  EXPECT_EQ(unopened.read(&byte, 1), K_RES_NULL);
  EXPECT_EQ(unopened.seek(0, 0), K_RES_NULL);
  long at = -5;
  EXPECT_EQ(unopened.tell(&at), K_RES_NULL);

  KResource file;
  EXPECT_EQ(file.open((folder.path() + "/nope.bin").c_str()), K_RES_NOTFOUND);
  ASSERT_EQ(file.open(path.c_str()), K_RES_OK);
  // The mode comes first and the offset second: 0 counts from the start, 1 from the current
  // position and 2 from the end, so tell gives the file's length, 10.
  EXPECT_EQ(file.seek(2, 0), K_RES_OK);
  EXPECT_EQ(file.tell(&at), K_RES_OK);
  EXPECT_EQ(at, 10);
  EXPECT_EQ(file.seek(0, 0), K_RES_OK);
  char buffer[16] = {};
  EXPECT_EQ(file.read(buffer, 4), K_RES_OK);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Four bytes are read, so 3 further on is position 7, and the next three bytes are "789".
  EXPECT_EQ(file.seek(1, 3), K_RES_OK);
  EXPECT_EQ(file.read(buffer, 3), K_RES_OK);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.read(buffer, 1), K_RES_IOERROR);  // past the end
  // A position before the start of the file is refused.
  EXPECT_EQ(file.seek(0, -1), K_RES_IOERROR);

  // Opening another file replaces the first.
  const std::string other = folder.write("other.bin", "xyz");
  ASSERT_EQ(file.open(other.c_str()), K_RES_OK);
  EXPECT_EQ(file.read(buffer, 3), K_RES_OK);
  EXPECT_EQ(std::string(buffer, 3), "xyz");
}

// An archive that records the names it is asked for and has one file.
class RecordingArchive : public KResourceArchive {
 public:
  int openArchive(const char*, const char*, int) override { return K_RES_NULL; }
  bool closeArchive(const char*, const char*, int) override { return true; }
  bool getFileInfo(const char*, KResourceFileInfo*) override { return false; }
  // Declines each name, so that open has to go on to the disk even while this archive is
  // registered.
  KResourceFile* openFile(const char* name) override {
    asked = name;
    return nullptr;
  }
  // The buffer comes from malloc because load releases it with free. Returning false sends the
  // loader on to the disk.
  bool loadFile(const char* name, unsigned char** buffer, std::size_t* size) override {
    asked = name;
    if (std::string(name) != "data/inside.png") return false;
    *buffer = static_cast<unsigned char*>(std::malloc(2));
    (*buffer)[0] = 'o', (*buffer)[1] = 'k';
    *size = 2;
    return true;
  }
  bool loadFileWide(const wchar_t*, unsigned char**, std::size_t*) override { return false; }
  std::string asked;
};

TEST(KResource, ArchivesSeeNamesRelativeToTheDataFolder) {
  auto& archives = KList<KResourceArchive>::instance();
  RecordingArchive archive;
  archives.append(&archive);

  // Only the folder part is put in upper case. It must be recognised whatever its case and cut
  // off, and the backslashes must become slashes, before the archive sees the name.
  std::string upper = KMiscTools::getDataPath();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(load(upper + "\\data\\inside.png"), "ok");
  EXPECT_EQ(archive.asked, "data/inside.png");

  // Not in the archive: the file system is asked with the name as given.
  testsupport::TempFolder folder;
  const std::string path = folder.write("disk.txt", "disk");
  EXPECT_EQ(load(path), "disk");
  EXPECT_EQ(archive.asked, path);

  KResource file;
  EXPECT_EQ(file.open(path.c_str()), K_RES_OK);
  // Removed before the local archive goes out of scope, so that later loads in this process do not
  // ask it.
  archives.remove(&archive);
  EXPECT_EQ(archives.getCount(), 0);
}

}  // namespace
