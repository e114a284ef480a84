// The application's services: screenshots, counted mute, cursors, the clipboard, screen modes,
// link reports and the debug keys.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KWindow.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/MusicSoundBase.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

// Options for tests that call the application's services directly and need no running loop. Both
// Screenshots tests keep the loop instead, because they step it to get a frame drawn.
AppHarnessOptions Stopped() {
  AppHarnessOptions options;
  options.startLoop = false;
  return options;
}

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 04 00 gives 4 << 8 =
// 1024. The caller must make sure that at + 3 is inside the string.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Each byte goes through unsigned char, because a plain char of 0x80 or more may be negative and
  // would spoil the bits gathered so far.
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(Screenshots, NumberOnePastTheHighestFileAndAreRgbPicturesOfTheFrame) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.step(2);
  const fs::path folder = fs::path(h.userFolder()) / "_screenshots";
  // A folder with a fitting name must not count as a picture; if it did, the next number would be
  // 10. The call also makes the parent folder that the files below need.
  fs::create_directories(folder / "image9.png");
  // Of these only image0 and image7 count, so the next is image8. The others have no number, one
  // too big for an int, the largest int, which has no successor, or a negative one.
  for (const char* name : {"image0.png", "image7.png", "notes.txt", "image99999999999.png",
                           "image2147483647.png", "image-4.png"}) {
    std::ofstream(folder / name) << "x";
  }
  h->TakeScreenshot();
  const fs::path shot = folder / "image8.png";
  ASSERT_TRUE(fs::exists(shot));
  std::ifstream in(shot, std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the reads below, the last of which is at offset 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The header chunk's data starts at offset 16, after 8 signature bytes, 4 length bytes and 4
  // type bytes. Width comes first, then height at 20.
  EXPECT_EQ(BigEndian(png, 16), 1024u);
  EXPECT_EQ(BigEndian(png, 20), 768u);
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 2);  // RGB

  // An empty or missing folder starts at 0 and is made.
  fs::remove_all(folder);
  h->TakeScreenshot();
  EXPECT_TRUE(fs::is_regular_file(folder / "image0.png"));
}

