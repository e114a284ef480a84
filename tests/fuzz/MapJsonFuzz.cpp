// The map file reader over arbitrary text in each game mode, then every accessor of what it
// filled at the indexes around each list. Nothing may throw or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/DataLog.h"
#include "game/map/MapJsonReader.h"

namespace {

// Getters that return a pointer must give null exactly when the index is outside their list. The
// image, offset, coordinate and cost getters are only called, so for them the test is that bad
// indexes do no harm.
void touchEveryAccessor(const Plumo::MapLayout& m) {
  // Visits -1 to count + 1 and tells the visitor whether the index is inside: a count of 2 gives
  // -1, 0, 1, 2, 3, with only 0 and 1 inside. A count of 0 still gives three outside indexes.
  const auto around = [](std::int32_t count, auto visit) {
    for (std::int32_t i = -1; i <= count + 1; ++i) visit(i, i >= 0 && i < count);
  };
  around(m.GetStagePointCount(), [&](std::int32_t i, bool in) {
    if ((m.GetStagePoint(i) != nullptr) != in) std::abort();
  });
  // The stage index leaves its range too, so GetWarFogCount is also asked about absent stages, and
  // the pieces must agree with whatever count it returns.
  around(m.GetStageCount(), [&](std::int32_t s, bool) {
    around(m.GetWarFogCount(s), [&](std::int32_t f, bool in) {
      if ((m.GetWarFogPiece(s, f) != nullptr) != in) std::abort();
    });
  });
  around(m.GetStageCoverCount(), [&](std::int32_t s, bool in) {
    if ((m.GetStageCover(s) != nullptr) != in) std::abort();
  });
  around(m.GetStageHumanListCount(), [&](std::int32_t s, bool) {
    around(m.GetStageHumanCount(s), [&](std::int32_t h, bool in) {
      if ((m.GetStageHuman(s, h) != nullptr) != in) std::abort();
    });
  });
  around(m.GetStagePictureCount(), [&](std::int32_t s, bool) {
    m.GetStagePointImage(s);
    m.GetStagePointOverImage(s);
    m.GetStagePointNextImage(s);
    m.GetStagePointNextOverImage(s);
    m.GetStagePointIncompleteImage(s);
  });
  around(m.GetStageRewardCount(), [&](std::int32_t s, bool) { m.GetStageRewardImage(s); });
  around(static_cast<std::int32_t>(m.mStageRewardOffsets.size()),
         [&](std::int32_t s, bool) { m.GetStageRewardOffset(s); });
  around(m.GetStageTitleCount(), [&](std::int32_t s, bool) { m.GetStageTitleImage(s); });
  around(static_cast<std::int32_t>(m.mStageTitleCoords.size()),
         [&](std::int32_t s, bool) { m.GetStageTitleCoords(s); });
  around(m.GetStageBlockerCount(), [&](std::int32_t s, bool) { m.GetStageBlockerCoords(s); });
  around(m.GetRelaxStageCostCount(), [&](std::int32_t s, bool) { m.GetRelaxStageCost(s); });
  // No count is asked for here; the fixed 12 makes the indexes run from -1 to 13.
  around(12, [&](std::int32_t s, bool) { m.GetInfoTextOffset(s); });
  // This must hold for a default layout as well, since it is checked even when parsing failed.
  if (m.mStarCounterSteps < 1 || m.mStarCounterDelay < 0) std::abort();
}

}  // namespace

// Each mode gets its own context, reader and layout, so what one mode filled cannot hide a gap in
// another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  for (const Plumo::GameMode mode :
       {Plumo::GameMode::Classic, Plumo::GameMode::Survival, Plumo::GameMode::Relax}) {
    Plumo::MapReadContext context;
    context.mode = mode;
    // The first byte gives a level from 0 to 1020 in steps of 4. Empty input may come with a null
    // pointer, so the size is tested before the byte is read.
    context.profileLevel = size > 0 ? data[0] * 4 : 1;
    context.storyName = [](std::int32_t n) { return std::to_wstring(n); };
    Plumo::MapJsonReader reader(context);
    Plumo::MapLayout layout;
    // Apply runs only after a successful Parse; otherwise the accessors below see the layout as
    // constructed.
    if (reader.Parse(text, size)) reader.Apply(layout);
    touchEveryAccessor(layout);
  }
  Plumo::TakeDataProblems();
  return 0;
}
