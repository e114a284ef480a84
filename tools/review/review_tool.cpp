// The review tool: composes the start-up screens from the assembled data tree the way the
// screens draw them, so the pictures can be looked at together.
// Usage: vantorel_review <program folder> <output folder> [stamp]
#include <cairo.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/xml/XMLParser.h"
#include "platform/text/Utf.h"
#include "tools/art/ArtKit.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWideWidth = 1366;  // a common wide desktop: the side frames show
constexpr int kCellX = 918, kCellY = 561, kCells = 5;
constexpr int kTextX = 914, kTextY = 651;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

std::string gRoot;

// A picture that cannot be read ends the whole run, as the exception travels up to main. The
// caller owns the surface that comes back.
SurfacePtr load(const std::string& path) {
  SurfacePtr s(cairo_image_surface_create_from_png((gRoot + "/" + path).c_str()),
               cairo_surface_destroy);
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot read " + path);
  }
  return s;
}

void draw(cairo_t* cr, cairo_surface_t* picture, double x, double y) {
  cairo_set_source_surface(cr, picture, x, y);
  cairo_paint(cr);
}

// Slides the whole strip left under a clip of one cell. With a strip 500 wide and 5 cells, cell 2
// is drawn from x - 200, so columns 200 to 299 show.
void drawCell(cairo_t* cr, cairo_surface_t* strip, int cells, int cell, double x, double y) {
  const int w = cairo_image_surface_get_width(strip) / cells;
  const int h = cairo_image_surface_get_height(strip);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  draw(cr, strip, x - cell * w, y);
  cairo_restore(cr);
}

// A missing attribute reads as an empty string. Where the font loader passes that to std::stoi it
// throws, so a glyph without one of its numbers stops the tool.
std::string attribute(const Plumo::XMLElement& e, const wchar_t* name) {
  const auto it = e.attributes.find(name);
  return it == e.attributes.end() ? std::string() : platform::utf16ToUtf8(it->second);
}

// A baked font as the engine's bitmap text draws it: each glyph's cell at the pen, moved down
// by its y offset; the pen moves on by the advance.
class BitmapFont {
 public:
  explicit BitmapFont(const std::string& path) {
    // Page pictures are named relative to the font file: for data/fonts/main.xml the folder is
    // "data/fonts/", with its slash kept.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    Plumo::XMLParser parser;
    if (!parser.OpenFile(gRoot + "/" + path)) throw std::runtime_error("cannot read " + path);
    Plumo::XMLElement e;
    while (parser.NextElement(&e)) {
      if (e.type != Plumo::XMLElement::TYPE_START) continue;
      if (e.value == L"Plane") {
        mPages.emplace(std::stoi(attribute(e, L"id")), load(folder + attribute(e, L"path")));
      } else if (e.value == L"Char") {
        // Only the first character of the code becomes the key, and an empty code is skipped
        // because it has none. A repeated code replaces the earlier glyph.
        const std::wstring code = e.attributes[L"code"];
        if (code.empty()) continue;
        mGlyphs[code[0]] = {
            std::stoi(attribute(e, L"graphic_id")), std::stoi(attribute(e, L"sx1")),
            std::stoi(attribute(e, L"sy1")),        std::stoi(attribute(e, L"sx2")),
            std::stoi(attribute(e, L"sy2")),        std::stoi(attribute(e, L"advance")),
            std::stoi(attribute(e, L"y_offset"))};
      }
    }
  }

  void drawText(cairo_t* cr, const std::wstring& text, double x, double y) const {
    double pen = x;
    for (wchar_t c : text) {
      const auto it = mGlyphs.find(c);
      // A character the font lacks draws nothing and does not move the pen. The width method skips
      // it in the same way, so centred text stays centred.
      if (it == mGlyphs.end()) continue;
      const Glyph& g = it->second;
      const auto page = mPages.find(g.page);
      if (page != mPages.end()) {
        cairo_save(cr);
        // The corners sx2 and sy2 belong to the glyph, hence the + 1: from 10 to 19 is 10 pixels
        // wide.
        cairo_rectangle(cr, pen, y + g.yOffset, g.sx2 - g.sx1 + 1, g.sy2 - g.sy1 + 1);
        cairo_clip(cr);
        // Moves the page so that the glyph's corner meets the pen: with sx1 at 40 and the pen at
        // 100, the page goes to 60 and the clip hides the rest.
        draw(cr, page->second.get(), pen - g.sx1, y + g.yOffset - g.sy1);
        cairo_restore(cr);
      }
      // The pen also moves on when the glyph's page is absent, so the letters after it keep their
      // places.
      pen += g.advance;
    }
  }

  double width(const std::wstring& text) const {
    double w = 0;
    for (wchar_t c : text) {
      const auto it = mGlyphs.find(c);
      if (it != mGlyphs.end()) w += it->second.advance;
    }
    return w;
  }