// A red corner at the top left of an otherwise black frame, shot between frames as a player's
// key press would, windowed and in full screen on desktops of other shapes: the picture is the
// frame upright at the game's size. Each shot is left for review.
TEST(Screenshots, ShowTheFrameUprightAtTheGameSizeWindowedAndInFullScreen) {
  struct Case {
    bool windowed;
    int desktopWidth, desktopHeight;
    const char* name;
  } cases[] = {{true, 1920, 1080, "windowed"},
               {false, 1920, 1080, "full_screen_16x9"},
               {false, 1280, 1024, "full_screen_5x4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppHarnessOptions options;
    options.desktopWidth = c.desktopWidth;
    options.desktopHeight = c.desktopHeight;
    options.settingsXml =
        std::string("<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">") +
        (c.windowed ? "true" : "false") +
        "</Boolean><Boolean id=\"WaitForVSync\">false</Boolean></Properties>";
    AppHarness<RecordingApp> h(options);
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    // If full screen had not been reached, the case would only repeat the windowed one, so this is
    // fatal.
    ASSERT_EQ(h->IsWindowed(), c.windowed);
    apptest::Swatch corner;
    // The size is chosen for the probes below: (35, 25) is just inside 40x30 and (45, 35) just
    // outside. A frame scaled by 1080/768 would stretch the corner to about 56x42 and turn (45,
    // 35) red.
    corner.Resize(0, 0, 40, 30);
    h->GetWidgetManager()->AddWidget(&corner);
    h.step(2);
    h->TakeScreenshot();
    // Removed straight after the shot, because the fatal checks below can leave the test while the
    // corner is still a local object known to the manager.
    h->GetWidgetManager()->RemoveWidget(&corner);
    const fs::path shot = fs::path(h.userFolder()) / "_screenshots" / "image0.png";
    std::ifstream in(shot, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KImage image;
    ASSERT_TRUE(image.decode(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(png.data()),
                             static_cast<std::uint32_t>(png.size())));
    ASSERT_EQ(image.getWidth(), 1024);
    ASSERT_EQ(image.getHeight(), 768);
    // Pixels are stored row by row, 1024 to a row, which the size checks above have confirmed. Red
    // sits in the lowest byte.
    const auto rgb = [&](int x, int y) { return image.getPixels()[y * 1024 + x] & 0xFFFFFFu; };
    EXPECT_EQ(rgb(5, 5), 0x0000FFu);     // the corner, red
    EXPECT_EQ(rgb(35, 25), 0x0000FFu);   // its far edge
    // Row 762 is the mirror of row 5 in a frame 768 high (767 - 5), so a flipped picture would be
    // red here. Column 1018 does the same for left and right.
    EXPECT_NE(rgb(5, 762), 0x0000FFu);   // not turned upside down
    EXPECT_NE(rgb(1018, 5), 0x0000FFu);  // nor mirrored
    EXPECT_NE(rgb(45, 35), 0x0000FFu);   // nor magnified
    // Overwriting lets a repeated run replace the earlier picture. A failed EXPECT above does not
    // stop the copy, so a wrong picture can still be looked at.
    fs::copy_file(
        shot,
        fs::path(testsupport::reviewFolder(VANTOREL_REVIEW_DIR)) / (std::string(c.name) + ".png"),
        fs::copy_options::overwrite_existing);
  }
}

TEST(Mute, CountsStayWithinEachOtherAndOnlyAUserMuteIsWritten) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  // Writes the settings and reads the value back. The fallback is true, so a missing "Muted" entry
  // would fail the checks for false rather than slip through.
  auto writtenMuted = [&app] {
    app.WriteSettings();
    return app.GetSettingsProperties()->GetBoolean(L"Muted", true);
  };

  // Passing true marks a mute as automatic and raises both counts; passing false raises only the
  // total. The total and automatic counts go 1/1, 2/1, then 1/1 after the user's unmute. The
  // application is still muted, but only automatically, so false is written.
  app.Mute(true);
  app.Mute(false);
  app.Unmute(false);
  EXPECT_TRUE(app.IsMuted());
  EXPECT_EQ(app.mMuteCount, 1);
  EXPECT_EQ(app.mAutoMuteCount, 1);
  EXPECT_FALSE(writtenMuted());
  app.Unmute(true);

  // The total goes to 1 and back to 0. The automatic count was already 0 and must stay there
  // instead of dropping to -1.
  app.Mute(false);
  app.Unmute(true);  // no automatic mute is outstanding
  EXPECT_FALSE(app.IsMuted());
  EXPECT_EQ(app.mAutoMuteCount, 0);
  EXPECT_FALSE(writtenMuted());

  // An automatic mute lifted by a user's unmute takes the total from 1 to 0. The automatic count
  // has to follow, since it may not exceed the total.
  app.Mute(true);
  app.Unmute(false);
  EXPECT_EQ(app.mMuteCount, 0);
  EXPECT_EQ(app.mAutoMuteCount, 0);
  app.Unmute(false);  // unmatched: the counts stay at 0
  EXPECT_EQ(app.mMuteCount, 0);
  EXPECT_EQ(app.mAutoMuteCount, 0);
}

// A "Muted" setting of true acts as one outstanding mute at start-up, so a single user unmute is
// enough to clear it.
TEST(Mute, AMutedStartIsHeardAfterOneUnmute) {
  AppHarnessOptions options = Stopped();
  options.settingsXml =
      "<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">true</Boolean>"
      "<Boolean id=\"WaitForVSync\">false</Boolean><Boolean id=\"Muted\">true</Boolean>"
      "<Integer id=\"SfxVolume\">80</Integer></Properties>";
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  EXPECT_TRUE(h->IsMuted());
  // The muted start silences the global volume without losing the configured 80, which the unmute
  // below brings back.
  EXPECT_EQ(Plumo::MusicSoundBase::GetGlobalSoundVolume(), 0);
  h->Unmute(false);
  EXPECT_FALSE(h->IsMuted());
  EXPECT_EQ(Plumo::MusicSoundBase::GetGlobalSoundVolume(), 80);
  h->WriteSettings();
  EXPECT_FALSE(h->GetSettingsProperties()->GetBoolean(L"Muted", true));
}

TEST(Mute, MusicSetWhileMutedStaysSilentWithAMusicManager) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  app.Mute(false);
  // With a music manager present, a volume set while muted is dropped, not kept for later: it
  // still reads 0 after the unmute, and 60 has to be set again to take effect.
  app.SetMusicVolume(60);
  EXPECT_EQ(Plumo::MusicSoundBase::GetGlobalMusicVolume(), 0);
  EXPECT_EQ(app.GetMusicVolume(), 0);
  app.Unmute(false);
  EXPECT_EQ(app.GetMusicVolume(), 0);
  app.SetMusicVolume(60);
  EXPECT_EQ(Plumo::MusicSoundBase::GetGlobalMusicVolume(), 60);

  // Without a music manager the same call while muted does keep its value, so 70 is read back at
  // once.
  app.mMusicManager.reset();
  app.Mute(false);
  app.SetMusicVolume(70);
  EXPECT_EQ(app.GetMusicVolume(), 70);
}

TEST(Cursors, IndexesChooseSystemCursorsTheHandOrNone) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  // Pictures are switched off so that the indexes lead to system cursors: 0 is the arrow, 1 the
  // hand, 2 the application's own cursor and 11 none.
  app.EnableCustomCursors(false);
  app.SetCursor(2);
  EXPECT_EQ(app.GetCursor(), 2);
  // The unqualified GetCursor is the platform's and returns a handle, while app.GetCursor returns
  // the application's index.
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(app.mOwnCursor));
  EXPECT_TRUE(platform::pointerShown());
  app.SetCursor(1);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  // Two null handles would also compare equal, so the check above needs this one.
  EXPECT_NE(GetCursor(), nullptr);
  app.SetCursor(11);
  EXPECT_FALSE(platform::pointerShown());
  EXPECT_TRUE(platform::systemCursorShown());  // ShowCursor's counter is left alone
  // Indexes outside the range are ignored: the earlier choice of 11 stays and the pointer remains
  // hidden.
  for (int bad : {13, -1}) {
    app.SetCursor(bad);
    EXPECT_EQ(app.GetCursor(), 11);
    EXPECT_FALSE(platform::pointerShown());
  }
  app.SetCursor(0);
  EXPECT_TRUE(platform::pointerShown());
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST(Cursors, PicturesReplaceTheSystemCursorOnlyForValidIndexes) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  Plumo::PlumoImage picture;
  app.EnableCustomCursors(true);
  // Neither call may store anything. The loop looks through every valid slot to show that the
  // picture was not put in some other place either.
  app.SetCursorImage(13, &picture);
  app.SetCursorImage(-1, &picture);
  for (int index = 0; index < Plumo::PlumoAppBase::kCursorCount; ++index) {
    EXPECT_EQ(app.GetWindow()->getCursorPicture(index), nullptr);
  }
  app.SetCursorImage(1, &picture);
  // The cursor is chosen after its picture is set, so that the new picture is applied. The same
  // order is used below when the picture is taken away.
  app.SetCursor(1);
  EXPECT_EQ(app.GetWindow()->getCursorPicture(1), picture.GetGraphic());
  EXPECT_FALSE(platform::systemCursorShown());  // the window draws the picture
  // Null clears the slot, and index 1 goes back to the system hand. It also leaves the window
  // without a pointer to a picture that is destroyed before the harness.
  app.SetCursorImage(1, nullptr);
  app.SetCursor(1);
  EXPECT_EQ(app.GetWindow()->getCursorPicture(1), nullptr);
  EXPECT_TRUE(platform::pointerShown());
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST(Clipboard, LatinTextRoundTripsAndWiderTextEmptiesBothForms) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  // Reads the Unicode form straight from the clipboard, past the application. The text is copied
  // before the unlock, as the pointer holds only while the data is locked. With no such data the
  // result is empty. The clipboard must be closed again, or the application's next access would be
  // refused.
  auto unicodeForm = [] {
    std::wstring text;
    EXPECT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  };
  app.SetClipboard(L"caf\u00e9");
  EXPECT_EQ(app.GetClipboard(), L"caf\u00e9");
  EXPECT_EQ(unicodeForm(), L"caf\u00e9");

  // Held elsewhere: nothing changes and nothing is read.
  ASSERT_TRUE(OpenClipboard(nullptr));
  app.SetClipboard(L"other");
  EXPECT_EQ(app.GetClipboard(), L"");
  CloseClipboard();
  // The refused write did not empty the clipboard either: the earlier text is still there.
  EXPECT_EQ(app.GetClipboard(), L"caf\u00e9");

  // The euro sign, U+20AC, lies beyond the single-byte Latin range that holds U+00E9. Such text is
  // not stored in part: both forms end up empty, and the earlier text is gone too.
  app.SetClipboard(L"5 \u20ac");
  EXPECT_EQ(app.GetClipboard(), L"");
  EXPECT_EQ(unicodeForm(), L"");
}

