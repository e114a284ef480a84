// The level's answers to the tutorial's step messages: it does in the club what the step asked
// the player to do, then moves the tutorial on, closes its window, marks the part done and
// stores the position.
#include <functional>
#include <map>
#include <string>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/tutorial/tutorial.h"

namespace {

using Plumo::TDevice;

constexpr std::int32_t kBoxingRobot = 3;
constexpr std::int32_t kRelaxChair = 7;
constexpr std::int32_t kRunningTrack = 9;
constexpr std::int32_t kWalkingTrack = 10;
constexpr std::int32_t kJuice = 21;
// The two buttons differ only in sign; both values go unchanged to the level's MouseDown and
// MouseUp.
constexpr std::int32_t kLeft = 1;
constexpr std::int32_t kRight = -1;
// The juice machine's plate where its finished juice lies.
constexpr std::int32_t kJuicePlateSize = 48;

// Fetches the singleton on every call, so the helpers below keep no state and the handlers can use
// them without capturing anything.
gameSystem::tutorial& Lesson() { return gameSystem::tutorial::Instance(); }
void Advance() { Lesson().NextStep(); }
void Close() { Lesson().SendMessage("Closing"); }
void Store() { Lesson().Skip(); }
void Mark(const char* name) { Lesson().MarkDone(name); }

// Wraps the level for the length of one message. It holds nothing but the level reference, so
// nothing carries over to the next message; whatever must last is written to the level, its
// devices, the profile or the tutorial.
class Rows {
 public:
  explicit Rows(TGame& level) : mLevel(level) {}

  // Null also stands for a level without a device system, so callers need a single test before
  // they fall back to a plain click.
  TDevice* First(std::int32_t kind) const {
    return mLevel.deviceSystem ? mLevel.deviceSystem->FindDeviceOfKind(kind) : nullptr;
  }
  // Presses at the point the level holds in moveX and moveY, because a tutorial message carries no
  // coordinates of its own.
  void Click(std::int32_t button) { mLevel.MouseDown(mLevel.moveX, mLevel.moveY, button); }
  bool TakesClicks() const { return !mLevel.won && !mLevel.startBannerActive; }
  void Release(std::int32_t button) { mLevel.MouseUp(mLevel.moveX, mLevel.moveY, button); }
  void CallStaff(TDevice& device) {
    if (mLevel.deviceSystem) mLevel.deviceSystem->AddToStaffQueue(&device);
  }

  // The player's pick of the client; a client that refuses clicks keeps the step.
  static bool Select(Plumo::Client& client) {
    // Tested before the click, so false means the client was not touched and the caller can return
    // without advancing.
    if (client.locked) return false;
    client.HandleClick();
    return true;
  }
  Plumo::Client* Selected() const {
    return mLevel.clientsManager ? mLevel.clientsManager->heldClient : nullptr;
  }
  // Null when there is no article device or nobody is at it; both cases lead the callers to a
  // click at the pointer.
  Plumo::Client* ArticleClient() const {
    TDevice* article = First(Plumo::DeviceSystem::kTypeArticle);
    return article ? article->client : nullptr;
  }

  // The first tutorial: the article's client is picked, else the click goes where the pointer
  // is; whichever client is picked then loses its glow.
  void PickFirstArticleClient() {
    if (Plumo::Client* client = ArticleClient()) {
      if (!Select(*client)) return;
    } else {
      Click(kLeft);
    }
    // Has to be read after the click, since on the fallback path only the click decides who is
    // held. It may be null, and the step still advances.
    if (Plumo::Client* picked = Selected()) picked->tutorialMarker = false;
    Advance();
  }

  // The second tutorial: the article's client is picked and loses its glow.
  void PickArticleClient() {
    if (Plumo::Client* client = ArticleClient()) {
      if (!Select(*client)) return;
      // The glow is taken from the article's client directly; on the fallback path no client's
      // glow is cleared here.
      client->tutorialMarker = false;
    } else {
      Click(kLeft);
    }
    Advance();
  }

