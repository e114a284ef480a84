// The shipped comics: every Show number has a script that reads without a skipped or refused
// element, names pictures, sounds and texts that exist, and keeps the writing rules the player
// relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "game/comics/Comics.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"
#include "tests/support/comics/RecordingComicsAssets.h"

namespace datatree {
namespace {

using namespace Plumo;

// The band between the two bars, in screen pixels. The bar picture is 180 high on a 768 high
// screen, so the scene is free from y = 180 down to 768 - 180 = 588. A bar of another height needs
// both values changed.
constexpr float kActionTop = 180.0f;
constexpr float kActionBottom = 588.0f;
// The width is compared with a sum of glyph advances from the font file, so it is in the font's
// own units.
constexpr int kCaptionWidth = 874;
constexpr int kCaptionLines = 3;
constexpr int kAvatars = 6;

// A dot counts as the start of an extension only when it comes after the last slash:
// "data/comics/a.png" gives "data/comics/a", while "data/v1.2/a" is returned whole because its dot
// belongs to a folder.
std::string withoutExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  return dot == std::string::npos || dot < path.find_last_of('/') ? path : path.substr(0, dot);
}

// Assets that load what the assembled tree holds under data/comics/ and data/sounds/comics/,
// and the default properties' texts.
struct TreeAssets : comicstest::RecordingComicsAssets {
  // Only what really decodes is registered, under its path without extension. A damaged file is
  // thus as unknown to the reader as an absent one, and the script naming it fails its test.
  TreeAssets() {
    for (const std::string& file : allFiles()) {
      if (file.rfind("data/comics/", 0) == 0) {
        const Picture p = decodePicture(file);
        if (p.ok) pictures[wide(withoutExtension(file))] = {p.width, p.height};
      } else if (file.rfind("data/sounds/comics/", 0) == 0 && decodeSound(file) > 0) {
        sounds.insert(wide(withoutExtension(file)));
      }
    }
    PlumoPropertiesParser parser(&properties);
    EXPECT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  }
  // A key without a text yields an empty string, which the caption test then reports.
  std::wstring GetText(const std::wstring& key) override {
    textRequests.push_back(key);
    return properties.GetString(key, L"");
  }
  PlumoProperties properties;
};

struct ShippedComic {
  std::int32_t number = 0;
  std::vector<ComicsScene> scenes;
  std::vector<std::string> problems;
};

// The comics are read once, on the first call, and kept for the whole run; later calls return that
// result whatever assets they pass.
const std::vector<ShippedComic>& shippedComics(TreeAssets& assets) {
  static const std::vector<ShippedComic> kComics = [&] {
    std::vector<ShippedComic> comics;
    // Empties the problem log first, so that entries left by earlier tests are not charged to the
    // first comic. Taking it again after each script gives every comic only its own problems.
    TakeDataProblems();
    for (const std::int32_t number : shippedTables().params->comics) {
      ShippedComic c;
      c.number = number;
      ComicsScriptReader reader(number, assets, c.scenes);
      EXPECT_TRUE(reader.ReadFile(wide(onDisk(narrow(ComicsScriptPath(number))))))
          << "no script for comic " << number;
      c.problems = TakeDataProblems();
      comics.push_back(std::move(c));
    }
    return comics;
  }();
  return kComics;
}

// Shares one set of assets among the tests, because building it decodes every comic picture and
// sound of the tree.
class ComicsContent : public ::testing::Test {
 protected:
  static TreeAssets& assets() {
    static TreeAssets kAssets;
    return kAssets;
  }
  const std::vector<ShippedComic>& comics() { return shippedComics(assets()); }
};

// The lines the caption box breaks a text into: after the last space, comma, full stop, '!' or
// '?' that fits, else before the character that overflows.
int captionLines(const std::wstring& text, const std::map<wchar_t, int>& advance) {
  // With every glyph 100 wide, eight fit into 874. In "abcd efghij" the ninth character, "h",
  // overflows; the last break is the space at index 4, so the next line starts at index 5 and the
  // count is two. An empty text has no lines.
  int lines = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++lines;
    int width = 0;
    std::size_t end = start, lastBreak = std::wstring::npos;
    while (end < text.size()) {
      const auto it = advance.find(text[end]);
      width += it == advance.end() ? 0 : it->second;
      // Tested before the break is noted, so a space or stop that itself overflows does not count
      // as a break that fits.
      if (width > kCaptionWidth) break;
      if (std::wstring(L" ,.!?").find(text[end]) != std::wstring::npos) lastBreak = end;
      ++end;
    }
    if (end < text.size() && lastBreak != std::wstring::npos) end = lastBreak + 1;
    // Moves on by at least one character; a single glyph wider than the box would otherwise leave
    // start in place and the loop would never end.
    start = std::max(end, start + 1);
  }
  return lines;
}

