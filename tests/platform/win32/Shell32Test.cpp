/*
 * Checks how Windows folder, font and file names are mapped onto the Linux file system: special
 * folders, the data folder taken from the environment, substitutes for Windows fonts, and the mode
 * and attributes of created folders. Expected paths are compared as whole strings, so a change to
 * the mapping has to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/crt/Crt.h"
#include "platform/text/Utf.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/Shell32.h"
#include "tests/support/TempDataHome.h"

namespace {

using FolderFunction = HRESULT (*)(HWND, int, HANDLE, DWORD, LPWSTR);

TEST(Shell32, FolderLookUpThroughEitherLibrary) {
  for (const char* name : {"shell32.dll", "shfolder.dll"}) {
    HMODULE library = LoadLibraryA(name);
    ASSERT_NE(library, nullptr) << name;
    auto function = reinterpret_cast<FolderFunction>(GetProcAddress(library, "SHGetFolderPathW"));
    ASSERT_NE(function, nullptr) << name;
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(function(nullptr, CSIDL_WINDOWS, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::wstring(path), L"C:\\Windows");
    EXPECT_TRUE(FreeLibrary(library));
  }
}

TEST(Shell32, AppDataFollowsTheXdgRules) {
  // Copied into strings because setenv may invalidate the pointers getenv returned.
  const std::string previous = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const char* home = std::getenv("HOME");
  const std::string previousHome = home ? home : "";
  wchar_t path[MAX_PATH] = {};
  // The variable holds UTF-8, in which the accented letter takes two bytes; it must come back as
  // one wide character.
  setenv("XDG_DATA_HOME", "/data/h\u00f6me", 1);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::wstring(path), L"/data/h\u00f6me");

  // A relative value is ignored in favour of the home folder's default.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::wstring(path), L"/home/someone/.local/share");

  // A slash and 300 letters make 301 characters, more than the MAX_PATH buffer of 260 holds: the
  // call fails rather than cutting the path.
  setenv("XDG_DATA_HOME", ("/" + std::string(300, 'x')).c_str(), 1);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), E_FAIL);
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x05, nullptr, 0, path), E_FAIL);
  setenv("XDG_DATA_HOME", previous.c_str(), 1);
  // Here home only tells whether the variable existed; its text comes from the copy.
  if (home)
    setenv("HOME", previousHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(Shell32, WindowsFontsMapOntoSystemFonts) {
  EXPECT_EQ(platform::windowsFontPath("ARIAL.ttf"),
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  // The whole name has to match, so a longer ending finds nothing.
  EXPECT_EQ(platform::windowsFontPath("arial.ttf2"), "");
  EXPECT_EQ(platform::windowsFontPath("Comic.TTF"),
            "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf");
  EXPECT_EQ(platform::windowsFontPath("tahoma.ttf"), "");
  // The folder part of a Windows path is matched without case as well, before the font's
  // substitute is chosen.
  EXPECT_EQ(platform::resolvePath("c:\\WINDOWS\\fonts\\Arial.ttf"),
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}

TEST(Kernel32, FoldersAreOwnerOnlyAndAttributesTellFoldersFromFiles) {
  testsupport::TempFolder temp;
  const std::string folder = temp.path() + "/made";
  // A trailing backslash must not become part of the folder's name.
  ASSERT_TRUE(CreateDirectoryA((folder + "\\").c_str(), nullptr));
  ASSERT_EQ(_mkdir((folder + "\\inner").c_str()), 0);
  // Fails because the backslash call above has already made this same folder.
  EXPECT_EQ(_mkdir((folder + "/inner").c_str()), -1);
  for (const std::string& made : {folder, folder + "/inner"}) {
    struct stat st {};
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  const std::string file = temp.write("F.txt", "x");
  EXPECT_EQ(GetFileAttributesW(platform::utf8ToUtf16(folder).c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // The file was written as F.txt, so finding it as f.TXT needs a look-up that ignores case.
  EXPECT_NE(GetFileAttributesW(platform::utf8ToUtf16(temp.path() + "/f.TXT").c_str()),
            INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(platform::utf8ToUtf16(temp.path() + "/none").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

}  // namespace
