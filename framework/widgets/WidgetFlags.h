// The flag bits that steer the widget tree's walks, the modifiers that add and remove them, and
// the record handed down each walk.
#pragma once

#include <cstdint>

namespace Plumo {

enum WidgetFlags : std::int32_t {
  UpdateFlag = 1,
  MarkDirtyFlag = 2,
  DrawFlag = 4,
  ClipFlag = 8,
  AllowMouseFlag = 16,
  AllowFocusFlag = 32,
};

// Every bit but MarkDirtyFlag: the widget manager's flag set.
inline constexpr std::int32_t kDefaultWidgetFlags =
    UpdateFlag | DrawFlag | ClipFlag | AllowMouseFlag | AllowFocusFlag;

struct FlagsMod {
  std::int32_t mAddFlags = 0;
  std::int32_t mRemoveFlags = 0;

  std::int32_t Apply(std::int32_t flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

struct ModalFlags {
  std::int32_t mOverFlags = 0;   // at and above the modal widget
  std::int32_t mUnderFlags = 0;  // below it
  bool mIsOver = false;          // the walk has reached the modal widget, or there is none

  std::int32_t Effective() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

}  // namespace Plumo
