// The comics review tool: a contact sheet per shipped comic, each scene as the player shows it
// at its start (background under the bars, cast and props in place, the first caption with its
// speaker), moving things also shown faintly where they go. Reads the scripts with the game's
// own reader. Usage: vantorel_comics_review <program folder> <output folder> [stamp]
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/util/StringUtils.h"
#include "game/comics/Comics.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "tools/art/ArtKit.h"

namespace {

using namespace Plumo;
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The 1024 by 768 game screen at 0.5 fills a 512 by 384 cell exactly, so this and the cell size
// below must change together.
constexpr double kScale = 0.5;
// Captions start 18 pixels under a cell and step by 14, so the text band of 120 has room for eight
// baselines, the last at 116.
constexpr int kCellW = 512, kCellH = 384, kGap = 16, kTextH = 120;
constexpr int kLineX = 100, kLineY = 601;

// Must be set before a SheetAssets is built, since its constructor and its loaders put this in
// front of their paths.
std::string gRoot;

// Pictures from the tree's PNG files, each also a cairo surface to draw.
class SheetAssets : public ComicsAssets {
 public:
  SheetAssets() {
    PlumoPropertiesParser parser(&mTexts);
    if (!parser.ParsePropertiesFile(Utf8ToWString(gRoot + "/data/properties/default.xml"))) {
      throw std::runtime_error("cannot read the default properties");
    }
  }
  // The new image is given only its size; the pixels stay in the cairo surface, which is filed
  // under the image's address so that Surface can find it again.
  ComicsPicture GetImage(const std::wstring& path) override {
    return mImages.Get({path, L""}, [&]() -> PlumoImage* {
      const std::string file = gRoot + "/" + WStringToUtf8(path) + ".png";
      SurfacePtr s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
      // Cairo hands back a surface object even when the file cannot be read, so the status has to
      // be asked rather than the pointer.
      if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
      auto* image = new PlumoImage;
      image->Create(cairo_image_surface_get_width(s.get()),
                    cairo_image_surface_get_height(s.get()));
      mSurfaces.emplace(image, std::move(s));
      return image;
    });
  }
  // The same id is offered until LoadSample succeeds with it; after 1023 is taken the next one is
  // 1022.
  std::int32_t GetFreeSampleId() override { return mNextId; }
  // Only tests that the .ogg file opens. Nothing is decoded, which is why keeping and releasing a
  // sample have nothing to do.
  bool LoadSample(std::int32_t id, const std::wstring& path, std::int32_t) override {
    std::ifstream in(gRoot + "/" + WStringToUtf8(path) + ".ogg");
    if (in) mNextId = id - 1;
    return static_cast<bool>(in);
  }
  void KeepSample(std::int32_t) override {}
  void ReleaseSample(std::int32_t) override {}
  std::wstring GetText(const std::wstring& key) override { return mTexts.GetString(key, L""); }
  std::int32_t GetScreenWidth() override { return 1024; }
  std::int32_t GetScreenHeight() override { return 768; }

  // The surface still belongs to mSurfaces. A picture that was never loaded gives null, which draw
  // passes over, so it leaves a gap instead of stopping the sheet.
  cairo_surface_t* Surface(const ComicsPicture& picture) {
    const auto found = mSurfaces.find(picture.Get());
    return found == mSurfaces.end() ? nullptr : found->second.get();
  }

 private:
  SharedItemTable<PlumoImage> mImages;
  std::map<PlumoImage*, SurfacePtr> mSurfaces;
  PlumoProperties mTexts;
  std::int32_t mNextId = 1023;
};

void draw(cairo_t* cr, cairo_surface_t* s, double x, double y, double alpha = 1.0) {
  if (!s) return;
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint_with_alpha(cr, alpha);
}

void text(cairo_t* cr, const std::string& line, double x, double y, double size) {
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, line.c_str());
}

