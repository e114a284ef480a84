// Every level lesson step that asks for a click, with what takes that same click on the running
// level once the lesson is over: the step's rectangle must lie on it, so that the click the
// lesson teaches is the one that works afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/widgets/Rect.h"
#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/tutorial/tutorial.h"

namespace lessonclicks {

// Inside: every point of the rectangle takes the click. Middle: its middle does (a client, whose
// size its look decides, and the plate that the level lays over the juice machine).
enum class Fit { Inside, Middle };

using RectOf = std::function<std::optional<Plumo::Rect>(TGame&)>;

struct Taker {
  std::string what;
  Fit fit;
  RectOf rect;
};

inline Plumo::TDevice* FirstOfKind(TGame& level, std::int32_t kind) {
  return level.deviceSystem ? level.deviceSystem->FindDeviceOfKind(kind) : nullptr;
}

// The device's sign: an empty hand's click on the device counts only there.
inline RectOf SignOf(std::int32_t kind) {
  return [kind](TGame& level) -> std::optional<Plumo::Rect> {
    Plumo::TDevice* device = FirstOfKind(level, kind);
    if (device == nullptr) return std::nullopt;
    return device->hoverRect;
  };
}

// The device's square, where a carried client is put down.
inline RectOf SquareOf(std::int32_t kind) {
  return [kind](TGame& level) -> std::optional<Plumo::Rect> {
    Plumo::TDevice* device = FirstOfKind(level, kind);
    if (device == nullptr) return std::nullopt;
    return device->GetRect();
  };
}

// The figure of the client at the device, where a click on a client lands.
inline RectOf ClientAt(std::int32_t kind) {
  return [kind](TGame& level) -> std::optional<Plumo::Rect> {
    Plumo::TDevice* device = FirstOfKind(level, kind);
    if (device == nullptr || device->client == nullptr) return std::nullopt;
    const Plumo::Client& client = *device->client;
    float left = 0.0f, top = 0.0f;
    client.FootToTopLeft(left, top);
    return Plumo::Rect(Plumo::TruncFloat(left) + client.offsetX,
                       Plumo::TruncFloat(top) + client.offsetY, client.width, client.height);
  };
}

// The finished juice lying on the machine.
inline RectOf JuiceOn(std::int32_t kind) {
  return [kind](TGame& level) -> std::optional<Plumo::Rect> {
    Plumo::TDevice* machine = FirstOfKind(level, kind);
    Plumo::HandObject* juice =
        machine != nullptr ? level.FindHandObjectById(machine->handObjectId) : nullptr;
    if (juice == nullptr) return std::nullopt;
    return juice->GetRect();
  };
}

inline std::optional<Plumo::Rect> StaffButton(TGame& level) {
  if (level.uiFolderManager == nullptr || level.uiFolderManager->folders.empty())
    return std::nullopt;
  return level.uiFolderManager->folders.front()->GetRect();
}

inline const std::map<std::string, Taker>& Takers() {
  constexpr std::int32_t kArticle = Plumo::DeviceSystem::kTypeArticle;
  constexpr std::int32_t kBoxingRobot = 3, kRelaxChair = 7, kRunningTrack = 9;
  constexpr std::int32_t kWalkingTrack = 10, kJuice = 21;
  static const std::map<std::string, Taker> takers = {
      {"GAME_FIRST_TUTORIAL_CLICK_ON_CLIENT",
       {"the seated client", Fit::Middle, ClientAt(kArticle)}},
      {"GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK",
       {"the running track", Fit::Inside, SquareOf(kRunningTrack)}},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON",
       {"the running track's sign", Fit::Inside, SignOf(kRunningTrack)}},
      {"GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER",
       {"the running client", Fit::Middle, ClientAt(kRunningTrack)}},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT",
       {"the seated client", Fit::Middle, ClientAt(kArticle)}},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK",
       {"the walking track", Fit::Inside, SquareOf(kWalkingTrack)}},
      {"GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING",
       {"the walking track's sign", Fit::Inside, SignOf(kWalkingTrack)}},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT",
       {"the seated client", Fit::Middle, ClientAt(kArticle)}},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR",
       {"the relax chair", Fit::Inside, SquareOf(kRelaxChair)}},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_START_COOKING",
       {"the juice machine's sign", Fit::Middle, SignOf(kJuice)}},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT",
       {"the finished juice", Fit::Inside, JuiceOn(kJuice)}},
      {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION",
       {"the staff button", Fit::Inside, StaffButton}},
      {"GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED",
       {"the walking track's sign", Fit::Inside, SignOf(kWalkingTrack)}},
      {"GAME_FIFTH_TUTORIAL_BUY_BOXING_ROBOT",
       {"the boxing robot's sign", Fit::Inside, SignOf(kBoxingRobot)}},
  };
  return takers;
}

template <class R>
std::string Text(const R& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         ", " + std::to_string(r.height) + ")";
}

// The step's rectangle lies on what takes its click on the level. A step with a rectangle that the
// table does not know fails: every lesson click must be checked.
inline void ExpectRectangleOnItsTaker(TGame& level, const gameSystem::tutorial::Step& step) {
  if (!step.haveRect) return;
  const auto found = Takers().find(step.name);
  ASSERT_NE(found, Takers().end()) << step.name << ": a lesson click with no known taker";
  const Taker& taker = found->second;
  const std::optional<Plumo::Rect> on = taker.rect(level);
  ASSERT_TRUE(on.has_value()) << step.name << ": " << taker.what << " is not on the level";
  const auto& r = step.clickingRect;
  const Plumo::Rect& t = *on;
  const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const bool middle = t.x <= cx && cx < t.x + t.width && t.y <= cy && cy < t.y + t.height;
  const bool inside = t.x <= r.x && t.y <= r.y && r.x + r.width <= t.x + t.width &&
                      r.y + r.height <= t.y + t.height;
  EXPECT_TRUE(taker.fit == Fit::Inside ? inside : middle)
      << step.name << ": the rectangle " << Text(r)
      << (taker.fit == Fit::Inside ? " leaves " : " misses ") << taker.what << " " << Text(t);
}

}  // namespace lessonclicks
