#include "game/menus/OptionsLayout.h"

#include <vector>

#include "game/menus/JsonLayoutFields.h"

namespace Plumo {

namespace {

constexpr char kFileName[] = "options.json";

void point(std::vector<JsonLayoutField>& f, const char* group, const char* x, const char* y,
           LayoutPoint& p) {
  f.push_back({group, x, &p.x});
  f.push_back({group, y, &p.y});
}

void box(std::vector<JsonLayoutField>& f, const char* group, const char* x, const char* y,
         const char* w, const char* h, LayoutBox& b) {
  f.push_back({group, x, &b.x});
  f.push_back({group, y, &b.y});
  f.push_back({group, w, &b.width});
  f.push_back({group, h, &b.height});
}

std::vector<JsonLayoutField> fields(OptionsLayout& l) {
  std::vector<JsonLayoutField> f;
  point(f, "coords", "theX", "theY", l.origin);
  box(f, "Medium_0", "pic_x", "pic_y", "pic_wid", "pic_hei", l.medium0);
  box(f, "Medium_1", "pic_x", "pic_y", "pic_wid", "pic_hei", l.medium1);
  point(f, "Font_18", "dx", "dy", l.font18);
  point(f, "Font_36", "dx", "dy", l.font36);
  point(f, "Texts", "options_x", "options_y", l.title);
  point(f, "Texts", "music_x", "music_y", l.musicText);
  point(f, "Texts", "sound_x", "sound_y", l.soundText);
  point(f, "Texts", "voice_x", "voice_y", l.voiceText);
  point(f, "Texts", "h_mode_x", "h_mode_y", l.modeText);
  point(f, "Texts", "f_scr_x", "f_scr_y", l.fullScreenText);
  point(f, "Texts", "w_scr_x", "w_scr_y", l.wideScreenText);
  point(f, "Texts", "a_mute_x", "a_mute_y", l.muteText);
  point(f, "Texts", "custom_x", "custom_y", l.cursorText);
  box(f, "Sliders", "music_x", "music_y", "music_wid", "music_hei", l.music);
  box(f, "Sliders", "sound_x", "sound_y", "sound_wid", "sound_hei", l.sound);
  box(f, "Sliders", "voice_x", "voice_y", "voice_wid", "voice_hei", l.voice);
  point(f, "CheckBoxes", "h_mode_x", "h_mode_y", l.modeBox);
  point(f, "CheckBoxes", "f_scr_x", "f_scr_y", l.fullScreenBox);
  point(f, "CheckBoxes", "w_scr_x", "w_scr_y", l.wideScreenBox);
  point(f, "CheckBoxes", "a_mute_x", "a_mute_y", l.muteBox);
  point(f, "CheckBoxes", "custom_cursor_x", "custom_cursor_y", l.cursorBox);
  box(f, "CheckBoxes", "pic_x", "pic_y", "pic_wid", "pic_hei", l.boxPicture);
  point(f, "Button", "but_x", "but_y", l.ok);
  point(f, "Button", "credits_but_x", "credits_but_y", l.credits);
  return f;
}

}  // namespace

bool ReadOptionsLayout(const char* text, std::size_t size, OptionsLayout& layout) {
  return ReadJsonLayoutFields(kFileName, text, size, "Options", fields(layout));
}

bool LoadOptionsLayout(const wchar_t* path, OptionsLayout& layout) {
  return LoadJsonLayoutFields(kFileName, path, "Options", fields(layout));
}

}  // namespace Plumo
