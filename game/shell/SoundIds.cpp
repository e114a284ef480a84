/*
 * Ties each sound key's text to the global variable that holds its current sound id. The table
 * reader turns a key's text into an index with FindKey, then stores the entry's id through
 * Variable at that index, and game code reads the global directly. The index is the shared
 * currency: it is the position in kKeys, the start value of the variable and the value ResetAll
 * restores. The variables are plain integers without locking, so they should be written before
 * other threads read them.
 */
#include "game/shell/SoundIds.h"

#include <cwchar>

namespace SoundIds {

// These start values must run 0 to 57 in the order of kKeys, since ResetAll writes positions back:
// Smile starts at 13 and is entry 13 of the table.
std::int32_t Attract_star_add = 0;
std::int32_t Task_compl = 1;
std::int32_t Anti_smile = 2;
std::int32_t Button_Over = 3;
std::int32_t Button_Click = 4;
std::int32_t Burger_take = 5;
std::int32_t Burger_put = 6;
std::int32_t SimpleFood_take = 7;
std::int32_t SimpleFood_put = 8;
std::int32_t Level_complete = 9;
std::int32_t Level_start = 10;
std::int32_t Money_fly = 11;
std::int32_t Money_not_enough = 12;
std::int32_t Smile = 13;
std::int32_t Food_fly = 14;
std::int32_t Upgrade1 = 15;
std::int32_t Upgrade2 = 16;
std::int32_t Upgrade3 = 17;
std::int32_t FoodUpg_process = 18;
std::int32_t FoodUpg_compl = 19;
std::int32_t Recycle = 20;
std::int32_t Stove_compl = 21;
std::int32_t Stove_process = 22;
std::int32_t SimpleFood_ice_process = 23;
std::int32_t SimpleFood_cake_process = 24;
std::int32_t SimpleFood_juice_process = 25;
std::int32_t SimpleFood_potato_process = 26;
std::int32_t SimpleFood_tea_process = 27;
std::int32_t SimpleFood_cocktail_process = 28;
std::int32_t SimpleFood_lollipop_process = 29;
std::int32_t SimpleFood_candyfloss_process = 30;
std::int32_t Mini_Bonus = 31;
std::int32_t SimpleFood_ice_done = 32;
std::int32_t SimpleFood_cake_done = 33;
std::int32_t SimpleFood_juice_done = 34;
std::int32_t SimpleFood_potato_done = 35;
std::int32_t SimpleFood_tea_done = 36;
std::int32_t SimpleFood_cocktail_done = 37;
std::int32_t SimpleFood_lollipop_done = 38;
std::int32_t SimpleFood_candyfloss_done = 39;
std::int32_t Bonus_coffee = 40;
std::int32_t Bonus_music = 41;
std::int32_t Bonus_candies = 42;
std::int32_t New_staff = 43;
std::int32_t Staff_deselect = 44;
std::int32_t Staff_error_put = 45;
std::int32_t Staff_select = 46;
std::int32_t Staff_2_deselect = 47;
std::int32_t Staff_2_error_put = 48;
std::int32_t Staff_2_select = 49;
std::int32_t Map_Bonus_take = 50;
std::int32_t Map_Line_up = 51;
std::int32_t Map_Score_up = 52;
std::int32_t Map_New_Stage = 53;
std::int32_t Stat_Silver_cup = 54;
std::int32_t Stat_Golden_cup = 55;
std::int32_t Stat_Smile = 56;
std::int32_t Stat_Score = 57;

namespace {

// One key in both text widths with its variable; the narrow form serves KeyName, the wide one is
// compared in FindKey.
struct Key {
  const char* name;
  const wchar_t* wideName;
  std::int32_t* variable;
};

// Builds all three fields from one token, so text and variable cannot drift apart:
// SOUND_KEY(Smile) gives "Smile", L"Smile" and &Smile. Renaming a variable therefore also changes
// the key that is looked up.
#define SOUND_KEY(name) \
  { #name, L## #name, &name }
// A new key needs its variable, its line here at the same position and a higher kKeyCount. Too
// many lines do not compile, but too few leave null entries at the end, which FindKey and ResetAll
// would dereference.
const Key kKeys[kKeyCount] = {
    SOUND_KEY(Attract_star_add),
    SOUND_KEY(Task_compl),
    SOUND_KEY(Anti_smile),
    SOUND_KEY(Button_Over),
    SOUND_KEY(Button_Click),
    SOUND_KEY(Burger_take),
    SOUND_KEY(Burger_put),
    SOUND_KEY(SimpleFood_take),
    SOUND_KEY(SimpleFood_put),
    SOUND_KEY(Level_complete),
    SOUND_KEY(Level_start),
    SOUND_KEY(Money_fly),
    SOUND_KEY(Money_not_enough),
    SOUND_KEY(Smile),
    SOUND_KEY(Food_fly),
    SOUND_KEY(Upgrade1),
    SOUND_KEY(Upgrade2),
    SOUND_KEY(Upgrade3),
    SOUND_KEY(FoodUpg_process),
    SOUND_KEY(FoodUpg_compl),
    SOUND_KEY(Recycle),
    SOUND_KEY(Stove_compl),
    SOUND_KEY(Stove_process),
    SOUND_KEY(SimpleFood_ice_process),
    SOUND_KEY(SimpleFood_cake_process),
    SOUND_KEY(SimpleFood_juice_process),
    SOUND_KEY(SimpleFood_potato_process),
    SOUND_KEY(SimpleFood_tea_process),
    SOUND_KEY(SimpleFood_cocktail_process),
    SOUND_KEY(SimpleFood_lollipop_process),
    SOUND_KEY(SimpleFood_candyfloss_process),
    SOUND_KEY(Mini_Bonus),
    SOUND_KEY(SimpleFood_ice_done),
    SOUND_KEY(SimpleFood_cake_done),
    SOUND_KEY(SimpleFood_juice_done),
    SOUND_KEY(SimpleFood_potato_done),
    SOUND_KEY(SimpleFood_tea_done),
    SOUND_KEY(SimpleFood_cocktail_done),
    SOUND_KEY(SimpleFood_lollipop_done),
    SOUND_KEY(SimpleFood_candyfloss_done),
    SOUND_KEY(Bonus_coffee),
    SOUND_KEY(Bonus_music),
    SOUND_KEY(Bonus_candies),
    SOUND_KEY(New_staff),
    SOUND_KEY(Staff_deselect),
    SOUND_KEY(Staff_error_put),
    SOUND_KEY(Staff_select),
    SOUND_KEY(Staff_2_deselect),
    SOUND_KEY(Staff_2_error_put),
    SOUND_KEY(Staff_2_select),
    SOUND_KEY(Map_Bonus_take),
    SOUND_KEY(Map_Line_up),
    SOUND_KEY(Map_Score_up),
    SOUND_KEY(Map_New_Stage),
    SOUND_KEY(Stat_Silver_cup),
    SOUND_KEY(Stat_Golden_cup),
    SOUND_KEY(Stat_Smile),
    SOUND_KEY(Stat_Score),
};
#undef SOUND_KEY

}  // namespace

const char* KeyName(std::size_t index) { return index < kKeyCount ? kKeys[index].name : nullptr; }

// Hands out the global itself, so a write through the pointer is seen at once by code that names
// the sound.
std::int32_t* Variable(std::size_t index) {
  return index < kKeyCount ? kKeys[index].variable : nullptr;
}

// A linear search with an exact, case-sensitive comparison; name must not be null, as wcscmp reads
// it unchecked.
std::int32_t FindKey(const wchar_t* name) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (std::wcscmp(kKeys[i].wideName, name) == 0) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Relies on position and id being the same number, and discards whatever ids were stored through
// Variable.
void ResetAll() {
  for (std::size_t i = 0; i < kKeyCount; ++i) *kKeys[i].variable = static_cast<std::int32_t>(i);
}

}  // namespace SoundIds
