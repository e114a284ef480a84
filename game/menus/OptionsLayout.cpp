/*
 * Fills an OptionsLayout from JSON by tying each group and pair or quartet of keys to a member of
 * the struct. Both entry points, one for text in memory and one for a path, build the same table
 * and hand it to the shared layout reader, so they accept the same keys.
 */
#include "game/menus/OptionsLayout.h"

#include <vector>

#include "game/menus/JsonLayoutFields.h"

namespace Plumo {

namespace {

constexpr char kOptionsFileName[] = "options.json";

// The entries write through to the layout passed in, so the table must not outlive it. A new place
// needs a member in OptionsLayout and a line here.
std::vector<JsonLayoutField> optionsFields(OptionsLayout& l) {
  std::vector<JsonLayoutField> f;
  AddLayoutPoint(f, "coords", "theX", "theY", l.origin);
  AddLayoutBox(f, "Medium_0", "pic_x", "pic_y", "pic_wid", "pic_hei", l.medium0);
  AddLayoutBox(f, "Medium_1", "pic_x", "pic_y", "pic_wid", "pic_hei", l.medium1);
  AddLayoutPoint(f, "Font_18", "dx", "dy", l.font18);
  AddLayoutPoint(f, "Font_36", "dx", "dy", l.font36);
  AddLayoutPoint(f, "Texts", "options_x", "options_y", l.title);
  AddLayoutPoint(f, "Texts", "music_x", "music_y", l.musicText);
  AddLayoutPoint(f, "Texts", "sound_x", "sound_y", l.soundText);
  AddLayoutPoint(f, "Texts", "voice_x", "voice_y", l.voiceText);
  AddLayoutPoint(f, "Texts", "h_mode_x", "h_mode_y", l.modeText);
  AddLayoutPoint(f, "Texts", "f_scr_x", "f_scr_y", l.fullScreenText);
  AddLayoutPoint(f, "Texts", "w_scr_x", "w_scr_y", l.wideScreenText);
  AddLayoutPoint(f, "Texts", "a_mute_x", "a_mute_y", l.muteText);
  AddLayoutPoint(f, "Texts", "custom_x", "custom_y", l.cursorText);
  AddLayoutBox(f, "Sliders", "music_x", "music_y", "music_wid", "music_hei", l.music);
  AddLayoutBox(f, "Sliders", "sound_x", "sound_y", "sound_wid", "sound_hei", l.sound);
  AddLayoutBox(f, "Sliders", "voice_x", "voice_y", "voice_wid", "voice_hei", l.voice);
  // Key names repeat between groups, so the group decides the target: h_mode_x under "Texts" goes
  // to modeText, under "CheckBoxes" to modeBox. The cursor keys differ, custom_x for the label and
  // custom_cursor_x for the box.
  AddLayoutPoint(f, "CheckBoxes", "h_mode_x", "h_mode_y", l.modeBox);
  AddLayoutPoint(f, "CheckBoxes", "f_scr_x", "f_scr_y", l.fullScreenBox);
  AddLayoutPoint(f, "CheckBoxes", "w_scr_x", "w_scr_y", l.wideScreenBox);
  AddLayoutPoint(f, "CheckBoxes", "a_mute_x", "a_mute_y", l.muteBox);
  AddLayoutPoint(f, "CheckBoxes", "custom_cursor_x", "custom_cursor_y", l.cursorBox);
  AddLayoutBox(f, "CheckBoxes", "pic_x", "pic_y", "pic_wid", "pic_hei", l.boxPicture);
  AddLayoutPoint(f, "Button", "but_x", "but_y", l.ok);
  AddLayoutPoint(f, "Button", "credits_but_x", "credits_but_y", l.credits);
  return f;
}

}  // namespace

bool ReadOptionsLayout(const char* text, std::size_t size, OptionsLayout& layout) {
  return ReadJsonLayoutFields(kOptionsFileName, text, size, "Options", optionsFields(layout));
}

bool LoadOptionsLayout(const wchar_t* path, OptionsLayout& layout) {
  return LoadJsonLayoutFields(kOptionsFileName, path, "Options", optionsFields(layout));
}

}  // namespace Plumo
