/*
 * Checks how the global font and image pointers are filled from a resource manager, group by
 * group, and cleared again. Most of the tests use a fake manager that logs each id it is asked for
 * and can refuse one, and compare the globals with tables that pair an id with the address of its
 * global. The order of those tables is part of what is tested, since a bind that fails keeps what
 * it had set before the failing id. The last test repeats the cycle with the real manager and a
 * manifest on disk. The globals belong to the whole process, so the fixture clears them around
 * each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/resources/ResourceManager.h"
#include "game/shell/ResourceIds.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace {

using Plumo::PlumoFont;
using Plumo::PlumoImage;
using Plumo::SharedItemRef;

// Answers lookups from its own objects; a missing id throws like the real manager, and one id
// can be set to throw something else.
class FakeManager : public Plumo::ResourceManager {
 public:
  explicit FakeManager(const std::set<std::wstring>& missing) : mMissing(missing) {}

  // The request is logged first, and a refused id throws before an object is made for it. Later
  // requests for the same id give the same font. The fake owns it, so a bound global points into
  // the fake and must be cleared once the test body ends.
  SharedItemRef<PlumoFont> GetFontThrow(const std::wstring& id) override {
    Ask(id);
    auto& font = mFonts[id];
    if (!font) font = std::make_unique<PlumoFont>();
    return SharedItemRef<PlumoFont>(font.get(), false);
  }
  SharedItemRef<PlumoImage> GetImageThrow(const std::wstring& id) override {
    Ask(id);
    auto& image = mImages[id];
    if (!image) image = std::make_unique<PlumoImage>();
    return SharedItemRef<PlumoImage>(image.get(), false);
  }

  // Looks without creating: an id that was never granted gives nullptr, where a plain index would
  // add an empty entry.
  PlumoFont* Font(const std::wstring& id) { return mFonts.count(id) ? mFonts[id].get() : nullptr; }
  PlumoImage* Image(const std::wstring& id) {
    return mImages.count(id) ? mImages[id].get() : nullptr;
  }

  std::vector<std::wstring> mAsked;
  // The id that throws std::runtime_error, an exception binding is not meant to swallow.
  std::wstring mThrowOther;

 private:
  // The id goes into the log before either throw, so a failed request counts as asked.
  void Ask(const std::wstring& id) {
    mAsked.push_back(id);
    if (id == mThrowOther) throw std::runtime_error("other");
    if (mMissing.count(id)) throw Plumo::ResourceManagerException(L"missing " + id);
  }

  std::set<std::wstring> mMissing;
  std::map<std::wstring, std::unique_ptr<PlumoFont>> mFonts;
  std::map<std::wstring, std::unique_ptr<PlumoImage>> mImages;
};

// Holds the address of the global, not its value, so a check through the table sees what the
// global points to at that moment.
struct FontGlobal {
  const wchar_t* id;
  PlumoFont** global;
};
struct ImageGlobal {
  const wchar_t* id;
  PlumoImage** global;
};

// Binding must ask in this order. FONT_TITLE is at index 4, and the test that refuses it relies on
// exactly four fonts coming before it.
const std::vector<FontGlobal> kInitFonts = {
    {L"FONT_ARIAL_11", &FONT_ARIAL_11},
    {L"FONT_ARIAL_12", &FONT_ARIAL_12},
    {L"FONT_ARIAL_18", &FONT_ARIAL_18},
    {L"FONT_ARIAL_20", &FONT_ARIAL_20},
    {L"FONT_TITLE", &FONT_TITLE},
    {L"FONT_MAIN", &FONT_MAIN},
    {L"FONT_TUTORIAL", &FONT_TUTORIAL},
    {L"FONT_BIG_GOLD", &FONT_BIG_GOLD},
    {L"FONT_SILVER", &FONT_SILVER},
    {L"FONT_ARIAL_GOLD_NUMS_SMALL", &FONT_ARIAL_GOLD_NUMS_SMALL},
    {L"FONT_ARIAL_NUMS", &FONT_ARIAL_NUMS},
    {L"FONT_ARIAL_SILVER_NUMS_SMALL", &FONT_ARIAL_SILVER_NUMS_SMALL},
    {L"FONT_CREDITS_BLACK", &FONT_CREDITS_BLACK},
    {L"FONT_CREDITS_WHITE", &FONT_CREDITS_WHITE},
    {L"FONT_GOLD_NUM", &FONT_GOLD_NUM},
};
const std::vector<ImageGlobal> kInitImages = {
    {L"IMAGE_GFX_CUSTOM_DRAGGING", &IMAGE_GFX_CUSTOM_DRAGGING},
    {L"IMAGE_GFX_CUSTOM_POINTER", &IMAGE_GFX_CUSTOM_POINTER},
    {L"IMAGE_GFX_CUSTOM_POINTER_DOWN", &IMAGE_GFX_CUSTOM_POINTER_DOWN},
    {L"IMAGE_GFX_CUSTOM_TEXT", &IMAGE_GFX_CUSTOM_TEXT},
};
// IMAGE_BUTTON_SMALL_1 must stay last: its test expects the six rows before it to be bound.
const std::vector<ImageGlobal> kGuiImages = {
    {L"IMAGE_BUTTON_BIG_0", &IMAGE_BUTTON_BIG_0},
    {L"IMAGE_BUTTON_BIG_1", &IMAGE_BUTTON_BIG_1},
    {L"IMAGE_BUTTON_BIG_2", &IMAGE_BUTTON_BIG_2},
    {L"IMAGE_BUTTON_MEDIUM_0", &IMAGE_BUTTON_MEDIUM_0},
    {L"IMAGE_BUTTON_MEDIUM_1", &IMAGE_BUTTON_MEDIUM_1},
    {L"IMAGE_BUTTON_SMALL_0", &IMAGE_BUTTON_SMALL_0},
    {L"IMAGE_BUTTON_SMALL_1", &IMAGE_BUTTON_SMALL_1},
};

class ResourceIdsTest : public testing::Test {
 protected:
  void SetUp() override { ResourceIds::UnbindGroup(L""); }
  void TearDown() override { ResourceIds::UnbindGroup(L""); }
};

// 15 fonts, then 4 images, make the 19 ids.
TEST_F(ResourceIdsTest, InitBindsItsNineteenIdsInTableOrder) {
  FakeManager manager({});
  ASSERT_TRUE(ResourceIds::BindInitResources(&manager));
  std::vector<std::wstring> expected;
  for (const FontGlobal& row : kInitFonts) {
    expected.push_back(row.id);
    EXPECT_EQ(*row.global, manager.Font(row.id));
    EXPECT_NE(*row.global, nullptr);
  }
  for (const ImageGlobal& row : kInitImages) {
    expected.push_back(row.id);
    EXPECT_EQ(*row.global, manager.Image(row.id));
    EXPECT_NE(*row.global, nullptr);
  }
  // Comparing the whole log also catches an id asked for twice or one outside the tables.
  EXPECT_EQ(manager.mAsked, expected);
  EXPECT_EQ(IMAGE_EDIT_BG, nullptr);
  EXPECT_EQ(IMAGE_BUTTON_BIG_0, nullptr);
}

// A missing id ends the bind with false, without undoing the fonts already set and without
// touching the failed global or those after it.
TEST_F(ResourceIdsTest, InitWithoutTitleFontStopsThere) {
  PlumoFont earlier;
  // Both globals get a value beforehand, so the test can tell "left alone" from "set to null":
  // FONT_TITLE is the one that fails and FONT_MAIN the next in line.
  FONT_TITLE = &earlier;
  FONT_MAIN = &earlier;
  FakeManager manager({L"FONT_TITLE"});
  EXPECT_FALSE(ResourceIds::BindInitResources(&manager));
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NE(*kInitFonts[k].global, nullptr);
    EXPECT_EQ(*kInitFonts[k].global, manager.Font(kInitFonts[k].id));
  }
  EXPECT_EQ(FONT_TITLE, &earlier);
  EXPECT_EQ(FONT_MAIN, &earlier);
  EXPECT_EQ(FONT_GOLD_NUM, nullptr);
  EXPECT_EQ(IMAGE_GFX_CUSTOM_POINTER, nullptr);
  // Four granted fonts plus the refused title.
  EXPECT_EQ(manager.mAsked.size(), 5u);
}

TEST_F(ResourceIdsTest, GuiWithoutSmallButtonBindsTheSixBeforeIt) {
  FakeManager manager({L"IMAGE_BUTTON_SMALL_1"});
  EXPECT_FALSE(ResourceIds::BindGuiResources(&manager));
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NE(*kGuiImages[k].global, nullptr);
    EXPECT_EQ(*kGuiImages[k].global, manager.Image(kGuiImages[k].id));
  }
  EXPECT_EQ(IMAGE_BUTTON_SMALL_1, nullptr);
  EXPECT_EQ(FONT_MAIN, nullptr);
}

// Only the manager's own exception is turned into false. Another type leaves the bind midway, with
// the buttons before it still bound; a null manager simply gives false.
TEST_F(ResourceIdsTest, OtherExceptionsPassThroughAndNoManagerBindsNothing) {
  FakeManager manager({});
  manager.mThrowOther = L"IMAGE_BUTTON_BIG_2";
  EXPECT_THROW(ResourceIds::BindGuiResources(&manager), std::runtime_error);
  EXPECT_NE(IMAGE_BUTTON_BIG_1, nullptr);
  EXPECT_EQ(IMAGE_BUTTON_BIG_2, nullptr);

  EXPECT_FALSE(ResourceIds::BindEditResources(nullptr));
  EXPECT_EQ(IMAGE_EDIT_BG, nullptr);
}

// The three groups are bound together and then cleared one at a time. After each step the globals
// of the groups not yet named must still be set, and a name that matches no group changes nothing.
TEST_F(ResourceIdsTest, UnbindClearsOnlyTheNamedGroup) {
  FakeManager manager({});
  ASSERT_TRUE(ResourceIds::BindInitResources(&manager));
  ASSERT_TRUE(ResourceIds::BindEditResources(&manager));
  ASSERT_TRUE(ResourceIds::BindGuiResources(&manager));

  ResourceIds::UnbindGroup(L"Elsewhere");
  EXPECT_NE(IMAGE_EDIT_BG, nullptr);
  ResourceIds::UnbindGroup(L"GUI");
  for (const ImageGlobal& row : kGuiImages) EXPECT_EQ(*row.global, nullptr);
  EXPECT_NE(IMAGE_EDIT_BG, nullptr);
  EXPECT_NE(FONT_MAIN, nullptr);
  ResourceIds::UnbindGroup(L"MainMenu");
  EXPECT_EQ(IMAGE_EDIT_BG, nullptr);
  EXPECT_NE(FONT_MAIN, nullptr);
  ResourceIds::UnbindGroup(L"");
  for (const FontGlobal& row : kInitFonts) EXPECT_EQ(*row.global, nullptr);
  for (const ImageGlobal& row : kInitImages) EXPECT_EQ(*row.global, nullptr);
}

// The real manager: the edit-field background follows the group through a delete and a reload.
TEST_F(ResourceIdsTest, ReloadedMainMenuRebindsTheEditBackground) {
  testsupport::RecordingRendererScope renderer;
  testsupport::TempFolder folder;
  auto app = std::make_unique<Plumo::PlumoAppBase>();
  app->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
  {
    // The inner block destroys the manager before the application and its shared image cache are
    // taken down.
    Plumo::ResourceManager manager;
    // Not real picture data; under the recording renderer the load must succeed all the same.
    folder.write("edit.png", "picture");
    // The default path is the temporary folder, so the relative edit.png in the manifest resolves
    // to the file just written.
    const std::string manifest =
        folder.write("res.xml",
                     "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"MainMenu\">"
                     "<SetDefaults path=\"" +
                         folder.path() +
                         "/\"/><Image id=\"IMAGE_EDIT_BG\" path=\"edit.png\"/></Resources>"
                         "</ResourceManifest>\n");
    // The path is widened byte by byte, which is right only for ASCII paths.
    ASSERT_TRUE(manager.ParseResourcesFile(std::wstring(manifest.begin(), manifest.end())));

    // Parsing only makes the id known. Until the group is loaded, the bind fails and the global
    // stays null.
    EXPECT_FALSE(ResourceIds::BindEditResources(&manager));
    EXPECT_EQ(IMAGE_EDIT_BG, nullptr);

    // Loaded and bound, then freed and unbound, twice.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(manager.LoadResources(L"MainMenu"));
      ASSERT_TRUE(ResourceIds::BindEditResources(&manager));
      EXPECT_NE(IMAGE_EDIT_BG, nullptr);
      EXPECT_EQ(IMAGE_EDIT_BG, manager.GetImageThrow(L"IMAGE_EDIT_BG").Get());
      // Deleting frees the group in the manager, and unbinding is the separate step that clears
      // the global. The second round shows that the deleted group can be loaded and bound again.
      manager.DeleteResources(L"MainMenu");
      ResourceIds::UnbindGroup(L"MainMenu");
      EXPECT_EQ(IMAGE_EDIT_BG, nullptr);
    }
  }
  app.reset();
  KMiscTools::clearDrawingThread();
}

}  // namespace
