// The client's set-up after construction: start point, look, pictures, walk and patience.
#include <cstdio>

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// Special values of params->clientRand: -1 keeps the manager's choice and -10 takes the rotating
// type. Other values are read as type numbers counted from 1.
constexpr std::int32_t kKeepType = -1;
constexpr std::int32_t kRotatingTypes = -10;
// Also caps the bubble, since DrawOrderBubble stops when it runs out of tweens.
constexpr std::size_t kIconTweens = 4;
constexpr float kStreetY = 80.0f;
constexpr std::int32_t kStandGrid = 4;
// The order icons by device type.
constexpr std::array<std::pair<std::int32_t, const char*>, 15> kOrderIcons = {{
    {1, "DEVICE_ARMS_WEIGHT"},
    {2, "DEVICE_BIKE"},
    {3, "DEVICE_BOXING_ROBOT"},
    {4, "DEVICE_HAMMER"},
    {5, "DEVICE_JUMPING_ROPE"},
    {6, "DEVICE_LEGS_WEIGHT"},
    {7, "DEVICE_RELAX_CHAIR"},
    {8, "DEVICE_ROCK_CLIMBER"},
    {9, "DEVICE_RUNNING_TRACK"},
    {10, "DEVICE_WALKING_TRACK"},
    {11, "DEVICE_SHOWER"},
    {19, "DEVICE_BALLS_BATH"},
    {20, "DEVICE_DANCE_CENTRAL"},
    {21, "DEVICE_JUICE"},
    {22, "DEVICE_TOWEL"},
}};

}  // namespace

// The order of steps matters: the type must be settled before LoadPictures builds its folder name,
// the icon tweens must exist before InitTweens, and hearts and patience must be set before the
// mood picture is chosen at the end.
void Client::Setup(bool nearDoor) {
  ClientsManager* manager = Manager();
  thinkingShown = false;
  landed = false;
  smilesSettling = false;
  leavesWithoutPay = false;
  visible = true;
  orderBackground1 = LoadClubPicture(kOrderBackground1);
  orderBackground2 = LoadClubPicture(kOrderBackground2);
  thinkingDone = false;
  lastFinishedType = OrderItem::kNoDevice;
  for (std::int32_t k = 0; k < kVoiceKinds; ++k) voiceCooldowns[k] = 0;

  // A client without a manager counts as the first one. The first starts on the street itself,
  // later ones 100 beyond either end, and nearDoor overrides both.
  const bool first = manager == nullptr || manager->firstClient;
  const float streetWidth = StreetWidth();
  if (!first) {
    x = RandRange(2) == 1 ? streetWidth + 100.0f : -100.0f;
  } else {
    x = RandRange(2) == 1 ? 850.0f : 350.0f;
  }
  if (nearDoor) x = RandRange(2) == 1 ? 721.0f : 519.0f;
  y = kStreetY;

  clientType = manager ? manager->ChooseClientType() : 0;
  // A setting of 5 gives type index 4. A setting of 0 gives -1, which the range check below
  // reports and replaces with type 0.
  const std::int32_t forced = params ? params->clientRand : kKeepType;
  if (forced == kRotatingTypes) {
    if (manager) clientType = manager->NextRotatingType();
  } else if (forced != kKeepType) {
    clientType = forced - 1;
  }
  if (clientType < 0 || clientType >= ClientsManager::kClientTypes) {
    ReportDataProblem("clients.json: /Clients/ClientsTypes/rand: type " +
                      std::to_string(clientType + 1) + " does not exist");
    clientType = 0;
  }

  offsetX = offsetY = width = height = 0;
  highlighted = true;
  iconTweens.clear();
  for (std::size_t i = 0; i < kIconTweens; ++i)
    iconTweens.push_back(std::make_unique<TweenEffect>());
  InitTweens();
  // Cleared first because the table names no picture for types 12 to 18; those entries stay empty.
  for (auto& icon : orderIcons) icon = {};
  for (const auto& [type, name] : kOrderIcons)
    orderIcons[static_cast<std::size_t>(type)] =
        LoadClubPicture(std::string(kOrderIconFolder) + name);
  orderIcons[0] = orderIcons[1];

  state = kStrolling;
  direction = previousDirection = kRight;
  cellRows = cellCols = 1;
  frame = frameTimer = 0;
  standPauseCounter = 0;
  animating = false;
  animCounter = params ? TypeValue(params->standFreezeDelay, 0) : 0;
  scale = 0.8f;
  mirrorNextFrame = false;
  highlight = false;
  LoadPictures();

  speed = params ? TypeValue(params->moveSpeed, 1.0f) : 1.0f;
  clickable = false;
  moving = true;
  doorWaitCounter = 100;
  doorWaitLimit = 300;
  // The target lies off the street on the opposite side: a start at -100 leads to streetWidth +
  // 100 and the reverse. The first client heads right from 350 and left from 850.
  const float targetX = !first ? streetWidth - x : (x < 512.0f ? streetWidth + 100.0f : -100.0f);
  pathX.push_back(targetX);
  pathY.push_back(y + RandFloat(11.0f));
  stateLetter = 'N';

  hearts = params ? TypeValue(params->heartNum, 1) : 1;
  const std::array<std::int32_t, 4> deltas =
      params ? TypeValue(params->heartDeltas, std::array<std::int32_t, 4>{1, 0, 0, 0})
             : std::array<std::int32_t, 4>{1, 0, 0, 0};
  // The mood thirds and the patience bar divide by it.
  patienceLimit = deltas[0] < 1 ? 1 : deltas[0];
  // The index of the last heart, which is the pass of DrawMood that adds the patience bar.
  bonusSmiles = hearts - 1;
  wait = -1;
  patienceRunning = false;
  lastMood = kContent;
  // A fuller smile bar makes for a longer stroll: level 5 gives (5 + 10) * 10 = 150, and without a
  // game it is 100.
  strollCounter = ((game ? game->smileBarLevel : 0) + 10) * 10;
  arrived = false;
  smilesPending = false;
  moodTween = std::make_unique<TweenEffect>();
  // Has to stay behind the patience set-up, because the mood level that picks the face depends on
  // it.
  moodTween->mImage = GetMoodImage(true);
}