// Works in full game coordinates and lets the scale shrink them. The clip keeps pictures that
// reach past the screen out of the neighbouring cells, and the order of drawing decides what
// covers what.
void scene(cairo_t* cr, SheetAssets& assets, const Comics& comics, const ComicsScene& s) {
  cairo_save(cr);
  cairo_scale(cr, kScale, kScale);
  cairo_rectangle(cr, 0, 0, 1024, 768);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  draw(cr, assets.Surface(s.mBackground), 0, 0);
  for (const auto* owners : {&s.mObjects, &s.mLayers}) {
    for (const ComicsObject& o : *owners) {
      cairo_surface_t* picture = assets.Surface(o.mImage);
      // The faint copies at the move targets come first, so the solid picture at the start
      // position lies over them where they overlap.
      for (const ComicsMove& m : o.mMoves) draw(cr, picture, m.mTargetX, m.mTargetY, 0.35);
      draw(cr, picture, o.mX, o.mY);
    }
  }
  cairo_surface_t* paddle = assets.Surface(comics.mPaddleImage);
  if (!s.mDontDrawLayer && paddle) {
    draw(cr, paddle, 0, 0);
    // The second bar is set against the right and bottom edges. With a height of 100 it starts at
    // y 669, and its last row falls just outside the clip.
    draw(cr, paddle, 1024 - cairo_image_surface_get_width(paddle),
         769 - cairo_image_surface_get_height(paddle));
  }
  if (!s.mTexts.empty()) {
    const ComicsText& t = s.mTexts.front();
    // Speakers count from 1 and the array from 0. A caption with another number is still written,
    // only without a card.
    if (t.mAvatar >= 1 && t.mAvatar <= 6) {
      cairo_surface_t* card = assets.Surface(comics.mAvatars[t.mAvatar - 1]);
      if (card) draw(cr, card, 4, 768 - cairo_image_surface_get_height(card) - 10);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Cairo places text by its baseline, hence the 22 added to the line's top. The size is scaled
    // too, so 22 shows as 11 pixels on the sheet.
    text(cr, WStringToUtf8(t.mText), kLineX, kLineY + 22, 22);
  }
  cairo_restore(cr);
}

void sheet(std::int32_t number, SheetAssets& assets, const std::string& out) {
  Comics comics(number, assets);
  // A comic without scenes still gets the width of one cell: 16 + 528 = 544 pixels. Three scenes
  // need 16 + 3 * 528 = 1600.
  const int cells = std::max<int>(1, comics.mSceneCount);
  const int width = kGap + cells * (kCellW + kGap);
  const int height = kGap + kCellH + kTextH;
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
               cairo_surface_destroy);
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, 0.12, 0.16, 0.23);
  cairo_paint(cr);
  for (int i = 0; i < comics.mSceneCount; ++i) {
    const ComicsScene& sc = comics.mScenes[i];
    const double x = kGap + i * (kCellW + kGap);
    cairo_save(cr);
    cairo_translate(cr, x, kGap);
    scene(cr, assets, comics, sc);
    // Back to sheet coordinates, so the list of captions below is written at its full size of 10.
    cairo_restore(cr);
    double y = kGap + kCellH + 18;
    cairo_set_source_rgb(cr, 1, 0.96, 0.9);
    for (const ComicsText& t : sc.mTexts) {
      text(cr, StrFormat("%d: ", t.mAvatar) + WStringToUtf8(t.mText), x, y, 10);
      y += 14;
    }
  }
  cairo_destroy(cr);
  art::writePng(s.get(), out + StrFormat("/comics_%d.png", number));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vantorel_comics_review <program folder> <output folder> [stamp]\n";
    return 2;
  }
  try {
    gRoot = argv[1];
    SheetAssets assets;
    TXML_params params{TXML_params::NoLoad{}};
    std::ifstream in(gRoot + "/data/properties/comics/comics_settings.xml", std::ios::binary);
    params.ReadComicsSettingsText(std::string(std::istreambuf_iterator<char>(in), {}));
    // The reader names files relative to the program folder.
    if (chdir(gRoot.c_str()) != 0) throw std::runtime_error("cannot enter " + gRoot);
    for (const std::int32_t number : params.comics) sheet(number, assets, argv[2]);
    // Problems in the data are printed but leave the exit code at 0; only an exception makes the
    // run fail.
    for (const std::string& problem : TakeDataProblems()) std::cerr << problem << "\n";
    // Written last, so a run that throws while making the sheets does not leave a fresh stamp.
    if (argc > 3) std::ofstream(argv[3]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << "vantorel_comics_review: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