TEST(ScreenModes, WindowedCannotBeHadOnADesktopTheWindowDoesNotFit) {
  AppHarnessOptions options = Stopped();
  // The 1024x768 game area would just fit this desktop, but a window's title bar and borders need
  // more than 768 in height.
  options.desktopWidth = 1366;
  options.desktopHeight = 768;
  options.settingsXml =
      "<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">false</Boolean>"
      "<Boolean id=\"WaitForVSync\">false</Boolean></Properties>";
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  EXPECT_FALSE(h->IsWindowed());
  // The refused request must leave both the stored flag and the reported mode at full screen. The
  // call to SwitchScreenMode below is held to the same rule.
  h->SetWindowed(true);
  EXPECT_FALSE(h->mWindowed);
  EXPECT_FALSE(h->IsWindowed());
  h->SwitchScreenMode(true, 800, 600);
  EXPECT_FALSE(h->mWindowed);
}

TEST(LinkErrors, EveryKnownCodeReportsItsTextAndOthersNothing) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // Capturing starts after Init, so lines logged during start-up are not mixed in.
  testsupport::LogCapture log;
  // The codes from 0 to 32 are failure values of the Windows shell's ShellExecute. 999 lies
  // outside that range and has its own text.
  const std::pair<int, const char*> known[] = {
      {0, "Survey Link: The operating system is out of memory or resources."},
      {2, "Survey Link: The specified file was not found."},
      {3, "Survey Link: The specified path was not found."},
      {5, "Survey Link: The operating system denied access to the specified file."},
      {8, "Survey Link: There was not enough memory to complete the operation."},
      {11, "Survey Link: The .exe file is invalid (non-Win32 .exe or error in .exe image)."},
      {26, "Survey Link: A sharing violation occurred."},
      {27, "Survey Link: The file name association is incomplete or invalid."},
      {28,
       "Survey Link: The DDE transaction could not be completed because the request timed "
       "out."},
      {29, "Survey Link: The DDE transaction failed."},
      {30,
       "Survey Link: The DDE transaction could not be completed because other DDE "
       "transactions were being processed."},
      {31,
       "Survey Link: There is no application associated with the given file name extension. "
       "This error will also be returned if you attempt to print a file that is not "
       "printable."},
      {32, "Survey Link: The specified DLL was not found."},
      {999, "Survey Link: shell32.dll load failed. Windows Vista bug"},
  };
  for (const auto& [code, text] : known) {
    log.clear();
    h->ReportLinkError(code);
    // The whole list is compared, so each code must log exactly one line. The clear before the
    // call keeps the previous code's line out.
    EXPECT_EQ(log.lines(), std::vector<std::string>{text}) << code;
  }
  log.clear();
  // 1 and 4 fall in gaps between known codes, 33 is just past the shell's failure values and -1 is
  // below them.
  for (int code : {1, 4, 33, -1}) h->ReportLinkError(code);
  EXPECT_TRUE(log.lines().empty());
}