  // Sends the running track's client to a shower. With no track, or nobody on it, a right click is
  // made and the step advances; with no usable shower a sound plays and the step stays; otherwise
  // the client is sent and the step advances. The left button is released first in all three
  // cases.
  void ShowerRow() {
    Release(kLeft);
    TDevice* track = First(kRunningTrack);
    if (track == nullptr || track->client == nullptr) {
      Click(kRight);
      Advance();
      return;
    }
    TDevice* shower = mLevel.deviceSystem ? mLevel.deviceSystem->FindFreeShower() : nullptr;
    // The shower is checked again for a client and for being targeted, so it is refused here
    // whatever the search returned.
    if (shower == nullptr || shower->client != nullptr || shower->targeted) {
      mLevel.PlayActionSound();
      return;
    }
    Plumo::Client* client = track->client;
    client->tutorialMarker = false;
    // SendClientToDevice is given just the shower, so the client has to be picked by this click
    // beforehand.
    client->HandleClick();
    mLevel.SendClientToDevice(shower);
    Advance();
  }

  void JuiceInformationRow() {
    // Advancing first makes the following step the current one; it is that step's rectangle which
    // is set below.
    Advance();
    TDevice* juice = First(kJuice);
    if (juice == nullptr) return;
    if (gameSystem::tutorial::Step* step = Lesson().GetCurrentStep(); step && step->haveRect) {
      // Puts the clickable area over the plate: a machine at x 300 with plateOffsetX 12 gives a
      // left edge of 312. This must happen before the extra advances, which leave this step.
      step->clickingRect = {static_cast<std::int32_t>(juice->x) + juice->plateOffsetX,
                            static_cast<std::int32_t>(juice->y) + juice->plateOffsetY,
                            kJuicePlateSize, kJuicePlateSize};
    }
    // An id of -1 means no juice lies on the plate. One advance is already done: a finished juice
    // on an idle machine adds two, three in all; a machine still working with an empty plate adds
    // one, two in all; an idle, empty machine adds none.
    if (juice->handObjectId != -1 && !juice->working) {
      Advance();
      Advance();
    } else if (juice->handObjectId == -1 && juice->working) {
      Advance();
    }
  }

  // Delivers the finished juice to the device of the client in juiceTutorialClient. If the
  // machine, that client or its device is missing, a right button release and press at the pointer
  // take the place of the delivery.
  void SendJuiceRow() {
    Plumo::Client* waiting = mLevel.juiceTutorialClient;
    TDevice* target = waiting ? waiting->device : nullptr;
    TDevice* juice = First(kJuice);
    if (juice == nullptr || target == nullptr) {
      Release(kRight);
      Click(kRight);
      Advance();
      return;
    }
    if (juice->handObjectId != -1) {
      if (Plumo::HandObject* item = mLevel.FindHandObjectById(juice->handObjectId)) {
        // The item gets its click and its holder is selected before the send, so the level already
        // has it in hand when it leaves for the device.
        item->MouseDown();
        mLevel.SelectHandObjectHolder(item->instanceId);
        item->SendToDevice(target);
      }
    }
    Advance();
  }

