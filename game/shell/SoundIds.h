// The sound ids through which game code names its sounds: one variable per key of the sound
// table, passed to TAudio::PlaySample. Each starts at its own key's id, so a key the table file
// lacks finds no entry and plays nothing; the table reader sets it when it reads the key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SoundIds {

inline constexpr std::size_t kKeyCount = 58;

extern std::int32_t Attract_star_add;
extern std::int32_t Task_compl;
extern std::int32_t Anti_smile;
extern std::int32_t Button_Over;
extern std::int32_t Button_Click;
extern std::int32_t Burger_take;
extern std::int32_t Burger_put;
extern std::int32_t SimpleFood_take;
extern std::int32_t SimpleFood_put;
extern std::int32_t Level_complete;
extern std::int32_t Level_start;
extern std::int32_t Money_fly;
extern std::int32_t Money_not_enough;
extern std::int32_t Smile;
extern std::int32_t Food_fly;
extern std::int32_t Upgrade1;
extern std::int32_t Upgrade2;
extern std::int32_t Upgrade3;
extern std::int32_t FoodUpg_process;
extern std::int32_t FoodUpg_compl;
extern std::int32_t Recycle;
extern std::int32_t Stove_compl;
extern std::int32_t Stove_process;
extern std::int32_t SimpleFood_ice_process;
extern std::int32_t SimpleFood_cake_process;
extern std::int32_t SimpleFood_juice_process;
extern std::int32_t SimpleFood_potato_process;
extern std::int32_t SimpleFood_tea_process;
extern std::int32_t SimpleFood_cocktail_process;
extern std::int32_t SimpleFood_lollipop_process;
extern std::int32_t SimpleFood_candyfloss_process;
extern std::int32_t Mini_Bonus;
extern std::int32_t SimpleFood_ice_done;
extern std::int32_t SimpleFood_cake_done;
extern std::int32_t SimpleFood_juice_done;
extern std::int32_t SimpleFood_potato_done;
extern std::int32_t SimpleFood_tea_done;
extern std::int32_t SimpleFood_cocktail_done;
extern std::int32_t SimpleFood_lollipop_done;
extern std::int32_t SimpleFood_candyfloss_done;
extern std::int32_t Bonus_coffee;
extern std::int32_t Bonus_music;
extern std::int32_t Bonus_candies;
extern std::int32_t New_staff;
extern std::int32_t Staff_deselect;
extern std::int32_t Staff_error_put;
extern std::int32_t Staff_select;
extern std::int32_t Staff_2_deselect;
extern std::int32_t Staff_2_error_put;
extern std::int32_t Staff_2_select;
extern std::int32_t Map_Bonus_take;
extern std::int32_t Map_Line_up;
extern std::int32_t Map_Score_up;
extern std::int32_t Map_New_Stage;
extern std::int32_t Stat_Silver_cup;
extern std::int32_t Stat_Golden_cup;
extern std::int32_t Stat_Smile;
extern std::int32_t Stat_Score;

// The key of sound id index (0..57) as written in the table file; null outside the range.
const char* KeyName(std::size_t index);
// The variable of the key with that index; null outside the range.
std::int32_t* Variable(std::size_t index);
// The index of the key spelled exactly so, or -1.
std::int32_t FindKey(const wchar_t* name);
// Every variable back to its own key's id.
void ResetAll();

}  // namespace SoundIds
