// The records a comic holds its script in: scenes with their objects, layers, animations, zooms,
// captions, sounds and action lists. The script reader builds them; the player steps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

using ComicsPicture = SharedItemRef<PlumoImage>;

struct ComicsMove {
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  std::int32_t mTargetX = 0;
  std::int32_t mTargetY = 0;
  float mSpeed = 0.0f;
  bool mDone = false;
};

struct ComicsScale {
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  float mTargetScale = 0.0f;
  float mSpeed = 0.0f;
  bool mDone = false;
};

struct ComicsWalk {
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  float mAmplitude = 0.0f;
  // Horizontal pixels per full period of the bob.
  float mWaveLength = 0.0f;
  // The object's y at the walk's first step; -1 until then.
  float mBaseY = -1.0f;
  // Steps only on updates whose count is a multiple of it.
  std::int32_t mSpeed = 0;
  bool mDone = false;
};

struct ComicsFade {
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  float mSpeed = 0.0f;
  std::int32_t mTargetAlpha = 0;  // 0..255
  bool mDone = false;
};

struct ComicsRotate {
  float mSpeed = 0.0f;  // degrees per step
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  bool mDone = false;
  bool mIncreasing = true;
};

struct ComicsImageSwap {
  ComicsPicture mImage;
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  float mEndTime = 0.0f;
  std::int32_t mX = 0;
  std::int32_t mY = 0;
  bool mDone = false;
  bool mDontChangeCoords = false;
};

// A picture object, or a layer when it stands in a scene's mLayers. An object's saved copies stay
// empty; a layer's animations go to both lists, and a repeating layer refills the working lists
// from the saved ones.
struct ComicsObject {
  std::int32_t mId = 0;
  ComicsPicture mImage;
  float mX = 0.0f;
  float mY = 0.0f;
  float mStartTime = 0.0f;
  float mLayerStartTime = 0.0f;
  bool mVisible = false;
  float mAlpha = 255.0f;
  float mScale = 1.0f;
  bool mRotated = false;
  float mAngle = 0.0f;
  // 1-based positions in the scene's mActionLists; 0 none.
  std::int32_t mOnStart = 0;
  std::int32_t mOnEnd = 0;
  bool mRepeat = false;
  // Removed by an action: neither stepped nor drawn, erased after the pass.
  bool mRemoved = false;
  // onEnd ran since the animation lists last became empty.
  bool mOnEndDone = false;
  std::vector<ComicsMove> mMoves, mMovesSaved;
  std::vector<ComicsScale> mScales, mScalesSaved;
  std::vector<ComicsWalk> mWalks, mWalksSaved;
  std::vector<ComicsFade> mFades, mFadesSaved;
  std::vector<ComicsRotate> mRotates, mRotatesSaved;
  std::vector<ComicsImageSwap> mImageSwaps, mImageSwapsSaved;
};

struct ComicsZoom {
  float mX = 0.0f;
  float mY = 0.0f;
  float mStartTime = 0.0f;
  float mZoom = 0.0f;
  float mSpeed = 0.0f;
  float mEndTime = 0.0f;
  float mZoomOutSpeed = 0.0f;
  bool mZoomingIn = false;
  bool mZoomingOut = false;
  bool mZoomInDone = false;
  bool mZoomDone = false;
};

// One caption of the text box.
struct ComicsText {
  std::wstring mText;
  float mShownChars = 0.0f;
  float mStartTime = 0.0f;
  bool mActive = false;
  bool mEnded = false;
  float mSpeed = 0.0f;  // characters per step
  std::int32_t mAvatar = 0;
  bool mDontStopScene = false;
  std::int32_t mOnStart = 0;
  std::int32_t mOnEnd = 0;
};

struct ComicsSound {
  std::int32_t mId = 0;
  // The sound manager's slot holding the file; -1 none.
  std::int32_t mSampleId = -1;
  std::wstring mPath;
};

enum class ComicsActionType : std::int32_t {
  kNone = 0,
  kPlaySound = 1,
  kStopSound = 2,
  kRemoveObject = 3,
  kRemoveLayer = 4,
};

struct ComicsAction {
  std::int32_t mType = 0;  // a ComicsActionType
  // The mId of the sound, object or layer acted on.
  std::int32_t mValue = 0;
};

struct ComicsActionList {
  std::vector<ComicsAction> mActions;
};

struct ComicsScene {
  ComicsPicture mBackground;
  std::vector<ComicsObject> mObjects;
  std::vector<ComicsObject> mLayers;
  std::vector<ComicsZoom> mZooms;
  std::vector<ComicsText> mTexts;
  std::vector<ComicsSound> mSounds;
  // Named by their 1-based position.
  std::vector<ComicsActionList> mActionLists;
  float mFitScaleX = 1.0f;
  float mFitScaleY = 1.0f;
  float mEndTime = 0.0f;
  bool mDontDrawLayer = false;
  // Update ticks between two steps of the scene's fade; at least 1.
  std::int32_t mFadeSpeed = 1;
};

// An action from its type word "playSound", "stopSound", "removeObject" or "removeLayer" (types 1
// to 4); another word gives type 0, which does nothing.
ComicsAction comicsActionKind(const std::wstring& word, std::int32_t value);

}  // namespace Plumo