// Maps each character to its advance. Char elements that lack an attribute or whose code is not
// exactly one character are skipped, so such characters later count as having no glyph.
std::map<wchar_t, int> silverAdvances() {
  std::map<wchar_t, int> advance;
  const Xml x = readXml("data/fonts/silver.xml");
  for (const XMLElement& e : x.elements) {
    if (e.value != L"Char") continue;
    const auto code = e.attributes.find(L"code");
    const auto step = e.attributes.find(L"advance");
    if (code == e.attributes.end() || step == e.attributes.end() || code->second.size() != 1) {
      continue;
    }
    advance[code->second[0]] = std::stoi(narrow(step->second));
  }
  return advance;
}

TEST_F(ComicsContent, EveryShownComicReadsWithoutAProblem) {
  ASSERT_EQ(comics().size(), 8u);
  for (const ShippedComic& c : comics()) {
    SCOPED_TRACE(c.number);
    EXPECT_GE(c.scenes.size(), 2u);
    EXPECT_LE(c.scenes.size(), 3u);
    EXPECT_EQ(c.problems, std::vector<std::string>{});
    for (const ComicsScene& s : c.scenes) {
      ASSERT_NE(s.mBackground.Get(), nullptr);
      EXPECT_EQ(s.mBackground.Get()->GetWidth(), 1024);
      EXPECT_EQ(s.mBackground.Get()->GetHeight(), 768);
      for (const ComicsSound& sound : s.mSounds)
        EXPECT_NE(sound.mSampleId, -1) << narrow(sound.mPath);
    }
  }
  // The comic's own pictures.
  for (const wchar_t* file : Comics::kAvatarFiles) {
    const auto found = assets().pictures.find(file);
    ASSERT_NE(found, assets().pictures.end()) << narrow(file);
    EXPECT_LE(found->second.first, 92);
    EXPECT_LE(found->second.second, 150);
  }
  const auto paddle = assets().pictures.find(Comics::kPaddleFile);
  ASSERT_NE(paddle, assets().pictures.end());
  EXPECT_EQ(paddle->second, (std::pair<std::int32_t, std::int32_t>{1024, 180}));
}

// The captions stand on the lower bar: a bar that lets the scene through puts the scene's detail
// behind the words.
TEST(ComicsBars, HideTheSceneBehindThem) {
  const Picture bar = findPicture(narrow(Comics::kPaddleFile));
  ASSERT_TRUE(bar.ok);
  int seeThrough = 0;
  for (int y = 0; y < bar.height; ++y) {
    // Adds up the translucent pixels so that a faulty bar gives one failure with a count, not one
    // for each pixel.
    for (int x = 0; x < bar.width; ++x) seeThrough += bar.alphaAt(x, y) < 255;
  }
  EXPECT_EQ(seeThrough, 0) << "pixels of the bar let the scene through";
}

TEST_F(ComicsContent, CaptionsHaveTextsSpeakersAndFitTheBox) {
  const std::map<wchar_t, int> advance = silverAdvances();
  ASSERT_FALSE(advance.empty());
  for (const ShippedComic& c : comics()) {
    SCOPED_TRACE(c.number);
    std::size_t captions = 0;
    for (const ComicsScene& s : c.scenes) {
      float lastStart = 0.0f;
      for (const ComicsText& t : s.mTexts) {
        ++captions;
        const std::string text = narrow(t.mText);
        EXPECT_FALSE(t.mText.empty()) << "a caption without its text";
        EXPECT_TRUE(t.mAvatar >= 1 && t.mAvatar <= kAvatars) << text;
        EXPECT_GT(t.mSpeed, 0.0f) << text;
        for (wchar_t ch : t.mText) EXPECT_TRUE(advance.count(ch)) << "no glyph in " << text;
        EXPECT_LE(captionLines(t.mText, advance), kCaptionLines) << text;
        lastStart = std::max(lastStart, t.mStartTime);
      }
      // The comparison is strict: a caption starting at the very moment its scene ends would not
      // be shown. A scene without captions still needs an end time above zero.
      EXPECT_GT(s.mEndTime, lastStart) << "a scene ends before its last caption starts";
    }
    EXPECT_GE(captions, 4u);
    EXPECT_LE(captions, 6u);
  }
  EXPECT_EQ(assets().properties.GetString(L"IDS_COMICS_CLICK_TO_CONTINUE", L""),
            L"Click to continue");
}

