/*
 * Checks the path helpers, first as pure text splitting and then against the real file system. The
 * helpers accept both slash and backslash, so the tests pass mixed wide paths in and confirm the
 * outcome with native narrow paths and stat. The application data folder is looked up once per
 * process and remembered, so XDG_DATA_HOME has to be set before anything asks for it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "platform/crt/Crt.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace Plumo {
namespace {

constexpr char kLiberationSans[] =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Returns 0 when stat fails, so a missing folder can never pass for one with mode 0700. The mask
// drops the file type and keeps the nine permission bits.
unsigned permissions(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// A missing path and a plain file both give false.
bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(PathPieces, SplitOnTheLaterOfBothSeparators) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* stem;
    const wchar_t* folder;
    const wchar_t* folderWithSeparator;
    const wchar_t* extension;
  };
  // The extension is looked for in the file name only, so the dot in "dir.old\\file" does not
  // count. Only the last dot splits: "b.tar.gz" has stem "b.tar" and extension "gz", while
  // ".hidden" has an empty stem. The folder keeps whichever separator the path used.
  const Case cases[] = {
      {L"C:\\a/b\\c.txt", L"c.txt", L"c", L"C:\\a/b", L"C:\\a/b\\", L"txt"},
      {L"dir.old\\file", L"file", L"file", L"dir.old", L"dir.old\\", L""},
      {L"readme", L"readme", L"readme", L"", L"", L""},
      {L"a/b.tar.gz", L"b.tar.gz", L"b.tar", L"a", L"a/", L"gz"},
      {L"a\\b/", L"", L"", L"a\\b", L"a\\b/", L""},
      {L".hidden", L".hidden", L"", L"", L"", L"hidden"},
  };
  for (const Case& c : cases) {
    const std::string label = WStringToString(c.path);
    EXPECT_EQ(GetPathFileName(c.path, false), c.name) << label;
    EXPECT_EQ(GetPathFileName(c.path, true), c.stem) << label;
    EXPECT_EQ(GetPathFolder(c.path, false), c.folder) << label;
    EXPECT_EQ(GetPathFolder(c.path, true), c.folderWithSeparator) << label;
    EXPECT_EQ(GetPathExtension(c.path), c.extension) << label;
  }
  EXPECT_EQ(RemoveTrailingSeparator(std::wstring(L"a\\")), L"a");
  EXPECT_EQ(RemoveTrailingSeparator(std::string("a/")), "a");
  // Just one separator is taken off per call.
  EXPECT_EQ(RemoveTrailingSeparator(std::string("a//")), "a/");
  EXPECT_EQ(RemoveTrailingSeparator(std::wstring()), L"");
}

TEST(MakeDirectories, CreatesEveryFolderOwnerOnly) {
  testsupport::TempFolder temp;
  const std::string wideRoot = temp.path() + "/w\u00e9";
  // The root does not exist yet, the separators are mixed and one trails, so a single call has to
  // make three levels.
  MakeDirectories(platform::utf8ToUtf16(wideRoot) + L"\\one/two\\");
  EXPECT_TRUE(isFolder(wideRoot + "/one/two"));
  // The folders made on the way get the same mode as the last one.
  EXPECT_EQ(permissions(wideRoot), 0700u);
  EXPECT_EQ(permissions(wideRoot + "/one/two"), 0700u);

  const std::string narrowRoot = temp.path() + "/n";
  // The narrow overload follows the same rules.
  MakeDirectories(narrowRoot + "\\x\\y");
  EXPECT_TRUE(isFolder(narrowRoot + "/x/y"));
  EXPECT_EQ(permissions(narrowRoot + "/x"), 0700u);

  // Existing folders are passed over.
  MakeDirectories(platform::utf8ToUtf16(wideRoot) + L"/one");
  EXPECT_TRUE(isFolder(wideRoot + "/one/two"));
}

TEST(FileExists, CountsFilesAndFolders) {
  testsupport::TempFolder temp;
  const std::string file = temp.write("f\u00fc.txt", "x");
  EXPECT_TRUE(FileExists(platform::utf8ToUtf16(file)));
  EXPECT_TRUE(FileExists(platform::utf8ToUtf16(temp.path())));
  EXPECT_FALSE(FileExists(platform::utf8ToUtf16(temp.path() + "/missing")));
}

TEST(ShellFolders, LookUpGoesThroughEitherLibrary) {
  // The second name is in capitals, so the library lookup must ignore case.
  for (const char* library : {"shell32.dll", "SHFOLDER.DLL"}) {
    HMODULE module = nullptr;
    EXPECT_NE(LoadSHGetFolderPath(library, module), nullptr) << library;
    EXPECT_NE(module, nullptr);
  }
  // Starting from a non-null value shows that a failed lookup clears the handle instead of leaving
  // it alone.
  HMODULE module = reinterpret_cast<HMODULE>(1);
  EXPECT_EQ(LoadSHGetFolderPath("nothing.dll", module), nullptr);
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(LoadSHGetFolderPath("user32.dll", module), nullptr);
  EXPECT_EQ(module, nullptr);
}

TEST(AppDataFolder, IsTheSaveFolderUnderTheDataHomeAndOwnerOnly) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(dataHome, nullptr);
  const std::wstring folder = GetAppDataFolder();
  // The result is in wide form with backslashes and a trailing separator, so callers can append a
  // file name directly.
  EXPECT_EQ(folder, platform::utf8ToUtf16(dataHome) + L"\\Korvanta\\VantorelYolv\\");
  const std::string native = std::string(dataHome) + "/Korvanta/VantorelYolv";
  EXPECT_TRUE(isFolder(native));
  EXPECT_EQ(permissions(native), 0700u);

  // Cached: a later change of the environment does not move it.
  const std::string previous = dataHome;
  // The old value was copied into a string first, because setenv may invalidate the pointer that
  // getenv returned.
  setenv("XDG_DATA_HOME", "/nonexistent-elsewhere", 1);
  EXPECT_EQ(GetAppDataFolder(), folder);
  // Put back so that later tests in this process see the original data home.
  setenv("XDG_DATA_HOME", previous.c_str(), 1);

  // Files named under it reach the folder.
  FILE* file = _wfsopen((folder + L"probe.txt").c_str(), L"w", _SH_DENYNO);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // The file was opened through the backslash path and is looked for here through the native one,
  // which proves that both name the same place.
  EXPECT_TRUE(std::ifstream(native + "/probe.txt").good());
}

TEST(WindowsFontsFolder, ArialIsLiberationSans) {
  const std::wstring folder = GetWindowsFontsFolder();
  EXPECT_EQ(folder, L"C:\\Windows\\Fonts\\");
  EXPECT_EQ(GetWindowsFontsFolder(), folder);
  // The folder name is checked before this point, so only the font checks depend on the installed
  // package.
  if (!std::ifstream(kLiberationSans).good()) GTEST_SKIP() << "fonts-liberation is not installed";
  // The mapping must hold whatever the case of the name.
  for (const wchar_t* name : {L"arial.ttf", L"Arial.TTF"}) {
    EXPECT_EQ(platform::resolvePath((folder + name).c_str()), kLiberationSans);
    EXPECT_TRUE(FileExists(folder + name));
  }
  EXPECT_FALSE(FileExists(folder + L"tahoma.ttf"));
}

}  // namespace
}  // namespace Plumo
