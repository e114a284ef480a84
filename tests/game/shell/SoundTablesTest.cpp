// The sound table reader, the music list and the client voice scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/util/StringUtils.h"
#include "game/shell/SoundIds.h"
#include "game/shell/SoundTables.h"
#include "tests/support/TempDataHome.h"

namespace {

using Plumo::SoundTables;

// Feeds the text to the reader from memory. The overload without arguments, used further down,
// reads the file on disk instead.
void Read(SoundTables& tables, const std::string& xml) {
  tables.ReadSoundTable(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
}

// Wraps elements at the one depth where sound keys are accepted: directly inside Volumes, Sounds,
// Sfx.
std::string Sfx(const std::string& body) {
  return "<Volumes><Sounds><Sfx>" + body + "</Sfx></Sounds></Volumes>";
}

// The ids in the order the elements were listed, which need not be the key order.
std::vector<std::int32_t> ListedIds(const SoundTables& tables) {
  std::vector<std::int32_t> ids;
  for (const SoundEntry& entry : tables.mSoundList) ids.push_back(entry.mSoundId);
  return ids;
}

// The id variables are global, so they are reset on both sides of each test to keep one test's ids
// from reaching the next.
class SoundTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundIds::ResetAll(); }
  void TearDown() override { SoundIds::ResetAll(); }
};

