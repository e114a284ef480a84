/*
 * Keeps the reached level and game mode, and derives from them the level to play and its stage.
 * The requested level, the first raised level and the parameters live in registryvalues and are
 * read afresh on each query, so answers change with them. Writes to the reached level from
 * raising, setting or advancing pass through ClampReached.
 */
#include "game/data/Levels_Manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/data/Profile.h"
#include "game/data/RegistryValues.h"
#include "game/data/TXML_params.h"

namespace Plumo {

namespace {

constexpr std::int32_t kNoRequest = registryvalues::kNoRequestedLevel;
constexpr std::int32_t kDefaultLastLevel = 64;
constexpr std::int32_t kNoCap = 9999999;
// Ranges after the seventh are not compared: a level that matches none of these gets kLastStage.
constexpr std::size_t kTestedRanges = 7;
constexpr std::int32_t kLastStage = 8;

std::int32_t Requested() { return registryvalues::RequestedLevel(); }

const TXML_params* Params() { return registryvalues::Params(); }

std::int32_t CompleteLevel() {
  const TXML_params* params = Params();
  return params ? params->gameCompleteLevel : kDefaultLastLevel;
}

}  // namespace

Levels_Manager& Levels_Manager::Instance() {
  static Levels_Manager instance;
  return instance;
}

void Levels_Manager::ResetForTests() {
  Levels_Manager& manager = Instance();
  manager.KeepMapSelection = false;
  manager.mReachedLevel = 0;
  manager.mMode = GameMode::Classic;
  manager.mProfileLevel = nullptr;
}

// Works in 64 bits so that adding 1 to the largest int32 cannot overflow. One past the last level
// is allowed: with a last level of 64, 65 means that all are finished.
std::int32_t Levels_Manager::ClampReached(std::int64_t n) const {
  const std::int64_t top = std::clamp<std::int64_t>(static_cast<std::int64_t>(GetLastLevel()) + 1,
                                                    0, std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, top));
}

bool Levels_Manager::RaiseLevel(std::int32_t n) {
  const std::int32_t level = ClampReached(n);
  if (level >= mReachedLevel) mReachedLevel = level;
  std::int32_t& first = registryvalues::FirstRaisedLevel();
  // Takes the clamped level even when it is below the reached one and left that unchanged.
  if (first == -1) first = level;
  return true;
}

void Levels_Manager::SetLevel(std::int32_t n) { mReachedLevel = ClampReached(n); }

void Levels_Manager::NextLevel() {
  mReachedLevel = ClampReached(static_cast<std::int64_t>(mReachedLevel) + 1);
  registryvalues::RequestedLevel() = kNoRequest;
}

std::int32_t Levels_Manager::GetLevelToPlay() const {
  return IsReplay() ? Requested() : mReachedLevel;
}

bool Levels_Manager::IsReplay() const {
  const std::int32_t requested = Requested();
  // Requesting the reached level itself is ordinary play, not a replay.
  return requested != kNoRequest && requested != mReachedLevel;
}

std::int32_t Levels_Manager::GetCurrentLevel() const {
  return std::min(GetLevelToPlay(), CompleteLevel());
}

std::int32_t Levels_Manager::GetLastLevel() const {
  const TXML_params* params = Params();
  if (!params || params->levels.empty()) return CompleteLevel();
  return std::min(params->gameCompleteLevel, params->levels.back().end);
}

bool Levels_Manager::IsStageFirstLevel() const {
  const TXML_params* params = Params();
  if (!params) return false;
  const auto& ranges = params->levels;
  // Starts at 1 because the start of the first range does not count as entering a new stage.
  for (std::size_t k = 1; k < ranges.size(); ++k) {
    if (ranges[k].start == mReachedLevel) return true;
  }
  return false;
}

std::int32_t Levels_Manager::GetStageOfLevel(std::int32_t level) const {
  return StageOf(level, false);
}

std::int32_t Levels_Manager::StageOf(std::int32_t level, bool nested) const {
  std::int32_t examine = level;
  if (!IsClassic()) {
    const std::int32_t requested = Requested();
    // Outside classic mode the request already is a stage number, returned without a range lookup.
    if (requested != kNoRequest) return requested;
    examine =
        mProfileLevel ? mProfileLevel() : GamePlay::Profile::Instance().GetInteger(L"Level", 1);
  }
  std::int32_t cap = kNoCap;
  // Caps the current level at the stage of the final level. If level 64 completes the game and
  // lies in the third range, a reached 65 outside the ranges would give 8; the cap makes it 3. The
  // nested flag stops this inner call from asking for a cap again.
  if (!nested && (examine == -1 || examine == mReachedLevel)) cap = StageOf(CompleteLevel(), true);
  const std::int32_t test = examine == -1 ? GetCurrentLevel() : examine;

  const TXML_params* params = Params();
  // Without parameters or ranges the stage stays 1.
  std::int32_t stage = 1;
  if (params && !params->levels.empty()) {
    stage = kLastStage;
    const auto& ranges = params->levels;
    for (std::size_t k = 0; k < ranges.size() && k < kTestedRanges; ++k) {
      if (ranges[k].start <= test && test <= ranges[k].end) {
        stage = static_cast<std::int32_t>(k) + 1;
        break;
      }
    }
  }
  return std::min(stage, cap);
}

void Levels_Manager::SetProfileLevelReader(std::function<std::int32_t()> reader) {
  mProfileLevel = std::move(reader);
}

}  // namespace Plumo
