// How an image's cels animate: kind, delays, an optional map from steps to cels and the length of
// one pass. Copied by value.
#pragma once

#include <cstdint>
#include <vector>

namespace Plumo {

class ImageAnimation {
 public:
  enum Kind : std::int32_t { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };

  // Fills the record for a sheet of celCount cels: cel count, ping-pong map, first and last
  // delays, total time.
  void Compute(std::int32_t celCount, std::int32_t beginDelay, std::int32_t endDelay);
  // The cel shown at time t (in the delays' unit).
  std::int32_t GetCel(std::int32_t time) const;

  std::int32_t mKind = kNone;
  std::int32_t mFrameDelay = 1;
  std::int32_t mCelCount = 1;
  std::vector<std::int32_t> mFrameDelays;
  std::vector<std::int32_t> mFrameMap;
  std::int32_t mTotalTime = 0;
};

}  // namespace Plumo
