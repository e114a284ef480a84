#include "game/menus/PauseMenuLayout.h"

#include <vector>

#include "game/menus/JsonLayoutFields.h"

namespace Plumo {

namespace {

constexpr char kFileName[] = "pausemenu.json";
constexpr std::int32_t kRaised = -50;

void point(std::vector<JsonLayoutField>& f, const char* group, const char* x, const char* y,
           LayoutPoint& p, std::int32_t adjustY = 0) {
  f.push_back({group, x, &p.x});
  f.push_back({group, y, &p.y, adjustY});
}

void picture(std::vector<JsonLayoutField>& f, const char* group, LayoutBox& b) {
  f.push_back({group, "pic_x", &b.x});
  f.push_back({group, "pic_y", &b.y});
  f.push_back({group, "pic_wid", &b.width});
  f.push_back({group, "pic_hei", &b.height});
}

std::vector<JsonLayoutField> fields(PauseMenuLayout& l) {
  std::vector<JsonLayoutField> f;
  picture(f, "Big_1", l.big);
  point(f, "Font_18", "dx", "dy", l.font18);
  point(f, "Font_36", "dx", "dy", l.font36);
  point(f, "helpText", "dx", "dy", l.optionsLabel, kRaised);
  point(f, "restartText", "dx", "dy", l.restartLabel, kRaised);
  point(f, "optionsText", "dx", "dy", l.optionsText);
  point(f, "shine1", "dx", "dy", l.shine1);
  point(f, "shine2", "dx", "dy", l.shine2);
  point(f, "coords", "theX", "theY", l.origin);
  point(f, "Title", "c_x", "c_y", l.title);
  point(f, "Resume", "x", "y", l.resume);
  point(f, "Options", "x", "y", l.helpButton);
  picture(f, "Options", l.helpPicture);
  point(f, "Help", "x", "y", l.optionsButton, kRaised);
  picture(f, "Help", l.optionsPicture);
  point(f, "Restart", "x", "y", l.restartButton, kRaised);
  picture(f, "Restart", l.restartPicture);
  point(f, "Exit", "x", "y", l.exit);
  return f;
}

}  // namespace

bool ReadPauseMenuLayout(const char* text, std::size_t size, PauseMenuLayout& layout) {
  return ReadJsonLayoutFields(kFileName, text, size, "PauseMenu", fields(layout));
}

bool LoadPauseMenuLayout(const wchar_t* path, PauseMenuLayout& layout) {
  return LoadJsonLayoutFields(kFileName, path, "PauseMenu", fields(layout));
}

}  // namespace Plumo
