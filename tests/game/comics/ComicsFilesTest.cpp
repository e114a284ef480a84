// The comics script and settings files on disk: paths, missing files and the caption box size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/StringUtils.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "tests/game/comics/ComicsFolder.h"
#include "tests/support/comics/RecordingComicsAssets.h"

using namespace Plumo;

namespace {

// Reads comic scripts and the caption box size from real files and checks what comes back. The
// fixture makes a temporary folder the working folder, so a test first writes a file under its
// data path and then loads it through that same relative path. A path with nothing written to it
// is therefore missing. The settings table at the end skips the disk and parses its bytes straight
// from memory.
class ComicsFilesOnDisk : public comicstest::ComicsFolder {};

const char kScript9[] =
    "<Comicses><Comics_9><Scene_1><Background/></Scene_1><Scene_2><Background/></Scene_2>"
    "</Comics_9></Comicses>";

std::int32_t textAreaOf(const std::string& text) {
  return LoadComicsTextAreaData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST_F(ComicsFilesOnDisk, ComicNineReadsItsOwnScript) {
  EXPECT_EQ(ComicsScriptPath(9), L"data/properties/comics/comics_9.xml");
  write("data/properties/comics/comics_9.xml", kScript9);
  // A decoy whose name also begins with comics_9 but which holds no scene, so a count of two can
  // only come from the right file.
  write("data/properties/comics/comics_99.xml", "<Comicses/>");
  comicstest::RecordingComicsAssets assets;
  std::vector<ComicsScene> scenes;
  ComicsScriptReader reader(9, assets, scenes);
  EXPECT_TRUE(reader.ReadFile(ComicsScriptPath(9)));
  EXPECT_EQ(scenes.size(), 2u);
}

TEST_F(ComicsFilesOnDisk, ScriptsUnderNonAsciiNamesAndMissingScripts) {
  // The bytes C3 A9 and C3 A0 are é and à in UTF-8, so this narrow name and the wide one given to
  // the reader below must meet at the same file.
  write("d\xC3\xA9j\xC3\xA0/comics_9.xml", kScript9);
  comicstest::RecordingComicsAssets assets;
  std::vector<ComicsScene> scenes;
  ComicsScriptReader reader(9, assets, scenes);
  EXPECT_TRUE(reader.ReadFile(L"d\u00e9j\u00e0/comics_9.xml"));
  EXPECT_EQ(scenes.size(), 2u);

  // Empties the problem list first, so the last check sees only what the missing script adds:
  // ReadFile returns false, yet no problem is recorded.
  TakeDataProblems();
  std::vector<ComicsScene> none;
  ComicsScriptReader missing(9, assets, none);
  EXPECT_FALSE(missing.ReadFile(ComicsScriptPath(9)));
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(TakeDataProblems().empty());
}

TEST_F(ComicsFilesOnDisk, TextAreaComesFromTheSettingsFileOrDefaults) {
  EXPECT_EQ(LoadComicsTextArea(kComicsSettingsPath), kDefaultTextAreaSize);
  write("data/properties/comics/comics_settings.xml",
        "<Settings><Options><TextArea size=\"30\"/></Options></Settings>");
  EXPECT_EQ(LoadComicsTextArea(kComicsSettingsPath), 30);
}

TEST(ComicsSettings, TheLastTextAreaOfTheOptionsCountsClamped) {
  // Sizes are held to 0..100, so 500 gives 100 and -3 gives 0. Hexadecimal is read (0x20 is 32),
  // and a word counts as 0, not as the default 25. A TextArea outside Options is ignored, and a
  // file cut off in a later Options keeps the 40 already read.
  const struct {
    const char* text;
    std::int32_t size;
  } cases[] = {
      {"<Settings><Options/><Show><Comics_9/></Show></Settings>", 25},
      {"<Settings><Options><TextArea size=\"20\"/><TextArea size=\"40\"/></Options></Settings>",
       40},
      {"<Settings><Options><TextArea size=\"500\"/></Options></Settings>", 100},
      {"<Settings><Options><TextArea size=\"-3\"/></Options></Settings>", 0},
      {"<Settings><Options><TextArea size=\"0x20\"/></Options></Settings>", 32},
      {"<Settings><Options><TextArea size=\"big\"/></Options></Settings>", 0},
      {"<Settings><Show><TextArea size=\"40\"/></Show></Settings>", 25},
      {"<Settings><Options><TextArea size=\"40\"/></Options><Options><TextArea", 40},
      {"", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textAreaOf(c.text), c.size);
  }
}

}  // namespace
