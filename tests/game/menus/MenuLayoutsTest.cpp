// The main menu's layout reader and the message dialogs' layout reader over small files, the
// shipped mainmenu.xml and a folder with a non-ASCII name.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/menus/notices/DialogLayout.h"
#include "tests/support/TempDataHome.h"

namespace {

using GameScreens::DialogLayout;
using GameScreens::MainMenuLayout;
using GameScreens::MenuItemLayout;

// Puts the body where the readers look for it, as children of MainMenu inside Settings.
std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<Settings><MainMenu>" + body + "</MainMenu></Settings>\n";
}

// Parses from memory. If the parser refuses the text, the layout comes back as constructed, which
// the table below expects to be all zeros.
MainMenuLayout readMenu(const std::string& text) {
  Plumo::XMLParser reader;
  MainMenuLayout layout;
  if (reader.OpenData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                      L"mainmenu.xml"))
    GameScreens::ReadMainMenuLayout(reader, layout);
  return layout;
}

// With stop set, reading ends at the section's Cancel element; otherwise it goes on to the end of
// the section and later elements replace earlier ones.
DialogLayout readDialog(const std::string& text, const std::wstring& element, bool stop) {
  Plumo::XMLParser reader;
  DialogLayout layout;
  if (reader.OpenData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                      L"mainmenu.xml"))
    GameScreens::ReadDialogLayout(reader, element, stop, layout);
  return layout;
}

// A failure is reported at a line in this helper, not at the caller, which is why the table test
// adds the case name with SCOPED_TRACE.
void expectItem(const MenuItemLayout& item, std::int32_t x, std::int32_t y, std::int32_t picX,
                std::int32_t picY, std::int32_t w, std::int32_t h) {
  EXPECT_EQ(item.x, x);
  EXPECT_EQ(item.y, y);
  EXPECT_EQ(item.picX, picX);
  EXPECT_EQ(item.picY, picY);
  EXPECT_EQ(item.picWidth, w);
  EXPECT_EQ(item.picHeight, h);
}

// Numbers left off the end of a record are 0: {7, 8} expects x 7, y 8 and an empty picture
// rectangle.
struct MenuCase {
  const char* name;
  std::string text;
  MenuItemLayout start;
  MenuItemLayout accounts;
};