TEST_F(SoundTablesTest, EntriesAreNumberedInKeyOrderAndStartEmpty) {
  // A counter left high by earlier entries must not matter: building the tables still numbers the
  // 58 keys from 0 to 57 and leaves the counter at 58.
  SoundEntry::SetCounter(500);
  SoundTables tables;
  for (std::size_t i = 0; i < SoundIds::kKeyCount; ++i) {
    EXPECT_EQ(tables.Entry(i).mSoundId, static_cast<std::int32_t>(i));
    EXPECT_EQ(tables.Entry(i).mSampleId, -1);
    EXPECT_TRUE(tables.Entry(i).mFile.empty());
    EXPECT_EQ(*SoundIds::Variable(i), static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(SoundEntry::Counter(), 58);
  EXPECT_STREQ(SoundIds::KeyName(4), "Button_Click");
  EXPECT_EQ(SoundIds::Button_Click, 4);
  EXPECT_EQ(SoundIds::Stat_Score, 57);
  EXPECT_EQ(SoundIds::KeyName(58), nullptr);
}

// One element fills two places, the fixed entry for its key and a new item at the end of the list,
// both with the key's own id.
TEST_F(SoundTablesTest, ReadsAKeysAttributesIntoItsEntryAndTheList) {
  SoundTables tables;
  Read(tables, Sfx("<Smile file=\"data/sounds/sfx/smile\" vol=\"80.5\" m=\"1\" t=\"-3\"/>"
                   "<Button_Click file=\"x\" vol=\"\" m=\"abc\"/>"));
  ASSERT_EQ(tables.mSoundList.size(), 2u);
  const SoundEntry& smile = tables.mSoundList[0];
  EXPECT_EQ(smile.mFile, L"data/sounds/sfx/smile");
  EXPECT_DOUBLE_EQ(smile.mVol, 80.5);
  EXPECT_DOUBLE_EQ(smile.mM, 1);
  EXPECT_EQ(smile.mT, -3);
  EXPECT_EQ(smile.mSoundId, 13);
  EXPECT_EQ(tables.Entry(13).mFile, L"data/sounds/sfx/smile");
  // Empty and unreadable numbers, and a missing attribute, read as 0.
  const SoundEntry& click = tables.mSoundList[1];
  EXPECT_EQ(click.mVol, 0);
  EXPECT_EQ(click.mM, 0);
  EXPECT_EQ(click.mT, 0);
  EXPECT_EQ(SoundIds::Smile, 13);
}

// Each case gives the ids expected in the list. An element counts only with the exact spelling of
// a key and directly inside Sfx. A repeated key is listed again, so "twice" gives 13, 1, 13, and a
// key without a file is listed too. After a parse error the elements already read stay, which
// leaves 13 and 1 in "error midway".
TEST_F(SoundTablesTest, OnlyExactKeysInTheSfxSectionAreListed) {
  struct Case {
    const char* name;
    std::string xml;
    std::vector<std::int32_t> listed;
  };
  const std::vector<Case> cases = {
      {"outside Sfx", "<Volumes><Sounds><Smile file=\"a\"/></Sounds></Volumes>", {}},
      {"no root", "<Sounds><Sfx><Smile file=\"a\"/></Sfx></Sounds>", {}},
      {"nested deeper", Sfx("<x><Smile file=\"a\"/></x>"), {}},
      {"other case", Sfx("<smile file=\"a\"/><BUTTON_CLICK file=\"b\"/>"), {}},
      {"unknown key", Sfx("<Laugh file=\"a\"/><Smile file=\"b\"/>"), {13}},
      {"twice", Sfx("<Smile file=\"a\"/><Task_compl/><Smile file=\"b\"/>"), {13, 1, 13}},
      {"end tags and text", Sfx("<Smile>text</Smile>"), {13}},
      {"error midway", Sfx("<Smile file=\"a\"/><Task_compl file=\"b\"/><Anti_smile <<"), {13, 1}},
      {"not XML", "garbage without tags", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh ids and new tables, so no case sees the list of the one before.
    SoundIds::ResetAll();
    SoundTables tables;
    Read(tables, c.xml);
    EXPECT_EQ(ListedIds(tables), c.listed);
  }
}

// Button_Click keeps id 4 although only id 0 is in the list, so looking for 4 there finds nothing.
TEST_F(SoundTablesTest, AKeyTheFileLacksKeepsItsOwnIdAndFindsNoEntry) {
  SoundTables tables;
  Read(tables, Sfx("<Attract_star_add file=\"star\"/>"));
  EXPECT_EQ(SoundIds::Button_Click, 4);
  EXPECT_EQ(ListedIds(tables), std::vector<std::int32_t>{0});
}

// Ids come from the key order and not from the file: reading the same three elements in two orders
// changes the order of the list but not the variables.
TEST_F(SoundTablesTest, ElementOrderChangesNoId) {
  SoundTables forward;
  Read(forward, Sfx("<Task_compl file=\"t\"/><Stat_Score file=\"s\"/><Smile file=\"m\"/>"));
  // Copied before ResetAll, because the second read works on the same global variables.
  const std::vector<std::int32_t> variables = {SoundIds::Task_compl, SoundIds::Stat_Score,
                                               SoundIds::Smile};
  SoundIds::ResetAll();
  SoundTables backward;
  Read(backward, Sfx("<Smile file=\"m\"/><Stat_Score file=\"s\"/><Task_compl file=\"t\"/>"));
  EXPECT_EQ(variables, (std::vector<std::int32_t>{SoundIds::Task_compl, SoundIds::Stat_Score,
                                                  SoundIds::Smile}));
  EXPECT_EQ(ListedIds(forward), (std::vector<std::int32_t>{1, 57, 13}));
  EXPECT_EQ(ListedIds(backward), (std::vector<std::int32_t>{13, 57, 1}));
}

// Type_n goes to index n - 1, and a missing one leaves an empty name in its place, so the index
// still matches the type. Type_15 is out of range and the element inside Sfx is at the wrong
// depth; neither adds a name.
TEST_F(SoundTablesTest, ClientTypesAlwaysAppendFourteenNames) {
  SoundTables tables;
  Read(tables,
       "<Volumes><Sounds><ClientTypes Type_1=\"c1\" Type_3=\"c3\" Type_14=\"c14\" "
       "Type_15=\"no\"/><Sfx><ClientTypes Type_1=\"ignored\"/></Sfx></Sounds></Volumes>");
  ASSERT_EQ(tables.mClientTypeFolders.size(), 14u);
  EXPECT_EQ(tables.mClientTypeFolders[0], "c1");
  EXPECT_EQ(tables.mClientTypeFolders[1], "");
  EXPECT_EQ(tables.mClientTypeFolders[2], "c3");
  EXPECT_EQ(tables.mClientTypeFolders[13], "c14");
}

// Each Clients element appends seven names in a fixed order, with empty ones for missing
// attributes, so two elements give 14. The volume is a single value that the later element
// overwrites: 80, then 35.5.
TEST_F(SoundTablesTest, TwoClientsElementsAppendFourteenPhraseNamesAndTheSecondVolumeWins) {
  SoundTables tables;
  Read(tables,
       "<Volumes><Sounds>"
       "<Clients greet_str=\"greet\" meh_str=\"meh\" decide_str=\"decide\" "
       "lose_patience_str=\"losepat\" happy_str=\"happy\" wait_str=\"wait\" "
       "thankful_str=\"thanks\" volume=\"80\"/>"
       "<Clients greet_str=\"g2\" volume=\"35.5\"/></Sounds></Volumes>");
  const std::vector<std::string> expected = {
      "greet", "meh", "decide", "losepat", "happy", "wait", "thanks", "g2", "", "", "", "", "", ""};
  EXPECT_EQ(tables.mPhraseNames, expected);
  EXPECT_DOUBLE_EQ(tables.mClientVoiceVolume, 35.5);
}

TEST_F(SoundTablesTest, TheShippedTableNamesEveryKeyAndTheClientVoices) {
  testsupport::TempFolder folder;
  const std::filesystem::path shipped =
      std::filesystem::path(VANTOREL_SOURCE_DIR) / "data" / "properties" / "sound.xml";
  const std::filesystem::path target =
      std::filesystem::path(folder.path()) / "data" / "properties" / "sound.xml";
  // The reader opens the table relative to the current folder, so the shipped file is copied to
  // the same relative place in a temporary one and the test moves there to read it.
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(shipped, target);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  SoundTables tables;
  tables.ReadSoundTable();
  // Restored before the first ASSERT, which returns on failure and would leave the later tests
  // running in the temporary folder.
  std::filesystem::current_path(previous);

  ASSERT_EQ(tables.mSoundList.size(), SoundIds::kKeyCount);
  for (std::size_t i = 0; i < SoundIds::kKeyCount; ++i) {
    // The shipped file lists the keys in key order as well, so here the list index and the id are
    // the same.
    EXPECT_EQ(tables.mSoundList[i].mSoundId, static_cast<std::int32_t>(i));
    EXPECT_FALSE(tables.mSoundList[i].mFile.empty()) << SoundIds::KeyName(i);
  }
  EXPECT_EQ(tables.mClientTypeFolders.size(), 14u);
  EXPECT_EQ(tables.mPhraseNames.size(), 7u);
  EXPECT_DOUBLE_EQ(tables.mClientVoiceVolume, 80);
}

// Without the file both lists stay empty, and the ids set when the tables were built remain.
TEST_F(SoundTablesTest, AMissingFileChangesNothing) {
  testsupport::TempFolder folder;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  SoundTables tables;
  tables.ReadSoundTable();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(tables.mSoundList.empty());
  EXPECT_TRUE(tables.mClientTypeFolders.empty());
  EXPECT_EQ(SoundIds::Smile, 13);
}

// Since id 8 is left out, index and id part ways from there: index 8 holds id 9 and index 10 holds
// id 11. An id must therefore not be used as an index into this list.
TEST_F(SoundTablesTest, TheMusicListHasNoEightAndEndsWithTheMenus) {
  SoundTables tables;
  tables.MusicInit();
  ASSERT_EQ(tables.mMusicList.size(), 11u);
  std::vector<std::int32_t> ids;
  for (const MusicEntry& entry : tables.mMusicList) ids.push_back(entry.mMusicId);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}));
  EXPECT_EQ(tables.mMusicList[0].mFile, L"data/music/track_1.mp3");
  EXPECT_EQ(tables.mMusicList[8].mFile, L"data/music/mainmenu.mp3");
  EXPECT_EQ(tables.mMusicList[10].mFile, L"data/music/comics.mp3");
}

