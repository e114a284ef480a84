/*
 * Shared helpers that fetch pictures, texts and slot values for the bonus windows. They fall back
 * to an empty picture, an empty text or a size of 0 when the application or the item is absent, so
 * callers can lay out and load without checking first.
 */
#include "game/devices/bonus_ui/BonusUiSupport.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"

namespace gameSystem {

BonusPicture LoadBonusPicture(const std::string& path) {
  Plumo::SharedImageCache* cache = Plumo::gApp ? Plumo::gApp->GetSharedImageCache() : nullptr;
  if (cache == nullptr) return {};
  return cache->GetSharedImage(path, std::string(), true);
}

BonusPicture LoadBonusIcon(std::int32_t uid) {
  return LoadBonusPicture("data/bonuses/icons/" + std::to_string(uid));
}

std::int32_t PictureWidth(const BonusPicture& picture) {
  Plumo::PlumoImage* image = picture.Get();
  return image != nullptr ? image->GetWidth() : 0;
}

std::int32_t PictureHeight(const BonusPicture& picture) {
  Plumo::PlumoImage* image = picture.Get();
  return image != nullptr ? image->GetHeight() : 0;
}

std::wstring BonusText(const std::wstring& key) {
  Plumo::PlumoProperties* strings = Plumo::gApp ? Plumo::gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key, std::wstring()) : std::wstring();
}

std::wstring BonusSlotKey(std::int32_t n) {
  // The mode is asked for on each call, so slots read in one mode and saved in another would go to
  // the other mode's keys. A mode that is neither classic nor relax uses the survival keys.
  const Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const wchar_t* prefix = levels.IsClassic() ? L"bonus_slot_"
                          : levels.IsRelax() ? L"relax_bonus_slot_"
                                             : L"survival_bonus_slot_";
  return prefix + std::to_wstring(n);
}

std::array<std::int32_t, 3> ReadBonusSlots() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  std::array<std::int32_t, 3> values{};
  // Index 0 holds slot 1: array positions run from 0, profile keys from 1.
  for (std::int32_t i = 0; i < 3; ++i) values[i] = profile.GetInteger(BonusSlotKey(i + 1), -1);
  return values;
}

}  // namespace gameSystem