TEST(MainMenuLayoutTest, ReadsOnlyDirectChildrenAndTheLastOfEachName) {
  // Accounts takes its place from btn_x and btn_y, so a plain x of 5 is ignored while pic_x still
  // counts. A second Start replaces the whole record: the first one's pic_x of 3 is gone and reads
  // 0. Numbers may be hexadecimal (0x10 is 16), text and empty values read 0, and 99999999999 does
  // not fit an int32 and reads 0, while the largest one, 2147483647, is kept.
  const MenuCase cases[] = {
      {"accounts without btn_x", wrap("<Accounts x=\"5\" y=\"6\" pic_x=\"1\"/>"), {}, {0, 0, 1}},
      {"accounts with btn_x", wrap("<Accounts x=\"5\" btn_x=\"7\" btn_y=\"8\"/>"), {}, {7, 8}},
      {"second start wins",
       wrap("<Start x=\"1\" y=\"2\" pic_x=\"3\"/><Start x=\"10\" y=\"20\" pic_wid=\"4\"/>"),
       {10, 20, 0, 0, 4, 0},
       {}},
      {"start inside Info ignored", wrap("<Info x=\"1\"><Start x=\"9\" y=\"9\"/></Info>"), {}, {}},
      {"start outside MainMenu ignored",
       "<Settings><Start x=\"9\"/><MainMenu/></Settings><Start x=\"8\"/>",
       {},
       {}},
      {"text and hexadecimal",
       wrap("<Start x=\"abc\" y=\"0x10\" pic_x=\"-4\" pic_y=\"\"/>"),
       {0, 16, -4, 0, 0, 0},
       {}},
      {"overflow reads 0",
       wrap("<Start x=\"99999999999\" y=\"2147483647\"/>"),
       {0, 2147483647},
       {}},
      {"cut in the middle keeps what precedes",
       "<Settings><MainMenu><Start x=\"3\" y=\"4\"/><Accounts btn_x=\"5\" btn_y=\"6\"/><Exi",
       {3, 4},
       {5, 6}},
      {"not XML", "\x01\x02garbage", {}, {}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MainMenuLayout layout = readMenu(c.text);
    expectItem(layout.start, c.start.x, c.start.y, c.start.picX, c.start.picY, c.start.picWidth,
               c.start.picHeight);
    expectItem(layout.accounts, c.accounts.x, c.accounts.y, c.accounts.picX, c.accounts.picY,
               c.accounts.picWidth, c.accounts.picHeight);
  }
}

TEST(MainMenuLayoutTest, EachElementFillsItsOwnRecord) {
  // Each element carries a different number, so two records filled the wrong way round would show.
  // Welcome's x and y of 50 and 51 are there to be ignored: the name's centre comes from name_c_x
  // and name_c_y.
  const MainMenuLayout layout =
      readMenu(wrap("<Start x=\"1\"/><ChangeAcc x=\"2\"/><Options x=\"3\"/><Accounts btn_x=\"4\"/>"
                    "<Exit x=\"5\"/><Help x=\"6\"/><Survival x=\"7\"/><Relax x=\"8\"/>"
                    "<Welcome x=\"50\" y=\"51\" name_c_x=\"9\" name_c_y=\"10\"/>"));
  EXPECT_EQ(layout.start.x, 1);
  EXPECT_EQ(layout.changeAcc.x, 2);
  EXPECT_EQ(layout.options.x, 3);
  EXPECT_EQ(layout.accounts.x, 4);
  EXPECT_EQ(layout.exit.x, 5);
  EXPECT_EQ(layout.help.x, 6);
  EXPECT_EQ(layout.survival.x, 7);
  EXPECT_EQ(layout.relax.x, 8);
  EXPECT_EQ(layout.nameCenterX, 9);
  EXPECT_EQ(layout.nameCenterY, 10);
}

TEST(MainMenuLayoutTest, ShippedFileMatchesTheSlideEndPoints) {
  const std::wstring path = Plumo::Utf8ToWString(
      (std::filesystem::path(VANTOREL_SOURCE_DIR) / "data" / "properties" / "mainmenu.xml")
          .string());
  MainMenuLayout layout;
  GameScreens::LoadMainMenuLayout(path, layout);
  // These numbers repeat the shipped mainmenu.xml, so moving an item there means changing it here
  // as well.
  expectItem(layout.start, 382, 578, 20, 12, 265, 64);
  expectItem(layout.options, 703, 594, 20, 12, 265, 64);
  expectItem(layout.exit, 670, 680, 20, 12, 265, 64);
  expectItem(layout.survival, 54, 672, 20, 12, 265, 64);
  expectItem(layout.relax, 22, 586, 20, 12, 265, 64);
  EXPECT_EQ(layout.accounts.x, 660);
  EXPECT_EQ(layout.accounts.y, 318);
  EXPECT_EQ(layout.nameCenterX, 791);
  EXPECT_EQ(layout.nameCenterY, 300);

  DialogLayout info;
  // Info is read to its end, while the corruptedProfile section further down stops after Cancel.
  GameScreens::LoadDialogLayout(path, L"Info", false, info);
  EXPECT_EQ(info.x, 305);
  EXPECT_EQ(info.y, 220);
  EXPECT_EQ(info.titleX, 207);
  EXPECT_EQ(info.titleY, 24);
  EXPECT_EQ(info.okX, 40);
  EXPECT_EQ(info.cancelX, 130);
  EXPECT_EQ(info.cancelY, 250);

  DialogLayout notice;
  GameScreens::LoadDialogLayout(path, L"corruptedProfile", true, notice);
  EXPECT_EQ(notice.x, 305);
  EXPECT_EQ(notice.okX, 130);
  EXPECT_EQ(notice.okY, 250);
  // An x below 340 keeps the hidden second button (165 wide), 500 to the left, off the screen.
  EXPECT_LT(notice.x - 500 + 165, 0);
}

TEST(MainMenuLayoutTest, MissingFileAndNonAsciiFolder) {
  // A file that cannot be opened is no error to the caller; the layout just stays at zeros.
  MainMenuLayout missing;
  GameScreens::LoadMainMenuLayout(L"/nonexistent/mainmenu.xml", missing);
  expectItem(missing.start, 0, 0, 0, 0, 0, 0);
  expectItem(missing.accounts, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(missing.nameCenterX, 0);

  // The program reads the file relative to its folder, wherever that lies.
  testsupport::TempFolder folder;
  // The accented and Chinese folder names go through the conversion between UTF-8 and wide
  // strings, which a plain ASCII path would not exercise.
  const std::string home = folder.path() + "/données/菜单";
  folder.write("données/菜单/data/properties/mainmenu.xml",
               wrap("<Start x=\"11\" y=\"12\"/><Info x=\"13\"/>"));
  // The working directory belongs to the whole process. It is noted here and put back straight
  // after the two loads, or later tests would run from inside this temporary folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(home);
  MainMenuLayout layout;
  // kMainMenuLayoutPath is relative, so this finds the file only while the working directory is
  // the folder made above.
  GameScreens::LoadMainMenuLayout(GameScreens::kMainMenuLayoutPath, layout);
  DialogLayout info;
  GameScreens::LoadDialogLayout(GameScreens::kMainMenuLayoutPath, L"Info", false, info);
  std::filesystem::current_path(before);
  EXPECT_EQ(layout.start.x, 11);
  EXPECT_EQ(layout.start.y, 12);
  EXPECT_EQ(info.x, 13);
  // The same by its full name.
  MainMenuLayout full;
  // By now the old working directory is back, so only the full path can lead to the file.
  GameScreens::LoadMainMenuLayout(Plumo::Utf8ToWString(home + "/data/properties/mainmenu.xml"),
                                  full);
  EXPECT_EQ(full.start.x, 11);
}

TEST(DialogLayoutTest, ReadsTheNamedSectionOnly) {
  // The corruptedProfile section has a second Ok and a Texts after its Cancel, which tell a
  // stopped read from a full one. The last Texts, with title_x 50, lies outside both sections and
  // must not show up in either result.
  const std::string text = wrap(
      "<Info x=\"1\" y=\"2\"><Texts title_x=\"3\" title_y=\"4\" text_x=\"5\" text_y=\"6\"/>"
      "<Ok but_x=\"7\" but_y=\"8\"/><Cancel but_x=\"9\" but_y=\"10\"/></Info>"
      "<corruptedProfile x=\"21\" y=\"22\"><Ok but_x=\"27\"/><Cancel but_x=\"29\"/>"
      "<Ok but_x=\"99\" but_y=\"98\"/><Texts title_x=\"97\"/></corruptedProfile>"
      "<Texts title_x=\"50\"/>");
  const DialogLayout info = readDialog(text, L"Info", false);
  const std::int32_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Listed in the same order as the expected numbers 1 to 10, so the index in a failure message
  // names the field.
  const std::int32_t got[] = {info.x,     info.y,   info.titleX, info.titleY,  info.textX,
                              info.textY, info.okX, info.okY,    info.cancelX, info.cancelY};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], expected[i]) << "field " << i;

  // Stopping after Cancel: the later Ok and Texts are never read.
  const DialogLayout notice = readDialog(text, L"corruptedProfile", true);
  EXPECT_EQ(notice.x, 21);
  EXPECT_EQ(notice.okX, 27);
  // The first Ok has no but_y. A 98 here would mean that the second Ok had been read after all.
  EXPECT_EQ(notice.okY, 0);
  EXPECT_EQ(notice.cancelX, 29);
  EXPECT_EQ(notice.titleX, 0);

  // Without the stop, the later elements win.
  const DialogLayout all = readDialog(text, L"corruptedProfile", false);
  EXPECT_EQ(all.okX, 99);
  EXPECT_EQ(all.okY, 98);
  EXPECT_EQ(all.titleX, 97);

  // A cut file keeps what came before the cut.
  const DialogLayout cut =
      readDialog("<Settings><MainMenu><Info x=\"4\"><Ok but_x=\"0x20\"/><Can", L"Info", false);
  // The text breaks off inside the Cancel tag: x and the Ok before it are kept (0x20 is 32), and
  // cancelX stays 0.
  EXPECT_EQ(cut.x, 4);
  EXPECT_EQ(cut.okX, 32);
  EXPECT_EQ(cut.cancelX, 0);
}

}  // namespace