 private:
  struct Glyph {
    int page, sx1, sy1, sx2, sy2, advance, yOffset;
  };
  std::map<int, SurfacePtr> mPages;
  std::map<wchar_t, Glyph> mGlyphs;
};

// Gives an empty string when the file or the id is not found, and the text is then simply left out
// of the picture.
std::wstring defaultText(const std::wstring& id) {
  Plumo::XMLParser parser;
  if (!parser.OpenFile(gRoot + "/data/properties/default.xml")) return {};
  Plumo::XMLElement e;
  bool wanted = false;
  while (parser.NextElement(&e)) {
    // The flag carries the match from a start tag to the text after it. Every new start tag sets
    // it afresh, so text inside an element with another id is not taken.
    if (e.type == Plumo::XMLElement::TYPE_START) wanted = e.attributes[L"id"] == id;
    if (e.type == Plumo::XMLElement::TYPE_TEXT && wanted) return e.value;
  }
  return {};
}

void save(cairo_surface_t* s, const std::string& path) { art::writePng(s, path); }

// The height is fixed and only the width varies. The context used for the black fill is released
// here, so each caller makes its own.
SurfacePtr screen(int w = kWidth) {
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, kHeight), cairo_surface_destroy);
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

// A logo at full opacity, centred on black (the logo screen's hold).
void logo(const std::string& name, const std::string& out) {
  SurfacePtr s = screen();
  SurfacePtr p = load("data/intro/" + name + ".png");
  cairo_t* cr = cairo_create(s.get());
  // Whole-number division keeps the logo on full pixels: a width of 501 starts at 261, not 261.5.
  draw(cr, p.get(), (kWidth - cairo_image_surface_get_width(p.get())) / 2,
       (kHeight - cairo_image_surface_get_height(p.get())) / 2);
  cairo_destroy(cr);
  save(s.get(), out + "/" + name + ".png");
}

// The title screen: the background, a cell of the loading strip and the loading text.
void title(const BitmapFont& main, const std::string& out) {
  SurfacePtr s = screen();
  cairo_t* cr = cairo_create(s.get());
  // The loaded surface is a temporary that lives until the end of this statement, which is long
  // enough for the drawing.
  draw(cr, load("data/loading/bg1.png").get(), 0, 0);
  drawCell(cr, load("data/loading/loading.png").get(), kCells, 2, kCellX, kCellY);
  main.drawText(cr, defaultText(L"IDS_Loading_thread"), kTextX, kTextY);
  cairo_destroy(cr);
  save(s.get(), out + "/title.png");
}

// What the menus are built from, on a wide desktop: the side frames where the window draws
// them, the shared buttons with labels, the text field and the pointer. The main-menu host's
// own pictures come with that screen.
void menuParts(const BitmapFont& main, const std::string& out) {
  SurfacePtr s = screen(kWideWidth);
  cairo_t* cr = cairo_create(s.get());
  // The 1024 screen sits in the middle of the 1366 desktop, so half is 171. After the translate,
  // positions are those of the normal screen.
  const double half = (kWideWidth - kWidth) / 2.0;
  cairo_save(cr);
  cairo_translate(cr, half, 0);
  draw(cr, load("data/loading/bg1.png").get(), 0, 0);
  cairo_set_source_rgba(cr, 0.09, 0.2, 0.3, 0.45);
  // No clip is set, so the tint covers the side margins as well as the background. It must come
  // before the buttons, which stay untinted.
  cairo_paint(cr);
  struct Button {
    const char* file;
    const wchar_t* label;
    int x, y;
  };
  const Button kButtons[] = {
      {"button_big_0", L"OK", 200, 250},        {"button_big_1", L"OK", 420, 250},
      {"button_big_2", L"OK", 640, 250},        {"button_medium_0", L"IDS_YES", 260, 360},
      {"button_medium_1", L"IDS_NO", 460, 360}, {"button_small_0", L"Menu", 300, 450},
      {"button_small_1", L"Menu", 480, 450}};
  for (const Button& b : kButtons) {
    SurfacePtr p = load(std::string("data/gui/") + b.file + ".png");
    draw(cr, p.get(), b.x, b.y);
    std::wstring label = b.label;
    // A label that begins with IDS_ is a key into the default texts; any other label is printed as
    // it stands.
    if (label.rfind(L"IDS_", 0) == 0) label = defaultText(label);
    const double w = cairo_image_surface_get_width(p.get());
    const double h = cairo_image_surface_get_height(p.get());
    // A button 200 wide at x 200 with a label 60 wide puts the text at 270. The y given to
    // drawText is the top of the line and not a baseline.
    main.drawText(cr, label, b.x + (w - main.width(label)) / 2, b.y + h / 2 - 14);
  }
  draw(cr, load("data/gui/edit_bg.png").get(), 362, 540);
  main.drawText(cr, L"Player", 380, 548);
  draw(cr, load("data/cursors/pointer.png").get(), 600 - 25, 560 - 25);
  // The frames below are placed in desktop coordinates, so the shift has to be undone first.
  cairo_restore(cr);
  // This comes to -129, so the first 129 columns of the left frame are cut off by the picture's
  // edge. The right frame starts at 1179 and covers the last 16 columns of the screen.
  draw(cr, load("data/images/frame/left.png").get(), half - 300, 0);
  draw(cr, load("data/images/frame/right.png").get(), half + kWidth - 16, 0);
  cairo_destroy(cr);
  save(s.get(), out + "/menu_parts_wide.png");
}