TEST_F(ComicsContent, ActionsNameListsAndRecordsOfTheirScene) {
  for (const ShippedComic& c : comics()) {
    for (std::size_t i = 0; i < c.scenes.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.number) + " scene " + std::to_string(i + 1));
      const ComicsScene& s = c.scenes[i];
      const auto lists = static_cast<std::int32_t>(s.mActionLists.size());
      // List references count from 1 and 0 means no list, so with two lists 0, 1 and 2 are
      // accepted and 3 is not.
      const auto names = [&](std::int32_t k) { return k >= 0 && k <= lists; };
      for (const auto* owners : {&s.mObjects, &s.mLayers}) {
        for (const ComicsObject& o : *owners) EXPECT_TRUE(names(o.mOnStart) && names(o.mOnEnd));
      }
      for (const ComicsText& t : s.mTexts) EXPECT_TRUE(names(t.mOnStart) && names(t.mOnEnd));
      // An action's value is the id of a record in the same scene, not its position, so it has to
      // be searched for.
      const auto hasId = [](const auto& records, std::int32_t id) {
        return std::any_of(records.begin(), records.end(),
                           [&](const auto& r) { return r.mId == id; });
      };
      for (const ComicsActionList& list : s.mActionLists) {
        EXPECT_FALSE(list.mActions.empty());
        for (const ComicsAction& a : list.mActions) {
          switch (static_cast<ComicsActionType>(a.mType)) {
            case ComicsActionType::kPlaySound:
            case ComicsActionType::kStopSound:
              EXPECT_TRUE(hasId(s.mSounds, a.mValue)) << a.mValue;
              break;
            case ComicsActionType::kRemoveObject:
              EXPECT_TRUE(hasId(s.mObjects, a.mValue)) << a.mValue;
              break;
            case ComicsActionType::kRemoveLayer:
              EXPECT_TRUE(hasId(s.mLayers, a.mValue)) << a.mValue;
              break;
            default:
              ADD_FAILURE() << "action type " << a.mType;
          }
        }
      }
      // An object whose onEnd list plays a sound would play it on every frame.
      for (const ComicsObject& o : s.mObjects) EXPECT_EQ(o.mOnEnd, 0);
    }
  }
}

TEST_F(ComicsContent, TheActionStaysBetweenTheBarsAndMovesTheWayThePlayerCan) {
  for (const ShippedComic& c : comics()) {
    for (std::size_t i = 0; i < c.scenes.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.number) + " scene " + std::to_string(i + 1));
      const ComicsScene& s = c.scenes[i];
      for (const ComicsZoom& z : s.mZooms) {
        EXPECT_GT(z.mZoom, 1.0f);
        EXPECT_GT(z.mSpeed, 0.0f);
        EXPECT_GT(z.mZoomOutSpeed, 0.0f);
        EXPECT_GT(z.mEndTime, z.mStartTime);
      }
      for (const auto* owners : {&s.mObjects, &s.mLayers}) {
        for (const ComicsObject& o : *owners) {
          ASSERT_NE(o.mImage.Get(), nullptr);
          const float h = static_cast<float>(o.mImage.Get()->GetHeight());
          // The largest swing of the object's walks, by absolute value, is added below it. With
          // height 300 and amplitude 8, a top of 280 just passes, since 280 + 300 + 8 = 588.
          float bob = 0.0f;
          for (const ComicsWalk& w : o.mWalks) {
            EXPECT_GE(w.mSpeed, 1);
            EXPECT_GT(w.mWaveLength, 0.0f);
            bob = std::max(bob, std::fabs(w.mAmplitude));
          }
          // Collects every height the object is placed at: its start, its move targets, and the
          // image swaps that change its coordinates.
          std::vector<float> tops = {o.mY};
          for (const ComicsMove& m : o.mMoves) tops.push_back(static_cast<float>(m.mTargetY));
          for (const ComicsImageSwap& m : o.mImageSwaps) {
            ASSERT_NE(m.mImage.Get(), nullptr);
            if (!m.mDontChangeCoords) tops.push_back(static_cast<float>(m.mY));
          }
          for (float top : tops) {
            EXPECT_GE(top, kActionTop) << o.mId;
            EXPECT_LE(top + h + bob, kActionBottom) << o.mId;
          }
          // Alpha starts at 255 and a fade's step is proportional to it: fade out only, and
          // nothing after a fade to 0.
          bool gone = false;
          // Relies on the fades' stored order: targets 128 then 0 pass, while 0 then 128 fails at
          // the second.
          for (const ComicsFade& f : o.mFades) {
            EXPECT_FALSE(gone) << "a fade after a fade to 0 never moves";
            EXPECT_LT(f.mTargetAlpha, 255);
            EXPECT_GT(f.mSpeed, 0.0f);
            gone = gone || f.mTargetAlpha == 0;
          }
          for (const ComicsMove& m : o.mMoves) EXPECT_GT(m.mSpeed, 0.0f);
          for (const ComicsScale& m : o.mScales) EXPECT_GT(m.mSpeed, 0.0f);
        }
      }
    }
  }
}

}  // namespace
}  // namespace datatree
