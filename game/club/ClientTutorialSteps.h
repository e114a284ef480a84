// The tutorial names the clients and their manager read.
#pragma once

namespace Plumo::clientsteps {

// These are matched as text against the tutorial's own step names, so a misspelt one still
// compiles and simply never matches.
inline constexpr const char* kFirstWait = "GAME_FIRST_TUTORIAL_WAIT_CUSTOMER";
inline constexpr const char* kThirdWait = "GameWaitForCustomerThirdTutor";
inline constexpr const char* kSecondGroup = "GAME_SECOND_TUTORIAL";
inline constexpr const char* kSecondWait = "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER";
inline constexpr const char* kSecondTraining =
    "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING";
// Group names are asked about with IsDone, whereas kJuicePopup is a step to jump to.
inline constexpr const char* kThirdGroup = "GAME_THIRD_TUTORIAL";
inline constexpr const char* kJuicePopup = "GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP";

}  // namespace Plumo::clientsteps
