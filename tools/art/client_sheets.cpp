// The client sheet tool: draws every client look's animation sheets below data/client_<n>_e/.
// Usage: vantorel_clients <looks file> <output folder> [stamp]
// The looks file holds "sheet <file> <animation> <cel width> <cel height> <columns> <rows>"
// lines, then "look <n> <skin> <hair> <hair style> <shirt> <shorts> <shoes> <width> <height>".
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
};

struct NumberedLook {
  int number = 0;
  art::ClientLook look;
};

// Standing cels are 140 high; smaller cels (devices, seats) draw the figure smaller.
constexpr double kStandingCel = 140;
constexpr double kFeetMargin = 4;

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
  // A small soft shadow of the same light as every other picture.
  art::compositeWithShadow(out, layer, art::kShadowBlur * 0.4, art::kShadowDx * 0.4,
                           art::kShadowDy * 0.4, art::kShadowAlpha * 0.7, 1.0);
  cairo_destroy(out);
  art::writePng(canvas, path);
  cairo_surface_destroy(canvas);
  cairo_surface_destroy(layer);
}

void run(const std::string& looksFile, const std::string& outFolder) {
  std::vector<Sheet> sheets;
  std::vector<NumberedLook> looks;
  for (const art::RecipeLine& l : art::readRecipe(looksFile)) {
    const std::string& c = word(l, 0);
    if (c == "sheet") {
      sheets.push_back({word(l, 1), word(l, 2), static_cast<int>(number(l, 3)),
                        static_cast<int>(number(l, 4)), static_cast<int>(number(l, 5)),
                        static_cast<int>(number(l, 6))});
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
      looks.push_back(n);
    } else {
      throw std::runtime_error("line " + std::to_string(l.number) + ": unknown command " + c);
    }
  }
  for (const NumberedLook& n : looks) {
    const std::string folder = outFolder + "/client_" + std::to_string(n.number) + "_e/";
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