// All icons get the same preset, so the lift read from the first one holds for each. It stays 0
// when the preset has no vertical keys.
void Client::InitTweens() {
  for (auto& tween : iconTweens) tween->SetPreset2();
  iconLift = 0;
  if (iconTweens.empty()) return;
  const std::vector<TweenChannel>& channels = iconTweens.front()->mChannels;
  if (channels.size() > TweenEffect::kOffsetY && channels[TweenEffect::kOffsetY].HasKeys())
    iconLift = TruncFloat(channels[TweenEffect::kOffsetY].mTargets.back());
}

// Folder numbers start at 1 while types start at 0: type 0 gives data/client_1_e/.
std::string Client::PictureFolder(std::int32_t type) {
  char folder[32];
  std::snprintf(folder, sizeof folder, "data/client_%d_", type + 1);
  return std::string(folder) + "e/";
}

void Client::LoadPictures() {
  if (params == nullptr) return;
  const std::string folder = PictureFolder(clientType);
  // A negative rows or cols takes the grid from the animation's own parameters; other values
  // override it. An animation missing from the parameters gives an empty picture.
  const auto load = [&](const char* name, std::int32_t rows, std::int32_t cols) {
    const TXML_params::ClientAnim* anim = params->ClientAnimation(name);
    if (anim == nullptr) return SharedItemRef<PlumoImage>();
    SharedItemRef<PlumoImage> picture =
        LoadClubPicture(folder + TypeValue(anim->img, std::string()));
    if (picture.Get() != nullptr) {
      picture.Get()->SetNumRows(rows < 0 ? TypeValue(anim->row, 1) : rows);
      picture.Get()->SetNumCols(cols < 0 ? TypeValue(anim->col, 1) : cols);
    }
    return picture;
  };
  // The walks up and right are cut with the grid of walkS, not their own, so the three sheets must
  // share one layout.
  const TXML_params::ClientAnim* walkS = params->ClientAnimation("walkS");
  const std::int32_t walkRows = walkS ? TypeValue(walkS->row, 1) : 1;
  const std::int32_t walkCols = walkS ? TypeValue(walkS->col, 1) : 1;
  sitImage = load("sit", -1, -1);
  animImages[kStandImage] = load("stand", kStandGrid, kStandGrid);
  standThinkingImage = load("stand_thinking", -1, -1);
  standThinkingEndImage = load("stand_thinking_end", -1, -1);
  animImages[kWalkDownImage] = load("walkS", -1, -1);
  animImages[kWalkUpImage] = load("walkN", walkRows, walkCols);
  animImages[kWalkRightImage] = load("walkE", walkRows, walkCols);
  furyImage = load("fury", -1, -1);
  deviceAnimImages.clear();
  DeviceSystem* registry = Devices();
  if (registry == nullptr) return;
  // Only types placed at this moment get their pictures; for a type placed later the map has no
  // entry until this runs again. The seat is left out because sitImage covers sitting.
  for (const std::int32_t type : registry->GetPlacedTypes()) {
    const char* name = DeviceAnimName(type);
    if (name != nullptr && type != kSeat) deviceAnimImages[type] = load(name, -1, -1);
  }
}

// Large gives the face, otherwise the bar picture. Index 0 serves every mood but impatient and
// angry, matching the up, middle, down order of the manager's picture lists. Lists not yet loaded
// give an empty picture.
SharedItemRef<PlumoImage> Client::GetMoodImage(bool large) const {
  const ClientsManager* manager = Manager();
  if (manager == nullptr) return {};
  const std::vector<SharedItemRef<PlumoImage>>& faces =
      large ? manager->moodImages : manager->moodImagesAlt;
  std::size_t index = 0;
  const std::int32_t mood = clientMoodLevel();
  if (mood == kImpatient) index = 1;
  if (mood == kAngry) index = 2;
  return index < faces.size() ? faces[index] : SharedItemRef<PlumoImage>();
}

}  // namespace Plumo
