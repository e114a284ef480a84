/*
 * Exercises file access by name on real files in a temporary folder: opening, path resolving,
 * whole-file reads and replacements, status and wildcard search. Each test builds its own folder,
 * so no test depends on another's files. Calls that could hang on a FIFO run on a second thread
 * with a five-second limit, after which the test opens the FIFO's other end so that the thread can
 * finish. An injected read fault is state outside the folder, so the test that sets it also clears
 * it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace {

// Reads in chunks of up to 256 bytes until fread returns 0, so a read error shows up only as
// shorter text. The stream must not be null and stays open; the caller closes it.
std::string readAll(FILE* f) {
  std::string s;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) s.append(buffer, n);
  return s;
}

// Only the part below the temporary folder is misspelled; the folder's own path is given exactly.
// A name with no match in any letter case must give null.
TEST(Crt, OpensNamesWithBackslashesAndOtherLetterCase) {
  testsupport::TempFolder folder;
  folder.write("Data/Pictures/Title.PNG", "png");
  const std::string base = folder.path();
  for (const std::string& name :
       {base + "/Data/Pictures/Title.PNG", base + "\\data\\pictures\\title.png",
        base + "/DATA/pictures/TITLE.png"}) {
    FILE* f = _fsopen(name.c_str(), "rb", _SH_DENYNO);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(readAll(f), "png");
    fclose(f);
  }
  EXPECT_EQ(_fsopen((base + "/data/missing.png").c_str(), "rb", _SH_DENYNO), nullptr);
}

// A folder left alone for a while keeps its listing between lookups; entries added or removed
// later still show.
TEST(Crt, OtherLetterCaseSeesAFolderChangedAfterItsListing) {
  testsupport::TempFolder folder;
  folder.write("Art/First.png", "1");
  const std::string art = folder.path() + "/Art";
  // UTIME_OMIT leaves the access time alone, and the modification time goes back 60 seconds, so
  // the folder looks long unchanged. The value is computed once and used again below.
  const timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, art.c_str(), old, 0), 0);
  EXPECT_EQ(platform::resolvePath((art + "/FIRST.PNG").c_str()), art + "/First.png");
  // A name that matches nothing comes back as it was asked for. This miss must not be remembered,
  // since the same name has to resolve once the file exists.
  EXPECT_EQ(platform::resolvePath((art + "/SECOND.PNG").c_str()), art + "/SECOND.PNG");

  folder.write("Art/Second.png", "2");
  EXPECT_EQ(platform::resolvePath((art + "/SECOND.PNG").c_str()), art + "/Second.png");
  // Puts back the very modification time the folder had at its first listing, which lacked
  // Second.png. A listing kept under that time alone would now miss the file.
  ASSERT_EQ(utimensat(AT_FDCWD, art.c_str(), old, 0), 0);
  EXPECT_EQ(platform::resolvePath((art + "/second.png").c_str()), art + "/Second.png");

  // With the file gone, the answer returns to the asked spelling, second.png, and not the listed
  // Second.png.
  std::filesystem::remove(art + "/Second.png");
  EXPECT_EQ(platform::resolvePath((art + "/second.png").c_str()), art + "/second.png");
}

TEST(Crt, WideOpenTakesNonAsciiNames) {
  testsupport::TempFolder folder;
  // A hex escape runs on to the first character that is not a hex digit; here r and the dot end
  // them. A letter from a to f in that place would be swallowed.
  folder.write("k\xC3\xA4rcher-\xF0\x9F\x90\x8C.txt", "snail");
  // The wide name is UTF-16 whatever the size of wchar_t: its last character before the dot is the
  // two units D83D and DC0C, against four UTF-8 bytes in the name on disk.
  const std::wstring name =
      platform::utf8ToUtf16(folder.path()) + L"/k\x00E4rcher-\xD83D\xDC0C.txt";
  FILE* f = _wfsopen(name.c_str(), L"rb", _SH_DENYNO);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readAll(f), "snail");
  fclose(f);
}

// Every mode listed can write, and each must be refused at the link itself. Opening the target
// with w would already empty it, so its contents are checked after all five modes.
TEST(Crt, WritingNeverFollowsASymbolicLink) {
  testsupport::TempFolder folder;
  const std::string target = folder.write("secret.txt", "keep");
  const std::string link = folder.path() + "/log.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  for (const char* mode : {"w", "w+", "a", "a+", "r+"}) {
    // Cleared on each round so that ELOOP left by the previous mode cannot pass for this one's
    // answer.
    errno = 0;
    EXPECT_EQ(_fsopen(link.c_str(), mode, _SH_DENYNO), nullptr) << mode;
    EXPECT_EQ(errno, ELOOP) << mode;
  }
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");
}

// A FIFO in a file's place, whether or not its other end is open, or a folder: every mode answers
// at once with the reason and leaves the FIFO as it was; a new file is still made.
TEST(Crt, OpensOnlyRegularFilesWithoutWaiting) {
  testsupport::TempFolder folder;
  const std::string fifo = folder.path() + "/log.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dir = folder.path() + "/image0.png";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  for (const char* mode : {"r", "rb", "r+", "w", "wb", "w+", "wt", "a", "ab", "a+"}) {
    for (const bool partnerOpen : {false, true}) {
      SCOPED_TRACE(std::string(mode) + (partnerOpen ? ", other end open" : ", other end closed"));
      // Both ends at once, so that neither side of an open waits for this one.
      const int partner = partnerOpen ? open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
      // errno belongs to the thread that made the call, so it is read inside the lambda and handed
      // back with the stream.
      auto opened = std::async(std::launch::async, [&] {
        FILE* f = _fsopen(fifo.c_str(), mode, _SH_DENYNO);
        return std::make_pair(f, f ? 0 : errno);
      });
      if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the stuck open go before failing.
        const int release = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        // The release must come before this wait, and the wait before the close: the stuck open
        // needs the other end to be there until it returns.
        opened.wait();
        close(release);
        ADD_FAILURE() << "the open waited";
      }
      const auto [file, error] = opened.get();
      EXPECT_EQ(file, nullptr);
      if (file) fclose(file);
      // A non-blocking read open of a FIFO succeeds by itself, as does a write open with a reader
      // present. Expecting ENXIO in those cases too means the kind of file has to be checked, not
      // just the result of the open.
      EXPECT_EQ(error, ENXIO);
      if (partner >= 0) close(partner);
    }
    errno = 0;
    FILE* f = _fsopen(dir.c_str(), mode, _SH_DENYNO);
    EXPECT_EQ(f, nullptr) << mode;
    if (f) fclose(f);
    // The system lets a folder be opened for reading, so r and rb need this refusal as much as the
    // writing modes do.
    EXPECT_EQ(errno, EISDIR) << mode;
  }
  struct stat info {};
  // lstat looks at the name itself, so a FIFO replaced by a regular file would show here.
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  // A new file is made, and what is written reaches it without the open's non-blocking mode.
  const std::string made = folder.path() + "/new.txt";
  FILE* f = _fsopen(made.c_str(), "w", _SH_DENYNO);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0);
  fputs("written", f);
  fclose(f);
  f = _fsopen(made.c_str(), "rb", _SH_DENYNO);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(readAll(f), "written");
  fclose(f);
  errno = 0;
  // The file exists by now, yet the answer must be EINVAL for the mode and not EEXIST for the
  // name.
  EXPECT_EQ(_fsopen(made.c_str(), "x", _SH_DENYNO), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

TEST(Crt, AtomicWriteReplacesTheFileOrLeavesItWhole) {
  testsupport::TempFolder folder;
  const std::string path = folder.write("settings.xml", "old");
  ASSERT_TRUE(platform::writeFileAtomically(path, "new contents", 12));
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "new contents");

  // A folder that cannot be written: the old file stays as it was, and the call says so.
  const std::string locked = folder.path() + "/locked";
  std::filesystem::create_directory(locked);
  const std::string lockedFile = folder.write("locked/a.txt", "old");
  // The file itself stays writable, so overwriting it in place would succeed. The expected failure
  // holds the call to needing a new entry in the folder.
  chmod(locked.c_str(), 0500);
  if (access(locked.c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_FALSE(platform::writeFileAtomically(lockedFile, "new", 3));
    std::ifstream old(lockedFile);
    std::getline(old, line);
    EXPECT_EQ(line, "old");
  }
  // Entries can be removed only from a writable folder, so the permission is restored for the
  // clean-up.
  chmod(locked.c_str(), 0700);

  // A parent that is a regular file fails for every user, root too; nothing is left behind.
  EXPECT_FALSE(platform::writeFileAtomically(path + "/inner.xml", "new", 3));
  // A file cannot be renamed over a folder, so this write can fail as late as its last step, after
  // a temporary file was made. The loop below looks for such a leftover.
  std::filesystem::create_directory(folder.path() + "/taken");
  EXPECT_FALSE(platform::writeFileAtomically(folder.path() + "/taken", "new", 3));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(Crt, FileStatusReportsFoldersAndSizes) {
  testsupport::TempFolder folder;
  const std::string file = folder.write("Sub/x.bin", std::string(1234, 'x'));
  struct _stat64 st;
  ASSERT_EQ(_stat64(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1234);
  EXPECT_FALSE(st.st_mode & _S_IFDIR);
  // The folder was made as Sub, so status lookups must also accept a backslash and other letter
  // case.
  ASSERT_EQ(_stat64((folder.path() + "\\sub").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & _S_IFDIR);
  EXPECT_NE(_stat64((folder.path() + "/nothing").c_str(), &st), 0);
}

TEST(Crt, FolderSearchMatchesWildcards) {
  testsupport::TempFolder folder;
  folder.write("a.png", "");
  folder.write("B.PNG", "");
  folder.write("c.jpg", "");
  folder.write("noext", "");
  std::filesystem::create_directory(folder.path() + "/dir");

  // Gathers the matches in a set, as their order is not fixed. No match gives an empty set, and so
  // would a missing folder, which is why that case checks the handle directly at the end.
  auto names = [&](const std::string& pattern) {
    std::set<std::string> found;
    _finddata_t data;
    const std::intptr_t handle = _findfirst((folder.path() + "\\" + pattern).c_str(), &data);
    if (handle == -1) return found;
    // The first match is already in data when the search opens, so it is stored before the next
    // one is asked for.
    do {
      found.insert(data.name);
      if (std::string(data.name) == "dir") {
        EXPECT_TRUE(data.attrib & _A_SUBDIR);
      }
    } while (_findnext(handle, &data) == 0);
    _findclose(handle);
    return found;
  };
  // The pattern *.* also takes names without a dot, such as noext and dir, and the entries for the
  // folder and its parent.
  EXPECT_EQ(names("*.*"),
            (std::set<std::string>{".", "..", "a.png", "B.PNG", "c.jpg", "noext", "dir"}));
  EXPECT_EQ(names("*.png"), (std::set<std::string>{"a.png", "B.PNG"}));
  EXPECT_EQ(names("?.jpg"), (std::set<std::string>{"c.jpg"}));
  EXPECT_TRUE(names("*.gif").empty());
  _finddata_t data;
  EXPECT_EQ(_findfirst((folder.path() + "/missing/*.*").c_str(), &data), -1);
}

// Reads that cannot be made answer at once with their reason and leave the bytes alone: a FIFO
// in a file's place (which no writer ever opens), a folder, and a refused or failing file.
TEST(Crt, AWholeFileReadThatCannotBeMadeSaysWhyWithoutWaiting) {
  testsupport::TempFolder folder;
  const std::string fifo = folder.path() + "/fifo.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dir = folder.path() + "/folder.xml";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string plain = folder.write("plain.xml", "contents");
  // One case: the path to read, the fault in force meanwhile, and the errno expected, where 0
  // means the read succeeds.
  struct Row {
    std::string path;
    platform::ReadFaultSeam fault;
    int error;
  };
  // The last row's fault names another path, so reading plain.xml must still succeed.
  const Row rows[] = {
      {fifo, {}, ENXIO},
      {dir, {}, EISDIR},
      {plain, {.path = plain, .atRead = false, .error = EACCES}, EACCES},
      {plain, {.path = plain, .atRead = true, .error = EIO}, EIO},
      {plain, {.path = folder.path() + "/other.xml", .atRead = false, .error = EACCES}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " " + std::to_string(row.error));
    platform::setReadFault(row.fault);
    // The starting x tells the outcomes apart: a failed read leaves "x", and a good one gives
    // "contents", not "xcontents".
    std::vector<std::uint8_t> bytes = {'x'};
    auto read = std::async(std::launch::async, [&] {
      const bool ok = platform::readFileNoFollow(row.path, bytes);
      return ok ? 0 : errno;
    });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Let the stuck open go before failing.
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      read.wait();
      close(writer);
      ADD_FAILURE() << "the read waited";
      continue;
    }
    EXPECT_EQ(read.get(), row.error);
    const std::string expected = row.error == 0 ? "contents" : "x";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  }
  // The loop's checks do not return on failure, so this is reached even then and later tests read
  // without a fault.
  platform::clearReadFault();
}

}  // namespace