  void BrokenDeviceRow() {
    if (TDevice* track = First(kWalkingTrack)) {
      // The pointer need not be over the track, so hovered is set by hand. Both flags are set
      // before the track joins the staff queue, so nothing reading the queue finds it without
      // them.
      track->hovered = true;
      track->repairCalled = true;
      CallStaff(*track);
    } else {
      Click(kLeft);
    }
    // Written on the fallback path too. The button message for the broken device writes the same
    // key, so either answer leaves the same record.
    GamePlay::Profile::Instance().SetInteger(L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED", 1);
    Mark("GAME_FOURTH_TUTORIAL");
    Close();
  }

  // The carried object; a held id whose object is gone is forgotten.
  Plumo::HandObject* Held() {
    if (mLevel.heldObjectId == -1) return nullptr;
    Plumo::HandObject* held = mLevel.FindHandObjectById(mLevel.heldObjectId);
    if (held == nullptr) mLevel.heldObjectId = -1;
    return held;
  }

  // A carried client goes back to its device's spot, or a free relax chair takes it when
  // another client holds that device.
  void DropClient() {
    Plumo::HandObject* held = Held();
    if (held == nullptr || held->handKind != Plumo::HAND_CLIENT) return;
    Plumo::Client* picked = Selected();
    TDevice* device = picked ? picked->device : nullptr;
    // An empty device ends the drop as well: both branches below need somebody on it, the picked
    // client or another.
    if (device == nullptr || device->client == nullptr) return;
    if (device->client == picked) {
      // The press goes to the device's own spot and not to the pointer, which is why Click is not
      // used.
      mLevel.MouseDown(static_cast<std::int32_t>(device->spot1X),
                       static_cast<std::int32_t>(device->spot1Y), kRight);
    } else if (TDevice* chair = First(kRelaxChair); chair && chair->client == nullptr) {
      chair->MouseDown();
    }
  }

  void DropJuice() {
    Plumo::HandObject* held = Held();
    // Without the test of the kind, the right click would also be made with a client in hand.
    if (held != nullptr && held->handKind == Plumo::HAND_JUICE) Click(kRight);
  }

  TGame& mLevel;
};

using Handler = std::function<void(Rows&)>;

// The table is built on the first call and then shared by every level, which works because the
// lambdas capture nothing and get the level through Rows. Keys are matched letter for letter, so
// their spelling must stay equal to the text the tutorial sends.
const std::map<std::string, Handler>& Handlers() {
  static const std::map<std::string, Handler> handlers = {
      {"GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE",
       [](Rows& r) { r.PickFirstArticleClient(); }},
      {"GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK_RECT_MESSAGE",
       [](Rows& r) {
         if (TDevice* track = r.First(kRunningTrack)) track->MouseDown();
         r.Click(kLeft);
         Advance();
       }},
      {"GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO_BUTTON_CLICK",
       [](Rows&) { Advance(); }},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON_RECT_MESSAGE",
       [](Rows& r) {
         if (TDevice* track = r.First(kRunningTrack)) {
           // The hold is lifted and the training call set before the track is queued for staff.
           track->holdWork = false;
           track->trainCalled = true;
           r.CallStaff(*track);
         } else {
           r.Click(kLeft);
           // With no running track the hold is lifted from the walking track instead, and no staff
           // is called from here.
           if (TDevice* walking = r.First(kWalkingTrack)) walking->holdWork = false;
         }
         Advance();
       }},
      {"GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE", [](Rows& r) { r.ShowerRow(); }},
      {"GAME_FIRST_TUTORIAL_COMPLETE_BUTTON_MESSAGE",
       [](Rows& r) {
         // Store comes last, after the step has moved on and the part is marked.
         Advance();
         r.mLevel.timerRunning = true;
         Close();
         Mark("GAME_FIRST_TUTORIAL");
         Store();
       }},
      {"GAME_SECOND_TUTORIAL_BONUS_PRESENT_BUTTON_MESSAGE", [](Rows&) { Advance(); }},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT_ON_ARTICLE_RECT_MESSAGE",
       [](Rows& r) { r.PickArticleClient(); }},
      {"GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING_RECT_MESSAGE",
       [](Rows& r) {
         TDevice* track = r.First(kWalkingTrack);
         // A track that is idle, has staff or is awaiting them is left alone, so a repeated
         // message does not queue it again. This handler never advances the step itself.
         if (track == nullptr || track->staffComing || track->staff != nullptr || !track->working)
           return;
         track->hovered = true;
         track->trainCalled = true;
         r.CallStaff(*track);
       }},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK_TO_PUT_CLIENT_RECT_MESSAGE",
       [](Rows& r) {
         // The track takes the click directly, wherever the pointer is; the pointer's position
         // matters only when there is no such track.
         if (TDevice* track = r.First(kWalkingTrack))
           track->MouseDown();
         else
           r.Click(kLeft);
         Advance();
       }},
      {"GAME_SECOND_TUTORIAL_CLIENT_NEED_SAME_DEVICE_INFO_BUTTON_MESSAGE",
       [](Rows&) { Advance(); }},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT_AT_ARTICLE_RECT_MESSAGE",
       [](Rows& r) { r.PickArticleClient(); }},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR_RECT_MESSAGE",
       [](Rows& r) {
         if (TDevice* chair = r.First(kRelaxChair))
           chair->MouseDown();
         else
           r.Click(kLeft);
         Advance();
       }},
      {"GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION_BUTTON_MESSAGE",
       [](Rows& r) {
         r.mLevel.timerRunning = true;
         Advance();
         // Without a placed fan its popup never comes: the part ends here.
         if (r.First(TDevice::kTypeFan) == nullptr) {
           // This second advance passes over the popup's step, whose own handler would otherwise
           // mark the part.
           Advance();
           Mark("GAME_SECOND_TUTORIAL");
         }
         Close();
         Store();
       }},
      {"GAME_SECOND_TUTORIAL_FAN_CHARGE_COMPLETE_POPUP_BUTTON_MESSAGE",
       [](Rows&) {
         Advance();
         Mark("GAME_SECOND_TUTORIAL");
         Close();
         Store();
       }},
      {"GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP_BUTTON_CLICK",
       [](Rows& r) { r.JuiceInformationRow(); }},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_START_COOKING_RECT_MESSAGE",
       [](Rows& r) {
         if (TDevice* juice = r.First(kJuice)) {
           // Starts the machine through its fields and not by a click; progress returns to 0 so
           // that the cooking begins from the start.
           juice->working = true;
           juice->progress = 0;
         }
         Advance();
       }},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT_RECT_MESSAGE",
       [](Rows& r) { r.SendJuiceRow(); }},
      {"GAME_THIRD_TUTORIAL_COMPLETE_BUTTON_MESSAGE",
       [](Rows& r) {
         r.mLevel.timerRunning = true;
         Mark("GAME_THIRD_TUTORIAL");
         Close();
         Store();
       }},
      {"GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION_BUTTON_CLICK", [](Rows&) { Advance(); }},
      {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_RECT_MESSAGE",
       [](Rows& r) {
         // The level drops clicks under its start banner: the step stays for another click.
         if (!r.TakesClicks()) return;
         // The step moves on before the click is replayed, so whatever the click sets off already
         // finds the next step current.
         Advance();
         r.Release(kLeft);
         r.Click(kLeft);
         Close();
         // The part waits for the track's first use in the background: the club is the
         // player's, so its clock runs, as after the fifth part's money window.
         r.mLevel.timerRunning = true;
       }},
      {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_BUTTON_CLICK",
       [](Rows& r) {
         Advance();
         Close();
         r.mLevel.timerRunning = true;
       }},
      {"GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_BUTTON_CLICK",
       [](Rows&) {
         // Sets the flag and closes the window only; calling the staff and marking the part belong
         // to the rectangle message's handler.
         GamePlay::Profile::Instance().SetInteger(L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED", 1);
         Close();
       }},
      {"GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_RECT_MESSAGE",
       [](Rows& r) { r.BrokenDeviceRow(); }},
      {"GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY_BUTTON_MESSAGE", [](Rows&) { Advance(); }},
      {"GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT_BUTTON_MESSAGE",
       [](Rows& r) {
         // There is no advance here: the window goes and the clock runs while the step stays
         // current.
         r.mLevel.timerRunning = true;
         Close();
       }},
      {"GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT_BUTTON_MESSAGE", [](Rows&) { Advance(); }},
      {"GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT_RECT_MESSAGE",
       [](Rows& r) {
         if (TDevice* robot = r.First(kBoxingRobot)) {
           // Set by hand before the click, as the pointer may be elsewhere.
           robot->hovered = true;
           robot->MouseDown();
         } else {
           r.Click(kLeft);
         }
         Advance();
       }},
      {"GAME_FIFTH_TUTORIAL_COMPLETE_BUTTON_MESSAGE",
       [](Rows&) {
         Advance();
         Mark("GAME_FIFTH_TUTORIAL");
         Close();
       }},
      {"dropClientFromCursor", [](Rows& r) { r.DropClient(); }},
      {"dropJuiceFromCursor", [](Rows& r) { r.DropJuice(); }},
  };
  return handlers;
}

}  // namespace

// Runs the handler stored under the exact message text. A message without an entry is ignored and
// changes nothing. Rows lives on the stack, so a handler must not keep the reference it is given.
void TGame::OnTutorialMessage(std::string message) {
  const auto& handlers = Handlers();
  const auto found = handlers.find(message);
  if (found == handlers.end()) return;
  Rows rows(*this);
  found->second(rows);
}
