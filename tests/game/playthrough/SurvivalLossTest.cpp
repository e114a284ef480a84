// Survival stage 1 left alone until twenty clients have left angry, some twenty updates to a
// drawn frame: the run is lost, nothing was earned and the time survived is saved. On the way, a
// waiting client's mood face is pictured at 0, 1 and 5 s, and the club full of angry faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/FramePng.h"

namespace playthrough {
namespace {

constexpr int kCell = 160;
// Twenty updates (200 ms) to each drawn frame.
constexpr std::int64_t kStallMs = 190;
constexpr int kFrameLimit = 40000;

int AngryFaces(TGame& level) {
  int n = 0;
  for (Plumo::Client* c : level.clientsManager->clients)
    if (c != nullptr && c->state == Plumo::Client::kInClub &&
        c->clientMoodLevel() == Plumo::Client::kAngry)
      ++n;
  return n;
}

// A square of the frame above the client's head into the sheet at column `slot`.
void CutHead(const std::vector<std::uint32_t>& frame, std::vector<std::uint32_t>& sheet, int slot,
             const Plumo::Rect& r) {
  const int x0 = r.x + r.width / 2 - kCell / 2;
  const int y0 = r.y - kCell / 2;
  for (int row = 0; row < kCell; ++row)
    for (int col = 0; col < kCell; ++col) {
      const int fx = std::clamp(x0 + col, 0, kWidth - 1);
      const int fy = std::clamp(y0 + row, 0, kHeight - 1);
      sheet[static_cast<std::size_t>(row) * kCell * 3 + slot * kCell + col] =
          frame[static_cast<std::size_t>(fy) * kWidth + fx];
    }
}

using SurvivalLossTest = PlaythroughTest;

TEST_F(SurvivalLossTest, TwentyAngryClientsLoseTheRunAndItsTimeIsSaved) {
  const auto started = std::chrono::steady_clock::now();
  // Each frame takes as long as ten updates on the way in.
  h->setPresentTime(std::int64_t{10} * 10'000'000);
  TGame* level = StartLevel(Plumo::GameMode::Survival);
  ASSERT_NE(level, nullptr);
  const gameSystem::levelsSystem::LevelRecord* record = level->GetRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(level->money, record->startMoney);

  // The first client to sit and order; its face just shown, one second on, five seconds on.
  Plumo::Client* waiting = nullptr;
  ASSERT_GE(StepUntil(6000,
                      [&] {
                        for (Plumo::Client* c : level->clientsManager->clients)
                          if (c != nullptr && c->state == Plumo::Client::kInClub && c->orderTaken &&
                              !c->moving)
                            waiting = c;
                        return waiting != nullptr;
                      }),
            0);
  std::vector<std::uint32_t> sheet(static_cast<std::size_t>(kCell) * kCell * 3, 0xFF000000u);
  CutHead(h->frame(), sheet, 0, RectOf(*waiting));
  h->step(100);
  CutHead(h->frame(), sheet, 1, RectOf(*waiting));
  h->step(400);
  CutHead(h->frame(), sheet, 2, RectOf(*waiting));
  testsupport::saveFramePng(
      sheet, kCell * 3, kCell,
      std::string(VANTOREL_DATA_DIR) + "/../review/club/mood_face_0_1_5s.png");

  // Left alone, twenty updates to a frame, until the run is lost.
  h->setPresentTime(0);
  // The stall is all updated before the next frame.
  h->setDisplayRate(testsupport::kBatchingDisplayRate);
  int mostAngry = 0;
  int frames = 0;
  for (; frames < kFrameLimit && level->stateLetter != 'l'; ++frames) {
    h->stall(kStallMs);
    h->step();
    const int angry = AngryFaces(*level);
    if (angry > mostAngry && angry >= 3) {
      mostAngry = angry;
      SaveReview("survival_angry");
    }
  }
  ASSERT_EQ(level->stateLetter, 'l') << level->angryClients << " left angry";
  EXPECT_EQ(level->angryClients, level->angryLimit);
  EXPECT_TRUE(level->stopped);
  EXPECT_EQ(level->money, record->startMoney);
  const std::wstring key =
      L"survivalLevelTime_" + std::to_wstring(Plumo::Levels_Manager::Instance().GetLevel());
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(key, -1), level->elapsed);
  const auto saved = GamePlay::Profile::Instance().ReadSavedIntegers(L"Player");
  const auto it = saved.find(key);
  ASSERT_NE(it, saved.end());
  EXPECT_EQ(it->second, level->elapsed);

  // Its result page opens; the stopped level no longer moves.
  ASSERT_TRUE(StepUntilTop("Statistic", 3000));
  const std::int32_t elapsed = level->elapsed;
  h->step(100);
  EXPECT_EQ(level->elapsed, elapsed);
  SaveReview("survival_lost");

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  RecordProperty("wall_seconds", std::to_string(seconds.count()));
  std::printf("survival loss: %d frames of %d updates, %.1f s of wall time\n", frames,
              static_cast<int>(kStallMs / 10 + 1), seconds.count());
}

}  // namespace
}  // namespace playthrough
