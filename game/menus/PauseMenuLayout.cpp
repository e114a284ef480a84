/*
 * Maps the groups of pausemenu.json onto a PauseMenuLayout through one field table, used both for
 * text in memory and for a file.
 */
#include "game/menus/PauseMenuLayout.h"

#include <vector>

#include "game/menus/JsonLayoutFields.h"

namespace Plumo {

namespace {

constexpr char kPauseMenuFileName[] = "pausemenu.json";
// Given to the Options and Restart labels and to their buttons alike; changing it for one alone
// would part a label from its button.
constexpr std::int32_t kRaised = -50;

void picture(std::vector<JsonLayoutField>& f, const char* group, LayoutBox& b) {
  AddLayoutBox(f, group, "pic_x", "pic_y", "pic_wid", "pic_hei", b);
}

// Some names cross over. The "Help" group places the Options button and "helpText" its label,
// while the "Options" group places the help button. To move Options on screen, edit "Help". Button
// groups are read twice, for the place and for the picture cut.
std::vector<JsonLayoutField> pauseMenuFields(PauseMenuLayout& l) {
  std::vector<JsonLayoutField> f;
  picture(f, "Big_1", l.big);
  AddLayoutPoint(f, "Font_18", "dx", "dy", l.font18);
  AddLayoutPoint(f, "Font_36", "dx", "dy", l.font36);
  AddLayoutPoint(f, "helpText", "dx", "dy", l.optionsLabel, kRaised);
  AddLayoutPoint(f, "restartText", "dx", "dy", l.restartLabel, kRaised);
  AddLayoutPoint(f, "optionsText", "dx", "dy", l.optionsText);
  AddLayoutPoint(f, "shine1", "dx", "dy", l.shine1);
  AddLayoutPoint(f, "shine2", "dx", "dy", l.shine2);
  AddLayoutPoint(f, "coords", "theX", "theY", l.origin);
  AddLayoutPoint(f, "Title", "c_x", "c_y", l.title);
  AddLayoutPoint(f, "Resume", "x", "y", l.resume);
  AddLayoutPoint(f, "Options", "x", "y", l.helpButton);
  picture(f, "Options", l.helpPicture);
  AddLayoutPoint(f, "Help", "x", "y", l.optionsButton, kRaised);
  picture(f, "Help", l.optionsPicture);
  AddLayoutPoint(f, "Restart", "x", "y", l.restartButton, kRaised);
  picture(f, "Restart", l.restartPicture);
  AddLayoutPoint(f, "Exit", "x", "y", l.exit);
  return f;
}

}  // namespace

bool ReadPauseMenuLayout(const char* text, std::size_t size, PauseMenuLayout& layout) {
  return ReadJsonLayoutFields(kPauseMenuFileName, text, size, "PauseMenu", pauseMenuFields(layout));
}

bool LoadPauseMenuLayout(const wchar_t* path, PauseMenuLayout& layout) {
  return LoadJsonLayoutFields(kPauseMenuFileName, path, "PauseMenu", pauseMenuFields(layout));
}

}  // namespace Plumo