class ClientVoicesTest : public SoundTablesTest {
 protected:
  void SetUp() override {
    SoundTablesTest::SetUp();
    // The position of a name is its kind, the index into mPhrases: greet is 0, happy 4, thanks 6.
    mTables.mPhraseNames = {"greet", "meh", "decide", "losepat", "happy", "wait", "thanks"};
    mTables.mClientVoiceVolume = 80;
  }
  std::string Folder(const std::string& name) { return mFolder.path() + "/" + name; }
  // Only the names and places of the files matter to the scan, so the content is a dummy.
  void File(const std::string& relative) { mFolder.write(relative, "x"); }

  testsupport::TempFolder mFolder;
  SoundTables mTables;
};

// A file is stored without its extension under the first kind whose name occurs anywhere in it, so
// xmehx goes to meh. An underscore straight after the name rules out happy_1, and hap.w and
// other.ogg contain no phrase name.
TEST_F(ClientVoicesTest, FilesAreSortedIntoTheFirstKindTheyName) {
  for (const char* name :
       {"happy1.wav", "happy_1.wav", "greet2.ogg", "xmehx.ogg", "wait_happy.ogg", "thanks.ogg",
        "other.ogg", "_x.ogg", ".x.ogg", "sub/greet9.ogg", "hap.w", "happyX", "meh"})
    File(std::string("c1/") + name);
  mTables.mClientTypeFolders = {Folder("c1")};
  // Starts at -1 to show that the call sets it. Of the 13 files written, _x.ogg, .x.ogg and the
  // one in the sub-folder are left out, which makes 10.
  std::int32_t count = -1;
  mTables.LoadClientVoices(&count);

  ASSERT_EQ(mTables.mClientVoiceTable.size(), 1u);
  const ClientVoiceEntry& voices = mTables.mClientVoiceTable[0];
  // The order in which a folder is walked is not fixed, so the lists are sorted before comparing.
  auto sorted = [&](std::size_t kind) {
    std::vector<std::string> list = voices.mPhrases[kind];
    std::sort(list.begin(), list.end());
    return list;
  };
  EXPECT_EQ(sorted(0), std::vector<std::string>{"greet2"});
  EXPECT_EQ(sorted(1), std::vector<std::string>{"xmehx"});
  // happy_1 has an underscore after the name; wait_happy is looked at for happy (kind 4) first.
  EXPECT_EQ(sorted(4), (std::vector<std::string>{"happy1", "wait_happy"}));
  EXPECT_TRUE(sorted(5).empty());
  EXPECT_EQ(sorted(6), std::vector<std::string>{"thanks"});
  // Every file but the hidden ones and the sub-folder counts, stored or not (happyX and meh
  // match without an extension to cut).
  EXPECT_EQ(count, 10);
  // The record keeps its folder with a slash at the end, ready for a file name to be added.
  EXPECT_EQ(voices.mEntry.mFile, Plumo::StringToWString(Folder("c1")) + L"/");
  EXPECT_DOUBLE_EQ(voices.mEntry.mVol, 80);
}