TEST(DebugKeys, OffByDefaultAndWhenOnF3IsSwallowedAndF11TakesAScreenshot) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  const fs::path shot = fs::path(h.userFolder()) / "_screenshots" / "image0.png";
  // Codes 12 and 20 stand for F3 and F11. While the debug keys are off both are passed on, with no
  // screenshot taken and no debug font made.
  EXPECT_FALSE(h->DebugKeyDown(12));
  EXPECT_FALSE(h->DebugKeyDown(20));
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_EQ(h->GetDebugFont(), nullptr);
  h->SetDebugKeysEnabled(true);
  EXPECT_TRUE(h->DebugKeyDown(12));
  // The first debug key makes the debug font, at size 8, and a screen context using it.
  ASSERT_NE(h->GetDebugFont(), nullptr);
  EXPECT_EQ(h->GetDebugFont()->GetPointSize(), 8);
  ASSERT_NE(h->GetDebugGraphics(), nullptr);
  EXPECT_EQ(h->GetDebugGraphics()->GetFont(), h->GetDebugFont());
  // The pointer is kept to show that a further debug key reuses the font instead of making a new
  // one.
  Plumo::PlumoFont* const font = h->GetDebugFont();
  h->DebugKeyDown(13);
  EXPECT_EQ(h->GetDebugFont(), font);
  // F11 takes its screenshot yet still returns false, so the key is not swallowed and only the
  // file shows that it worked.
  EXPECT_FALSE(h->DebugKeyDown(20));
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(h->DebugKeyDown(13));
}

// Nothing stops the music before the test ends, so the harness is torn down with a stream still
// loaded. Beyond the checks here, the test passes if that teardown finishes without a crash.
TEST(Shutdown, StreamsStillLoadedAtDestructionEndCleanly) {
  AppHarness<RecordingApp> h(Stopped());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  const std::string tone = std::string(VANTOREL_FIXTURES_DIR) + "/sound/tone440.mp3";
  h->GetMusicManager()->PlayMusicFile(std::wstring(tone.begin(), tone.end()), 1.0f);
  EXPECT_TRUE(h->GetMusicManager()->IsFileMusicOn());
  // With 255 reserved, the free id offered must be the next one below it, 254.
  h->GetMusicManager()->ReserveStreamId(255);
  EXPECT_EQ(h->GetMusicManager()->GetFreeStreamId(), 254);
}

}  // namespace
