/*
 * Checks that the assembled data tree holds what the game's code expects of it. The expectations
 * come from lists of names the code uses, from the resource manifest and from size rules written
 * here; each test resolves such names with the loaders' fallback extensions where they apply,
 * decodes the files and compares the result. The tests share no state and can run in any order.
 * Decoders report failure by value, so a missing file and a damaged one usually fail the same
 * expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/images/KImage.h"
#include "framework/xml/XMLParser.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "platform/particles/PyroEffectReader.h"
#include "tests/game/datatree/CodeNamedFiles.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/Manifest.h"

namespace datatree {
namespace {

// Page ids run from 0 to 7; the font test uses this as an exclusive bound.
constexpr int kMaxFontPages = 8;
constexpr int kMaxPageSide = 512;
constexpr double kMinMusicSeconds = 30;
constexpr double kMaxMusicSeconds = 60;
// What the loading thread may decode below the start-up folders, in bytes of 32-bit pixels; the
// map's town and trophy hall take about 9 MiB, the hall's trophies in their five looks about 7.
constexpr double kStartupPictureBudget = 64.0 * 1024 * 1024;

// Reads raw bytes for header checks and for comparing contents; an unreadable file gives an empty
// string.
std::string fileBytes(const std::string& codePath) {
  std::ifstream in(onDisk(codePath), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string attr(const Plumo::XMLElement& e, const char* name) {
  const auto it = e.attributes.find(wide(name));
  // A missing attribute reads as empty, which std::atoi then turns into 0. Checks on numbers
  // therefore see a zero rather than an exception.
  return it == e.attributes.end() ? std::string() : narrow(it->second);
}

// The characters every font must hold: the default texts' IDS_STR_LIST.
std::wstring characterList() {
  const std::string bytes = fileBytes("data/properties/default.xml");
  const std::string open = "id=\"IDS_STR_LIST\">";
  const std::size_t at = bytes.find(open);
  const std::size_t end = bytes.find("</String>", at);
  // Either marker missing gives an empty list, which the font test catches by requiring more than
  // 150 characters. A failed first search also makes the second one fail, since it starts at npos.
  if (at == std::string::npos || end == std::string::npos) return {};
  // The text is cut from the raw file, so entities are still encoded and must be decoded for
  // "&amp;" to count as one character. The opening marker is 18 characters long: found at 100 with
  // the end tag at 300, the text is the 182 bytes from 118 on.
  return Plumo::XMLParser::DecodeEntities(
      wide(bytes.substr(at + open.size(), end - at - open.size())));
}

// A picture the code names: the first existing of the path and its fallback extensions.
Picture namedPicture(const std::string& path) {
  const std::string file = resolve(path, pictureExtensions());
  // No file found gives a picture whose ok is false, so one check in the caller covers missing and
  // undecodable pictures.
  return file.empty() ? Picture{} : decodePicture(file);
}

// Each entry is checked by its kind, as deeply as that kind allows: media are decoded, documents
// parsed, an icon is judged by its header and a folder only by its presence.
TEST(DataTree, EveryFileTheCodeNamesIsThereAndReadable) {
  for (const NamedFile& f : codeNamedFiles()) {
    SCOPED_TRACE(f.path);
    switch (f.kind) {
      case Kind::Picture:
        EXPECT_TRUE(namedPicture(f.path).ok);
        break;
      case Kind::Music: {
        // An undecodable file yields -1, which fails the lower bound; no separate check is needed.
        const double seconds = decodeMp3(f.path);
        EXPECT_GE(seconds, kMinMusicSeconds);
        EXPECT_LE(seconds, kMaxMusicSeconds);
        break;
      }
      case Kind::Xml:
        EXPECT_TRUE(readXml(f.path).ok) << readXml(f.path).error;
        break;
      case Kind::Icon: {
        const std::string bytes = fileBytes(f.path);
        // An icon file with one image needs at least a 6-byte header and one 16-byte directory
        // entry, 22 bytes together.
        ASSERT_GE(bytes.size(), 22u);
        // The header is three little-endian 16-bit numbers: reserved 0, type 1 for an icon, and a
        // count of one image. The explicit length 6 keeps the string from ending at its first zero
        // byte.
        EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
        break;
      }
      case Kind::Folder:
        EXPECT_TRUE(isFolder(f.path));
        break;
      case Kind::Sound:
        // When nothing is found, resolve() gives an empty path; that has no known ending, so
        // decodeSound() returns -1 and the check fails.
        EXPECT_GT(decodeSound(resolve(f.path, soundExtensions())), 0);
        break;
      case Kind::Json: {
        const std::string bytes = fileBytes(f.path);
        Plumo::JsonDocument document(f.path);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(document.Parse(bytes.data(), bytes.size()));
        // Collected after the parse, so a document that parses but leaves problems recorded fails
        // as well.
        EXPECT_EQ(Plumo::TakeDataProblems(), std::vector<std::string>{});
        break;
      }
      case Kind::Particles: {
        const PyroParticles::PyroEffects effects =
            PyroParticles::readPyroEffects(fileBytes(f.path), f.path);
        EXPECT_TRUE(effects.formatKnown);
        EXPECT_FALSE(effects.emitters.empty());
        // The streamed text is evaluated only when the check fails, and then the list has a first
        // entry.
        EXPECT_TRUE(effects.problems.empty()) << effects.problems.front();
        break;
      }
    }
  }
}

TEST(DataTree, SystemFontsTheCodeOpensExist) {
  const std::vector<SystemFont> fonts = systemFonts();
  EXPECT_FALSE(fonts.empty());
  for (const SystemFont& f : fonts) {
    // These names are opened as they stand, not below the program folder, because the fonts belong
    // to the system.
    std::ifstream in(f.file, std::ios::binary);
    EXPECT_TRUE(in.good()) << f.name << " -> " << f.file;
  }
}

TEST(DataTree, ManifestBindsEveryIdInItsGroupAndEveryResourceLoads) {
  const Manifest m = readManifest("data/properties/resources.xml");
  ASSERT_TRUE(m.ok) << m.error;
  for (const BoundId& b : boundResourceIds()) {
    const ManifestRecord* r = m.find(b.id);
    // Must stop here on a null record, since the next line reads its group.
    ASSERT_NE(r, nullptr) << b.id;
    EXPECT_EQ(r->group, b.group) << b.id;
  }
  for (const ManifestRecord& r : m.records) {
    SCOPED_TRACE(r.id + " " + r.path);
    // Paths that begin with '!' are not looked up as files.
    if (r.path[0] == '!') continue;
    if (r.kind == "Image") {
      EXPECT_TRUE(namedPicture(r.path).ok);
    } else if (r.kind == "Sound" || r.kind == "Music") {
      EXPECT_GT(decodeSound(resolve(r.path, soundExtensions())), 0);
    } else if (r.kind == "Font" && r.path.size() > 4 &&
               r.path.compare(r.path.size() - 4, 4, ".ttf") == 0) {
      const std::string bytes = fileBytes(r.path);
      ASSERT_GE(bytes.size(), 4u);
      // A TrueType file begins with the version number 0x00010000, stored high byte first.
      EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4));
      EXPECT_GE(std::atoi(r.attributes.at("size").c_str()), 1);
    } else if (r.kind == "Font") {
      EXPECT_TRUE(exists(r.path));  // checked in full below
    } else {
      EXPECT_TRUE(exists(r.path));
    }
  }
}

// Sizes and cell layouts the screens rely on.
struct PictureRule {
  // Written without an extension; namedPicture() finds the file.
  const char* path;
  // Inclusive bounds in pixels. Equal minimum and maximum demand an exact size, as for the frames
  // of 316 x 768.
  int minW, minH, maxW, maxH;
  // Opaque requires alpha 255 in every pixel. ClearCorners requires an alpha channel, clear pixels
  // at the top left and bottom right, and a drawn pixel in the middle. Any checks the size alone.
  enum { Any, Opaque, ClearCorners } look;
};

TEST(DataTree, PicturesHaveTheSizesAndLayoutsTheScreensDraw) {
  // Minimums are written as offset plus size, so the cut stays inside the picture: a medium
  // button's face of 157 x 47 at (4, 4) needs at least 161 x 51. When a screen's cut changes,
  // change the sum here.
  const PictureRule kRules[] = {
      {"data/intro/logo_1", 1, 1, 1024, 768, PictureRule::ClearCorners},
      {"data/intro/logo_2", 1, 1, 1024, 768, PictureRule::ClearCorners},
      {"data/loading/bg1", 1024, 768, 1024, 768, PictureRule::Opaque},
      {"data/loading/loading", 5, 1, 5 * 96, 88, PictureRule::Any},
      {"data/images/frame/left", 316, 768, 316, 768, PictureRule::Any},
      {"data/images/frame/right", 316, 768, 316, 768, PictureRule::Any},
      // Faces are cut at (4, 4) with these sizes.
      {"data/gui/button_medium_0", 4 + 157, 4 + 47, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_medium_1", 4 + 157, 4 + 47, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_big_0", 4 + 200, 4 + 60, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_big_1", 4 + 200, 4 + 60, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_big_2", 4 + 200, 4 + 60, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_small_0", 4 + 110, 4 + 40, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/button_small_1", 4 + 110, 4 + 40, 1024, 768, PictureRule::ClearCorners},
      {"data/gui/edit_bg", 1, 1, 1024, 768, PictureRule::ClearCorners},
      // The main menu: the scene, the panels the buttons ride on (faces at (20, 12, 265, 64)),
      // the logo's 4 x 10 cels of 128 x 96, the shines turned about (31, 21).
      {"data/mainmenu/bg", 1024, 768, 1024, 768, PictureRule::Opaque},
      {"data/mainmenu/mainmenu_bg", 1024, 768, 1024, 768, PictureRule::Opaque},
      {"data/mainmenu/bg_buttons", 305, 88, 305, 88, PictureRule::ClearCorners},
      {"data/mainmenu/logo_anim", 4 * 128, 10 * 96, 4 * 128, 10 * 96, PictureRule::Any},
      {"data/mainmenu/shine1", 62, 42, 62, 42, PictureRule::ClearCorners},
      {"data/mainmenu/window_quit", 380, 300, 450, 360, PictureRule::ClearCorners},
      {"data/mainmenu_bttns/b_play", 305, 88, 305, 88, PictureRule::ClearCorners},
      {"data/mainmenu_bttns/b_relax_lock", 305, 88, 305, 88, PictureRule::ClearCorners},
      {"data/mainmenu_bttns/button", 4 + 157, 4 + 47, 165, 55, PictureRule::ClearCorners},
      // The credits: the background and the book's first page full-screen, the cover band
      // holding the title box (340, 13, 340, 63).
      {"data/credits/bg", 1024, 768, 1024, 768, PictureRule::Opaque},
      {"data/help/help_1", 1024, 768, 1024, 768, PictureRule::Opaque},
      {"data/credits/cover", 1024, 13 + 63, 1024, 130, PictureRule::Any},
  };
  for (const PictureRule& rule : kRules) {
    SCOPED_TRACE(rule.path);
    const Picture p = namedPicture(rule.path);
    // Stops before the corner checks, which would read a failed picture as clear.
    ASSERT_TRUE(p.ok);
    EXPECT_GE(p.width, rule.minW);
    EXPECT_GE(p.height, rule.minH);
    EXPECT_LE(p.width, rule.maxW);
    EXPECT_LE(p.height, rule.maxH);
    if (rule.look == PictureRule::Opaque) {
      EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(),
                              [](std::uint32_t px) { return (px >> 24) == 0xFF; }));
    }
    if (rule.look == PictureRule::ClearCorners) {
      EXPECT_TRUE(p.alpha);
      EXPECT_EQ(p.alphaAt(0, 0), 0);
      EXPECT_EQ(p.alphaAt(p.width - 1, p.height - 1), 0);
      // The middle, where the mark or the face is, is drawn.
      EXPECT_GT(p.alphaAt(p.width / 2, p.height / 2), 0);
    }
  }
  const Picture strip = namedPicture("data/loading/loading");
  // The bounds allow widths from 5 to 480, so divisibility is checked apart: 480 gives cells of 96
  // pixels, while 478 would leave the cells uneven.
  EXPECT_EQ(strip.width % 5, 0) << "five cells side by side";
}

TEST(DataTree, SideFramesFillTheirBarAndLeaveThePictureUncovered) {
  // The window draws the left frame at (bar - 300) and the right one at (bar + 1024 - 16): the
  // frames' 16 columns over the picture must stay clear, the columns in the bars opaque.
  struct Frame {
    const char* path;
    // First column of the 16 that lie over the picture, and first of the 300 that lie in the bar.
    // The left frame has the bar in columns 0 to 299 and the overlap in 300 to 315; the right one
    // has the overlap in 0 to 15 and the bar from 16 on.
    int clearFrom, barFrom;
  };
  for (const Frame& f :
       {Frame{"data/images/frame/left", 300, 0}, Frame{"data/images/frame/right", 0, 16}}) {
    SCOPED_TRACE(f.path);
    const Picture p = namedPicture(f.path);
    ASSERT_TRUE(p.ok);
    ASSERT_TRUE(p.alpha);
    // Every seventh row is sampled. Within it all 16 overlap columns are tested but only every
    // third bar column, which keeps the pixel loop short.
    for (int y = 0; y < p.height; y += 7) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(p.alphaAt(f.clearFrom + x, y), 0) << x << "," << y;
      for (int x = 0; x < 300; x += 3) ASSERT_EQ(p.alphaAt(f.barFrom + x, y), 255) << x << "," << y;
    }
  }
}

TEST(DataTree, PointerPicturesHaveTheirHotSpotInTheMiddle) {
  // The window draws a pointer picture centred on the pointer: x = pointer - 1 - width / 2.
  const Manifest m = readManifest("data/properties/resources.xml");
  for (const char* id : {"IMAGE_GFX_CUSTOM_POINTER", "IMAGE_GFX_CUSTOM_POINTER_DOWN",
                         "IMAGE_GFX_CUSTOM_DRAGGING", "IMAGE_GFX_CUSTOM_TEXT"}) {
    SCOPED_TRACE(id);
    const ManifestRecord* r = m.find(id);
    ASSERT_NE(r, nullptr);
    const Picture p = namedPicture(r->path);
    ASSERT_TRUE(p.ok);
    // Solving the drawing formula for the pointer gives picture column width / 2 + 1: a picture 32
    // wide is drawn at pointer - 17, so its column 17 lies under the pointer. That pixel must be
    // drawn.
    EXPECT_GT(p.alphaAt(p.width / 2 + 1, p.height / 2 + 1), 0);
    EXPECT_EQ(p.alphaAt(0, 0), 0);
  }
}

struct FontGlyph {
  std::wstring code;
  int page, sx1, sy1, sx2, sy2, advance, xOffset;
};

TEST(DataTree, BakedFontsHoldEveryCharacterOnAtMostEightPages) {
  // The space is added by hand so that it is required whatever the list holds.
  const std::wstring characters = L" " + characterList();
  ASSERT_GT(characters.size(), 150u);
  const Manifest m = readManifest("data/properties/resources.xml");
  int baked = 0;
  for (const ManifestRecord& r : m.records) {
    // Baked fonts are the manifest's Font records whose path ends in ".xml"; compare() returns
    // nonzero for every other ending.
    if (r.kind != "Font" || r.path.size() < 4 || r.path.compare(r.path.size() - 4, 4, ".xml")) {
      continue;
    }
    SCOPED_TRACE(r.id);
    ++baked;
    const Xml x = readXml(r.path);
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_TRUE(x.hasBom) << "without one the reader takes Latin-1";
    ASSERT_FALSE(x.elements.empty());
    EXPECT_EQ(narrow(x.elements[0].value), "TeskuFont");
    // Page pictures are named relative to the font's own file, so its folder is kept with the
    // trailing slash.
    const std::string folder = r.path.substr(0, r.path.find_last_of('/') + 1);
    std::map<int, Picture> pages;
    std::vector<FontGlyph> glyphs;
    for (const Plumo::XMLElement& e : x.elements) {
      const std::string name = narrow(e.value);
      if (name == "Plane") {
        const int id = std::atoi(attr(e, "id").c_str());
        EXPECT_TRUE(id >= 0 && id < kMaxFontPages) << id;
        // The page's path is used as written, without fallback extensions.
        const Picture page = decodePicture(folder + attr(e, "path"));
        EXPECT_TRUE(page.ok) << attr(e, "path");
        EXPECT_LE(page.width, kMaxPageSide);
        EXPECT_LE(page.height, kMaxPageSide);
        pages[id] = page;
      } else if (name == "Char") {
        // The code stays wide, so its length counts characters and not UTF-8 bytes when it is
        // checked to be exactly one.
        glyphs.push_back({e.attributes.at(L"code"), std::atoi(attr(e, "graphic_id").c_str()),
                          std::atoi(attr(e, "sx1").c_str()), std::atoi(attr(e, "sy1").c_str()),
                          std::atoi(attr(e, "sx2").c_str()), std::atoi(attr(e, "sy2").c_str()),
                          std::atoi(attr(e, "advance").c_str()),
                          std::atoi(attr(e, "x_offset").c_str())});
      }
    }
    // Glyphs are checked only after all elements are read, so planes and characters may come in
    // any order. The map points into the glyph vector, which must not grow from here on.
    std::map<wchar_t, const FontGlyph*> byCode;
    for (const FontGlyph& g : glyphs) {
      ASSERT_EQ(g.code.size(), 1u);
      // emplace() keeps the first glyph when a code occurs twice.
      byCode.emplace(g.code[0], &g);
      // Must come before the lookup below, because operator[] would quietly add an empty page for
      // an unknown id.
      ASSERT_TRUE(pages.count(g.page));
      const Picture& page = pages[g.page];
      // The corners are inclusive: on a page 512 wide sx2 may be 511 at most, and sx1 equal to sx2
      // is a glyph one pixel wide.
      EXPECT_TRUE(g.sx1 >= 0 && g.sy1 >= 0 && g.sx1 <= g.sx2 && g.sy1 <= g.sy2 &&
                  g.sx2 < page.width && g.sy2 < page.height)
          << "glyph " << static_cast<int>(g.code[0]) << " outside its page";
    }
    for (wchar_t c : characters) EXPECT_TRUE(byCode.count(c)) << "no glyph " << static_cast<int>(c);
    if (r.id == "FONT_MAIN") {
      // The loading text starts at x 914 on a 1024-wide screen. The engine measures every
      // advance and the x offset of every glyph but the first.
      int width = 0;
      bool first = true;
      for (wchar_t c : std::wstring(L"Loading...")) {
        if (!byCode.count(c)) continue;
        // A first glyph with advance 10 and offset 2, then one with advance 9 and offset -1,
        // measure 10 + 9 - 1 = 18.
        width += byCode[c]->advance + (first ? 0 : byCode[c]->xOffset);
        first = false;
      }
      // From 914 there are 110 pixels to the screen's edge; the limit of 100 leaves 10 of them
      // free.
      EXPECT_LE(width, 100);
    }
  }
  // Guards against a loop that skips fonts unnoticed. Adding or removing a baked font in the
  // manifest means changing this number.
  EXPECT_EQ(baked, 11);
}

TEST(DataTree, SoundTableNamesADecodableFileForEveryKey) {
  const Xml x = readXml("data/properties/sound.xml");
  ASSERT_TRUE(x.ok) << x.error;
  std::map<std::string, std::string> files;
  for (const Plumo::XMLElement& e : x.elements) {
    // Only elements of this section are effects; the element's name is the key the code asks for.
    if (narrow(e.section) == "Volumes/Sounds/Sfx") files[narrow(e.value)] = attr(e, "file");
  }
  std::set<std::string> contents;
  for (const std::string& key : soundKeys()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(files.count(key));
    const std::string file = resolve(files[key], soundExtensions());
    ASSERT_FALSE(file.empty());
    EXPECT_GT(decodeSound(file), 0);
    // Whole file contents go into a set, so two keys that share a file, or two identical copies,
    // leave it smaller than the key list.
    contents.insert(fileBytes(file));
  }
  EXPECT_EQ(contents.size(), soundKeys().size()) << "every effect sounds different";
}

// The phrase rule of the voice scan: the first phrase name found in the file name, not
// followed by an underscore.
int phraseKind(const std::string& file, const std::vector<std::string>& phrases) {
  // List order decides, and only a phrase's first occurrence counts. With "greet" in the list,
  // "greet1.ogg" matches it, while "greet_1.ogg" does not and falls through to the next phrase, or
  // to -1 after the last.
  for (std::size_t k = 0; k < phrases.size(); ++k) {
    const std::size_t at = file.find(phrases[k]);
    if (at != std::string::npos &&
        (at + phrases[k].size() >= file.size() || file[at + phrases[k].size()] != '_')) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

TEST(DataTree, EveryClientTypeHasTwoDecodableLinesOfEveryPhraseKind) {
  const Xml x = readXml("data/properties/sound.xml");
  ASSERT_TRUE(x.ok);
  std::vector<std::string> folders, phrases;
  for (const Plumo::XMLElement& e : x.elements) {
    if (narrow(e.section) != "Volumes/Sounds") continue;
    if (narrow(e.value) == "ClientTypes") {
      for (int n = 1; n <= 14; ++n)
        folders.push_back(attr(e, ("Type_" + std::to_string(n)).c_str()));
    } else if (narrow(e.value) == "Clients") {
      // The order matters: a phrase's position is the kind phraseKind() returns, and position 0 is
      // used for the greetings below.
      for (const char* a : {"greet_str", "meh_str", "decide_str", "lose_patience_str", "happy_str",
                            "wait_str", "thankful_str"}) {
        phrases.push_back(attr(e, a));
      }
    }
  }
  ASSERT_EQ(folders.size(), 14u);
  ASSERT_EQ(phrases.size(), 7u);
  for (const std::string& a : phrases) {
    // An empty phrase would be found at the start of every file name and swallow all kinds after
    // it.
    EXPECT_FALSE(a.empty());
    for (const std::string& b : phrases) {
      // Compares addresses and not text, so a phrase skips only itself; two equal phrases in
      // different places still fail. No phrase may lie inside another, or a file name could match
      // the wrong kind.
      if (&a != &b) {
        EXPECT_EQ(b.find(a), std::string::npos) << a << " inside " << b;
      }
    }
  }
  std::set<std::string> greetings;
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(isFolder(folder));
    std::vector<int> counts(phrases.size(), 0);
    for (const std::string& file : allFiles()) {
      // The slash belongs to the prefix, so a folder "a/b" does not take in files of "a/bc".
      if (file.compare(0, folder.size() + 1, folder + "/") != 0) continue;
      const std::string name = file.substr(folder.size() + 1);
      // Hidden files, names starting with an underscore and files in subfolders do not count as
      // lines.
      if (name[0] == '.' || name[0] == '_' || name.find('/') != std::string::npos) continue;
      const int kind = phraseKind(name, phrases);
      EXPECT_GE(kind, 0) << name << " is no phrase";
      if (kind >= 0) ++counts[kind];
      EXPECT_GT(decodeSound(file), 0) << name;
      // Only names that begin with the greeting phrase are collected, by content, so copies shared
      // between client types count once.
      if (name.rfind(phrases[0], 0) == 0) greetings.insert(fileBytes(file));
    }
    for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_GE(counts[k], 2) << phrases[k];
  }
  // Two greetings for each of 14 folders make at least 28 different files.
  EXPECT_GE(greetings.size(), 2 * folders.size()) << "each client type speaks its own lines";
}

TEST(DataTree, AdvisorSpeaksEveryEvent) {
  const Xml x = readXml("data/properties/DaisyTalking.xml");
  ASSERT_TRUE(x.ok) << x.error;
  std::map<std::string, std::string> paths;
  for (const Plumo::XMLElement& e : x.elements) {
    // Elements are picked by "Sound_" anywhere in their name, then keyed by their name attribute,
    // where a later duplicate replaces an earlier one.
    if (narrow(e.value).find("Sound_") != std::string::npos)
      paths[attr(e, "name")] = attr(e, "path");
  }
  for (const std::string& key : advisorEventKeys()) {
    SCOPED_TRACE(key);
    // Checked before paths[key] below, which would add an empty entry for a missing event.
    ASSERT_TRUE(paths.count(key));
    EXPECT_GT(decodeSound(resolve(paths[key], soundExtensions())), 0);
  }
}

TEST(DataTree, XmlFilesParseAndNonAsciiOnesHaveAByteOrderMark) {
  int count = 0;
  for (const std::string& file : allFiles()) {
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0) continue;
    SCOPED_TRACE(file);
    ++count;
    const Xml x = readXml(file);
    EXPECT_TRUE(x.ok) << x.error;
    if (x.nonAscii) {
      EXPECT_TRUE(x.hasBom);
    }
  }
  // Keeps the test from passing on a tree with few or no XML files.
  EXPECT_GT(count, 6);
}

TEST(DataTree, NoTwoNamesDifferOnlyInLetterCase) {
  std::map<std::string, std::string> seen;
  for (const std::string& file : allFiles()) {
    std::string folded = file;
    // The cast to unsigned char is needed because std::tolower() is undefined for negative values,
    // which bytes above 0x7F can be as char.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Such a pair would be a single file on a file system that ignores case. For "data/A.png" and
    // "data/a.png" the second insertion fails and returns the first name for the message.
    const auto [it, fresh] = seen.emplace(folded, file);
    EXPECT_TRUE(fresh) << file << " and " << it->second;
  }
}

TEST(DataTree, StartupFoldersDecodeWithinTheLoadingBudget) {
  double decoded = 0;
  for (const std::string& folder : startupFolders()) {
    ASSERT_TRUE(isFolder(folder)) << folder;
    for (const std::string& file : allFiles()) {
      if (file.compare(0, folder.size() + 1, folder + "/") != 0) continue;
      const KImageKind kind = KImage::getKindFromName(file.c_str());
      // Only PNG and JPEG files count towards the budget; other files in the folders are passed
      // over.
      if (kind != K_IMAGE_PNG && kind != K_IMAGE_JPG) continue;
      const Picture p = decodePicture(file);
      EXPECT_TRUE(p.ok) << file;
      // Four bytes per pixel: a 1024 x 768 picture costs 3 MiB, so the 64 MiB budget holds 21 of
      // them.
      decoded += 4.0 * p.width * p.height;
    }
  }
  // Recorded before the check, so the test report holds the figure even when the budget is
  // exceeded.
  RecordProperty("startup_decoded_bytes", static_cast<int>(decoded));
  EXPECT_LE(decoded, kStartupPictureBudget);
}

}  // namespace
}  // namespace datatree