// A folder that cannot be walked still gets a record with empty lists, so the record index keeps
// matching the index in mClientTypeFolders.
TEST_F(ClientVoicesTest, EachFolderGetsARecordEvenWhenItCannotBeWalked) {
  File("c2/greet1.ogg");
  // The last name has 300 characters, longer than common file systems allow for one name, so
  // looking it up can fail with an error and not just as missing.
  mTables.mClientTypeFolders = {Folder("missing"), Folder("c2"), "", std::string(300, 'a')};
  std::int32_t count = -1;
  mTables.LoadClientVoices(&count);
  ASSERT_EQ(mTables.mClientVoiceTable.size(), 4u);
  for (std::size_t i : {0u, 2u, 3u}) {
    for (const auto& list : mTables.mClientVoiceTable[i].mPhrases) EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(mTables.mClientVoiceTable[1].mPhrases[0], std::vector<std::string>{"greet1"});
  EXPECT_EQ(count, 1);
}

// "extra" is the eighth name and past the seven kinds, and greet1 matches no name in this list, so
// both files stay unsorted. The null pointer shows that the count is optional.
TEST_F(ClientVoicesTest, OnlyTheFirstSevenNonEmptyPhraseNamesSortFiles) {
  File("c1/greet1.ogg");
  File("c1/extra1.ogg");
  mTables.mPhraseNames = {"", "meh", "decide", "losepat", "happy", "wait", "thanks", "extra"};
  mTables.mClientTypeFolders = {Folder("c1")};
  mTables.LoadClientVoices(nullptr);
  ASSERT_EQ(mTables.mClientVoiceTable.size(), 1u);
  for (const auto& list : mTables.mClientVoiceTable[0].mPhrases) EXPECT_TRUE(list.empty());
}

TEST_F(ClientVoicesTest, AtMostFourteenRecordsTakeTheIdsFromZero) {
  // Two folders more than the 14 records allowed. None of them exists, which does not keep a
  // record from being made.
  mTables.mClientTypeFolders.assign(16, Folder("none"));
  // Building mTables has moved the counter to 58, so it is put back to 0 for the records to be
  // numbered 0 to 13.
  SoundEntry::SetCounter(0);
  mTables.LoadClientVoices(nullptr);
  ASSERT_EQ(mTables.mClientVoiceTable.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i)
    EXPECT_EQ(mTables.mClientVoiceTable[i].mEntry.mSoundId, static_cast<std::int32_t>(i));
}

}  // namespace
