/*
 * Connects global font and picture pointers to the resource manager by name. A single table lists
 * each global with its id and group; the bind functions fill the pointers of one group, and
 * UnbindGroup sets them back to null. A group's resources have to be available from the manager
 * before it is bound, and users of a global should expect null until then.
 */
#include "game/shell/ResourceIds.h"

#include <array>

#include "framework/resources/ResourceManager.h"

// These globals own nothing. They hold plain pointers to objects kept alive by the resource
// manager, so they must be cleared when it drops the group.
Plumo::PlumoFont* FONT_ARIAL_11 = nullptr;
Plumo::PlumoFont* FONT_ARIAL_12 = nullptr;
Plumo::PlumoFont* FONT_ARIAL_18 = nullptr;
Plumo::PlumoFont* FONT_ARIAL_20 = nullptr;
Plumo::PlumoFont* FONT_TITLE = nullptr;
Plumo::PlumoFont* FONT_MAIN = nullptr;
Plumo::PlumoFont* FONT_TUTORIAL = nullptr;
Plumo::PlumoFont* FONT_BIG_GOLD = nullptr;
Plumo::PlumoFont* FONT_SILVER = nullptr;
Plumo::PlumoFont* FONT_ARIAL_GOLD_NUMS_SMALL = nullptr;
Plumo::PlumoFont* FONT_ARIAL_NUMS = nullptr;
Plumo::PlumoFont* FONT_ARIAL_SILVER_NUMS_SMALL = nullptr;
Plumo::PlumoFont* FONT_CREDITS_BLACK = nullptr;
Plumo::PlumoFont* FONT_CREDITS_WHITE = nullptr;
Plumo::PlumoFont* FONT_GOLD_NUM = nullptr;
Plumo::PlumoImage* IMAGE_GFX_CUSTOM_DRAGGING = nullptr;
Plumo::PlumoImage* IMAGE_GFX_CUSTOM_POINTER = nullptr;
Plumo::PlumoImage* IMAGE_GFX_CUSTOM_POINTER_DOWN = nullptr;
Plumo::PlumoImage* IMAGE_GFX_CUSTOM_TEXT = nullptr;
Plumo::PlumoImage* IMAGE_EDIT_BG = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_BIG_0 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_BIG_1 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_BIG_2 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_MEDIUM_0 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_MEDIUM_1 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_SMALL_0 = nullptr;
Plumo::PlumoImage* IMAGE_BUTTON_SMALL_1 = nullptr;

namespace ResourceIds {

namespace {

constexpr const wchar_t* kInit = L"Init";
constexpr const wchar_t* kMainMenu = L"MainMenu";
constexpr const wchar_t* kGui = L"GUI";

// One global: its id, the group it is bound after, and where it lives (a font or a picture).
struct Binding {
  // Exactly one of font and image is set in a row, and the bind loop uses that to choose between
  // the two lookups.
  const wchar_t* id;
  const wchar_t* group;
  Plumo::PlumoFont** font;
  Plumo::PlumoImage** image;
};

// The variable's name doubles as its resource id, so renaming a global also changes the id that is
// looked up.
#define FONT_ROW(name, group) \
  Binding { L"" #name, group, &name, nullptr }
#define IMAGE_ROW(name, group) \
  Binding { L"" #name, group, nullptr, &name }

// The size must match the rows: 15 fonts and 12 pictures. A larger number would leave rows with a
// null group, which the comparisons with a group name cannot take.
const std::array<Binding, 27> kBindings = {
    FONT_ROW(FONT_ARIAL_11, kInit),
    FONT_ROW(FONT_ARIAL_12, kInit),
    FONT_ROW(FONT_ARIAL_18, kInit),
    FONT_ROW(FONT_ARIAL_20, kInit),
    FONT_ROW(FONT_TITLE, kInit),
    FONT_ROW(FONT_MAIN, kInit),
    FONT_ROW(FONT_TUTORIAL, kInit),
    FONT_ROW(FONT_BIG_GOLD, kInit),
    FONT_ROW(FONT_SILVER, kInit),
    FONT_ROW(FONT_ARIAL_GOLD_NUMS_SMALL, kInit),
    FONT_ROW(FONT_ARIAL_NUMS, kInit),
    FONT_ROW(FONT_ARIAL_SILVER_NUMS_SMALL, kInit),
    FONT_ROW(FONT_CREDITS_BLACK, kInit),
    FONT_ROW(FONT_CREDITS_WHITE, kInit),
    FONT_ROW(FONT_GOLD_NUM, kInit),
    IMAGE_ROW(IMAGE_GFX_CUSTOM_DRAGGING, kInit),
    IMAGE_ROW(IMAGE_GFX_CUSTOM_POINTER, kInit),
    IMAGE_ROW(IMAGE_GFX_CUSTOM_POINTER_DOWN, kInit),
    IMAGE_ROW(IMAGE_GFX_CUSTOM_TEXT, kInit),
    IMAGE_ROW(IMAGE_EDIT_BG, kMainMenu),
    IMAGE_ROW(IMAGE_BUTTON_BIG_0, kGui),
    IMAGE_ROW(IMAGE_BUTTON_BIG_1, kGui),
    IMAGE_ROW(IMAGE_BUTTON_BIG_2, kGui),
    IMAGE_ROW(IMAGE_BUTTON_MEDIUM_0, kGui),
    IMAGE_ROW(IMAGE_BUTTON_MEDIUM_1, kGui),
    IMAGE_ROW(IMAGE_BUTTON_SMALL_0, kGui),
    IMAGE_ROW(IMAGE_BUTTON_SMALL_1, kGui),
};

#undef FONT_ROW
#undef IMAGE_ROW

// Walks the whole table and binds the rows of one group. A group name without rows binds nothing
// and still returns true.
bool BindGroup(Plumo::ResourceManager* manager, const std::wstring& group) {
  if (manager == nullptr) return false;
  try {
    for (const Binding& binding : kBindings) {
      if (group != binding.group) continue;
      // The manager's own reference keeps the object; ours goes at once.
      if (binding.font) {
        *binding.font = manager->GetFontThrow(binding.id).Get();
      } else {
        *binding.image = manager->GetImageThrow(binding.id).Get();
      }
    }
  } catch (const Plumo::ResourceManagerException&) {
    // The first failed lookup ends the loop. Rows bound before it keep their new pointers, so
    // false means the group may be partly bound.
    return false;
  }
  return true;
}

}  // namespace

bool BindInitResources(Plumo::ResourceManager* manager) { return BindGroup(manager, kInit); }

bool BindEditResources(Plumo::ResourceManager* manager) { return BindGroup(manager, kMainMenu); }

bool BindGuiResources(Plumo::ResourceManager* manager) { return BindGroup(manager, kGui); }

// Only the pointers are cleared; the resources themselves are not released here.
void UnbindGroup(const std::wstring& group) {
  for (const Binding& binding : kBindings) {
    // An empty group name matches every row, which clears all the globals at once.
    if (!group.empty() && group != binding.group) continue;
    if (binding.font) *binding.font = nullptr;
    if (binding.image) *binding.image = nullptr;
  }
}

}  // namespace ResourceIds
