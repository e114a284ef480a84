// Fonts shared by the loading thread and the drawing thread: pages made on the drawing thread
// only, and the cache used by both while one of them draws and purges. Run under
// ThreadSanitizer for its real findings.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/text/KTextFace.h"
#include "engine/text/SharedTextBatch.h"
#include "framework/fonts/SharedFontCache.h"
#include "tests/framework/fonts/FontTestSupport.h"
#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"

namespace fonttest {
namespace {

using Plumo::PlumoFont;
using FontRef = Plumo::SharedItemRef<PlumoFont>;
using testsupport::RecordingBatch;
using testsupport::RecordingGraphic;

constexpr int kPasses = 20;

class FontThreadsTest : public FontTest {
 protected:
  FontThreadsTest() { KMiscTools::setDrawingThread(); }
  ~FontThreadsTest() override { KMiscTools::clearDrawingThread(); }

  std::wstring bitmapFont(const std::string& name) const {
    writePage(name + "_0.png");
    return writeFont(name + ".xml",
                     "<TeskuFont ascent=\"8\" height=\"12\"><ImagePlanes>"
                     "<Plane id=\"0\" path=\"" +
                         name +
                         "_0.png\"/></ImagePlanes><FontTable>"
                         "<Char code=\"A\" sx2=\"3\" sy2=\"3\" advance=\"4\"/>"
                         "<Char code=\"B\" sx1=\"4\" sx2=\"7\" sy2=\"3\" "
                         "advance=\"4\"/></FontTable></TeskuFont>");
  }

  // Draws through the font's face as the drawing context does: under the font's lock.
  static void draw(PlumoFont* font, const wchar_t* text) {
    PlumoFont::Guard hold(font);
    if (KTextFace* face = font->Prepare()) face->drawStringF(text, 0, 0, 0.0f, 1.0f, K_TEXT_UTF16);
  }

  static RecordingBatch* textBatch() { return dynamic_cast<RecordingBatch*>(getSharedTextBatch()); }
};

TEST_F(FontThreadsTest, ABitmapFontPreparedElsewhereGetsItsPagesOnTheDrawingThread) {
  const std::wstring file = bitmapFont("page");
  std::unique_ptr<PlumoFont> font;
  RecordingGraphic* picture = nullptr;
  int uploadsBefore = 0;
  std::thread loader([&] {
    font = std::make_unique<PlumoFont>(file);
    EXPECT_EQ(font->StringWidth(L"AB"), 8);
    // Off the drawing thread the picture is handed out without its texture.
    picture = dynamic_cast<RecordingGraphic*>(font->GetPage(0)->GetGraphic());
    ASSERT_NE(picture, nullptr);
    uploadsBefore = picture->calls.count("loadPictureFromMemory");
  });
  loader.join();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->calls.count("loadPictureFromMemory"), uploadsBefore);

  draw(font.get(), L"AB");
  EXPECT_GT(picture->calls.count("loadPictureFromMemory"), uploadsBefore);
  RecordingBatch* batch = textBatch();
  ASSERT_NE(batch, nullptr);
  const auto begun = batch->calls.named("beginBatch");
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun.back().pictures[0], picture);
}

// The loading thread asks for fonts, sizes them and measures them while the drawing thread asks
// for the same ones, draws them and purges after every pass.
TEST_F(FontThreadsTest, TwoThreadsShareTheCacheWhileOneDrawsAndPurges) {
  Plumo::SharedFontCache cache;
  const std::wstring bitmap = bitmapFont("shared");
  const std::vector<std::wstring> variants = {L"10", L"12", L"14"};
  const std::wstring colourName = L"!255128000_1_1_14";
  FontRef kept = cache.GetSharedFont(wide(kSans), L"kept", nullptr);
  kept.Get()->SetPointSize(12);

  std::atomic<bool> loading{true};
  std::atomic<int> measured{0};
  std::thread loader([&] {
    for (int pass = 0; pass < kPasses; ++pass) {
      std::vector<FontRef> held;
      for (const std::wstring& variant : variants) {
        held.push_back(cache.GetSharedFont(wide(kSans), variant, nullptr));
        held.back().Get()->SetPointSize(10 + pass % 7);
      }
      held.push_back(cache.GetSharedFont(bitmap, L"", nullptr));
      held.push_back(cache.GetSharedFont(colourName, L"", nullptr));
      kept.Get()->SetPointSize(12 + pass % 2);
      for (const FontRef& ref : held) measured += ref.Get()->StringWidth(L"AB Hello") > 0;
    }
    loading = false;
  });
  int drawn = 0;
  do {
    {
      std::vector<FontRef> held;
      for (const std::wstring& variant : variants)
        held.push_back(cache.GetSharedFont(wide(kSans), variant, nullptr));
      held.push_back(cache.GetSharedFont(bitmap, L"", nullptr));
      held.push_back(cache.GetSharedFont(colourName, L"", nullptr));
      held.push_back(kept);
      for (const FontRef& ref : held) {
        PlumoFont* font = ref.Get();
        ASSERT_NE(font, nullptr);
        draw(font, L"AB Hello");
        drawn += font->GetHeight() > 0 && font->GetPointSize() > 0;
      }
    }
    cache.PurgeSharedFonts(false);
  } while (loading);
  loader.join();
  EXPECT_EQ(measured.load(), kPasses * 5);
  EXPECT_GT(drawn, 0);
  cache.PurgeSharedFonts(false);
  EXPECT_EQ(cache.GetEntryCount(), 1u);
  EXPECT_NE(kept.Get(), nullptr);
}

}  // namespace
}  // namespace fonttest