// The main menu at rest: every slide at its end, the logo on its loop cel, the flowers unturned.
void mainMenu(const BitmapFont& main, const std::string& out) {
  SurfacePtr s = screen();
  cairo_t* cr = cairo_create(s.get());
  // Loads, draws and frees one picture per call. The calls below run from back to front, so moving
  // one changes what covers it.
  const auto at = [&](const std::string& path, double x, double y, double alpha = 1.0) {
    SurfacePtr p = load(path + ".png");
    cairo_set_source_surface(cr, p.get(), x, y);
    cairo_paint_with_alpha(cr, alpha);
  };
  at("data/mainmenu/bg", 0, 0);
  // The index is also the number in the file name, so the order of these pairs matters and there
  // must be ten for the loop.
  const int kFlowers[][2] = {{-82, 97}, {250, 162}, {680, 523}, {634, 213},  {853, 343},
                             {81, -93}, {387, -73}, {371, 518}, {747, -163}, {-82, 443}};
  for (int i = 0; i < 10; ++i) {
    at("data/mainmenu/flower" + std::to_string(i), kFlowers[i][0], kFlowers[i][1], 0.7);
  }
  at("data/mainmenu/clients", 457, 376);
  at("data/mainmenu/hero1", -25, 25);
  at("data/mainmenu/girl_hand", 663, 443);
  at("data/mainmenu/men_hand", 616, 394);
  // The last five places are the same as those of the exit, options, survival, relax and play
  // buttons drawn later; move a panel and its button together. The first lies behind the player
  // name.
  const int kPanels[][2] = {{639, 275}, {670, 680}, {703, 594}, {54, 672}, {22, 586}, {382, 578}};
  for (const auto& p : kPanels) at("data/mainmenu/bg_buttons", p[0], p[1]);
  at("data/mainmenu/title_bg", 543, 44);
  at("data/mainmenu/title", 552, 38);
  SurfacePtr logo = load("data/mainmenu/logo_anim.png");
  cairo_save(cr);
  cairo_rectangle(cr, 494, 105, 128, 96);
  cairo_clip(cr);
  // The clip stays at the logo's place while the sheet is drawn from y 105 - 768 = -663, which
  // brings row 8 into view.
  draw(cr, logo.get(), 494 - 0 * 128, 105 - 8 * 96);  // cel 32: column 0, row 8
  cairo_restore(cr);
  const int kShines[][2] = {{538, 27}, {752, 116}, {867, 84}, {579, 100}};
  for (int i = 0; i < 4; ++i) {
    // The files count from 1 and the array from 0, so shine1 takes the first pair.
    at("data/mainmenu/shine" + std::to_string(i + 1), kShines[i][0], kShines[i][1]);
  }
  at("data/mainmenu_bttns/b_exit", 670, 680);
  at("data/mainmenu_bttns/b_options_a", 703, 594);
  at("data/mainmenu_bttns/b_survival_lock", 54, 672);
  at("data/mainmenu_bttns/b_relax", 22, 586);
  at("data/mainmenu_bttns/b_play", 382, 578);
  at("data/mainmenu_bttns/b_change_0", 660, 318);
  const std::wstring name = L"Player";
  // Centres the name on x 791: a name 60 wide starts at 761.
  main.drawText(cr, name, 791 - main.width(name) / 2, 286);
  at("data/mainmenu_bttns/stat_infowindow", 68, 530);
  cairo_destroy(cr);
  save(s.get(), out + "/main_menu.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vantorel_review <program folder> <output folder> [stamp]\n";
    return 2;
  }
  try {
    // The font and all pictures are looked up under this folder, so it is set before the first
    // load.
    gRoot = argv[1];
    const std::string out = argv[2];
    const BitmapFont main("data/fonts/main.xml");
    logo("logo_1", out);
    logo("logo_2", out);
    title(main, out);
    menuParts(main, out);
    mainMenu(main, out);
    // Reached only when every screen was composed. After a failure the pictures already written
    // remain, but no stamp is made.
    if (argc > 3) std::ofstream(argv[3]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << "vantorel_review: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
