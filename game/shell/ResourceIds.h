// The well-known fonts and pictures of the resource manifest as plain globals, bound once after
// their group ("Init", "MainMenu", "GUI") is loaded so that drawing code need not ask the
// resource manager. A global is valid while its group stays loaded; UnbindGroup clears it when
// the group is freed, and a null global draws nothing.
#pragma once

#include <string>

namespace Plumo {
class PlumoFont;
class PlumoImage;
class ResourceManager;
}  // namespace Plumo

extern Plumo::PlumoFont* FONT_ARIAL_11;
extern Plumo::PlumoFont* FONT_ARIAL_12;
extern Plumo::PlumoFont* FONT_ARIAL_18;
extern Plumo::PlumoFont* FONT_ARIAL_20;
extern Plumo::PlumoFont* FONT_TITLE;
extern Plumo::PlumoFont* FONT_MAIN;
extern Plumo::PlumoFont* FONT_TUTORIAL;
extern Plumo::PlumoFont* FONT_BIG_GOLD;
extern Plumo::PlumoFont* FONT_SILVER;
extern Plumo::PlumoFont* FONT_ARIAL_GOLD_NUMS_SMALL;
extern Plumo::PlumoFont* FONT_ARIAL_NUMS;
extern Plumo::PlumoFont* FONT_ARIAL_SILVER_NUMS_SMALL;
extern Plumo::PlumoFont* FONT_CREDITS_BLACK;
extern Plumo::PlumoFont* FONT_CREDITS_WHITE;
extern Plumo::PlumoFont* FONT_GOLD_NUM;
extern Plumo::PlumoImage* IMAGE_GFX_CUSTOM_DRAGGING;
extern Plumo::PlumoImage* IMAGE_GFX_CUSTOM_POINTER;
extern Plumo::PlumoImage* IMAGE_GFX_CUSTOM_POINTER_DOWN;
extern Plumo::PlumoImage* IMAGE_GFX_CUSTOM_TEXT;
extern Plumo::PlumoImage* IMAGE_EDIT_BG;
extern Plumo::PlumoImage* IMAGE_BUTTON_BIG_0;
extern Plumo::PlumoImage* IMAGE_BUTTON_BIG_1;
extern Plumo::PlumoImage* IMAGE_BUTTON_BIG_2;
extern Plumo::PlumoImage* IMAGE_BUTTON_MEDIUM_0;
extern Plumo::PlumoImage* IMAGE_BUTTON_MEDIUM_1;
extern Plumo::PlumoImage* IMAGE_BUTTON_SMALL_0;
extern Plumo::PlumoImage* IMAGE_BUTTON_SMALL_1;

namespace ResourceIds {

// Each binds the globals of its group in table order and is true when every id was found; the
// first missing id stops it with false (the globals after it keep their values). Exceptions
// other than the resource manager's pass through. A null manager binds nothing.
bool BindInitResources(Plumo::ResourceManager* manager);
bool BindEditResources(Plumo::ResourceManager* manager);
bool BindGuiResources(Plumo::ResourceManager* manager);

// Nulls the globals of the group ("Init", "MainMenu", "GUI"); an empty name nulls them all.
void UnbindGroup(const std::wstring& group);

}  // namespace ResourceIds
