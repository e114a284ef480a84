// The client sheet tool: draws every client look's animation sheets below data/client_<n>_e/.
// Usage: vantorel_clients <looks file> <output folder> [stamp]
// The looks file holds "sheet <file> <animation> <cel width> <cel height> <columns> <rows>"
// lines, then "look <n> <skin> <hair> <hair style> <shirt> <shorts> <shoes> <width> <height>".
// An "into <folder>" line before a look sends that look's sheets to the folder instead (staff,
// passers-by).
#include <cairo.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/ArtKit.h"
#include "tools/art/ClientFigure.h"
#include "tools/art/ClientPoses.h"
#include "tools/art/RecipeReader.h"

namespace {

using art::number;
using art::word;

struct Sheet {
  std::string file, animation;
  int celWidth = 0, celHeight = 0, columns = 1, rows = 1;
  bool glow = false;  // a "glow" after the grid: the figures' soft light halo only
};

struct NumberedLook {
  int number = 0;
  art::ClientLook look;
  std::string folder;  // below the output folder; empty for client_<n>_e
};

// Standing cels are 140 high; smaller cels (devices, seats) draw the figure smaller.
constexpr double kStandingCel = 140;
constexpr double kFeetMargin = 4;

// The figures' outline as a soft warm halo, painted through their blurred alpha.
void paintGlow(cairo_t* out, cairo_surface_t* layer, int w, int h) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* m = cairo_create(mask);
  cairo_set_source_surface(m, layer, 0, 0);
  cairo_paint(m);
  cairo_destroy(m);
  art::blurAlpha(mask, 0, 0, w, h, 5.0);
  cairo_set_source_rgba(out, 1.0, 0.93, 0.55, 1.0);
  cairo_mask_surface(out, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void drawSheet(const Sheet& sheet, const art::ClientLook& look, const std::string& path) {
  const int w = sheet.celWidth * sheet.columns, h = sheet.celHeight * sheet.rows;
  if (w <= 0 || h <= 0 || w > 2048 || h > 2048) throw std::runtime_error("bad sheet " + sheet.file);
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(layer);
  const double scale = sheet.celHeight >= kStandingCel ? 1.0 : sheet.celHeight / 150.0;
  const int cels = sheet.columns * sheet.rows;
  for (int cel = 0; cel < cels; ++cel) {
    const double x0 = (cel % sheet.columns) * sheet.celWidth;
    const double y0 = (cel / sheet.columns) * sheet.celHeight;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, sheet.celWidth, sheet.celHeight);
    cairo_clip(cr);
    const art::Pose pose = art::clientPose(sheet.animation, cel, cels);
    art::drawClient(cr, look, pose, x0 + sheet.celWidth / 2.0,
                    y0 + sheet.celHeight - kFeetMargin * 2 * scale, scale);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* out = cairo_create(canvas);
  if (sheet.glow) {
    paintGlow(out, layer, w, h);
  } else {
    // A small soft shadow of the same light as every other picture.
    art::compositeWithShadow(out, layer, art::kShadowBlur * 0.4, art::kShadowDx * 0.4,
                             art::kShadowDy * 0.4, art::kShadowAlpha * 0.7, 1.0);
  }
  cairo_destroy(out);
  art::writePng(canvas, path);
  cairo_surface_destroy(canvas);
  cairo_surface_destroy(layer);
}

void run(const std::string& looksFile, const std::string& outFolder) {
  std::vector<Sheet> sheets;
  std::vector<NumberedLook> looks;
  std::string into;
  for (const art::RecipeLine& l : art::readRecipe(looksFile)) {
    const std::string& c = word(l, 0);
    if (c == "into") {
      into = word(l, 1);
      if (into.empty() || into.front() == '/' || into.find("..") != std::string::npos)
        throw std::runtime_error("line " + std::to_string(l.number) + ": bad folder " + into);
    } else if (c == "sheet") {
      sheets.push_back({word(l, 1), word(l, 2), static_cast<int>(number(l, 3)),
                        static_cast<int>(number(l, 4)), static_cast<int>(number(l, 5)),
                        static_cast<int>(number(l, 6)),
                        l.words.size() > 7 && word(l, 7) == "glow"});
    } else if (c == "look") {
      NumberedLook n;
      n.number = static_cast<int>(number(l, 1));
      n.look.skin = art::parseColor(word(l, 2));
      n.look.hair = art::parseColor(word(l, 3));
      n.look.hairStyle = word(l, 4);
      n.look.shirt = art::parseColor(word(l, 5));
      n.look.shorts = art::parseColor(word(l, 6));
      n.look.shoes = art::parseColor(word(l, 7));
      n.look.width = number(l, 8);
      n.look.height = number(l, 9);
      n.folder = into;
      into.clear();
      looks.push_back(n);
    } else {
      throw std::runtime_error("line " + std::to_string(l.number) + ": unknown command " + c);
    }
  }
  for (const NumberedLook& n : looks) {
    const std::string folder =
        outFolder + "/" +
        (n.folder.empty() ? "client_" + std::to_string(n.number) + "_e" : n.folder) + "/";
    for (const Sheet& sheet : sheets) drawSheet(sheet, n.look, folder + sheet.file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vantorel_clients <looks file> <output folder> [stamp]\n";
    return 2;
  }
  try {
    run(argv[1], argv[2]);
    if (argc > 3) std::ofstream(argv[3]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
