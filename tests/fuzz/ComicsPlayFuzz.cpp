// A comics script read from memory and played for 3,000 frames, with clicks, spaces and Escapes
// and the frame's dt taken from the input bytes, each frame drawn on a recording context: no
// crash, no undefined behaviour, at most one close request, the zoom never below 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "game/comics/Comics.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"
#include "game/shell/TInstances.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/comics/RecordingComicsAssets.h"

namespace {

constexpr int kFrames = 3000;

void check(bool holds) {
  if (!holds) std::abort();
}

// Widths that vary by character; characters above U+2FFF are wider than a caption line.
class WidthFont : public Plumo::PlumoFont {
 public:
  // Other characters are 4 to 32 wide; 'A', for example, is 4 + 65 % 29 = 11.
  std::int32_t CharWidth(wchar_t c) override { return c > 0x2FFF ? 900 : 4 + c % 29; }
  std::int32_t StringWidth(const std::wstring& text) override {
    std::int32_t width = 0;
    for (wchar_t c : text) width += CharWidth(c);
    return width;
  }
  std::int32_t GetHeight() override { return 18; }
};

struct CloseCount : GameTheater::StageListener {
  void OnActorClosed(std::wstring, std::int32_t) override { ++closes; }
  int closes = 0;
};

// Reads at most four digits after the first "Comics_", so "Comics_12345" gives 1234. Without that
// word the number is 9; with no digit after it, 0.
std::int32_t comicNumber(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t at = text.find("Comics_");
  std::int32_t number = 0;
  if (at == std::string::npos) return 9;
  for (std::size_t i = at + 7; i < text.size() && i < at + 11; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testsupport::RecordingPlumoGraphics g;
  WidthFont silver;
  WidthFont arial;
  // These globals point at locals of this call, so they are cleared again before it returns.
  FONT_SILVER = &silver;
  FONT_ARIAL_12 = &arial;
  comicstest::RecordingComicsAssets assets;
  assets.pictures[L"data/comics/paddleimage"] = {1024, 60};
  assets.pictures[L"data/comics/avatars/daisy"] = {90, 140};
  assets.pictures[L"data/comics/bg/a"] = {2048, 1536};
  assets.pictures[L"data/comics/bg/b"] = {1024, 768};
  assets.pictures[L"data/comics/cast/a"] = {120, 300};
  assets.sounds = {L"data/sounds/comics/cheer"};
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  // The stage is shared by all runs in the process, so an operation left pending by an earlier
  // input must not carry over.
  stage.PendingOperation = GameTheater::Stage::kNothing;
  CloseCount below;
  CloseCount listener;
  // This actor lies beneath the comic. Its close count must stay 0, which shows that the comic
  // closes only itself.
  stage.ShowActor(L"Below", nullptr, &below, false, GameTheater::Stage::kNoTransition);
  {
    // No script file: the scenes come from memory.
    Plumo::Comics comics(comicNumber(data, size), assets);
    Plumo::ComicsScriptReader reader(comicNumber(data, size), assets, comics.mScenes);
    reader.ReadData(data, size, L"comics_fuzz.xml");
    // The reader fills the scene list directly, so the separate count has to be brought into line
    // before the first update.
    comics.mSceneCount = static_cast<std::int32_t>(comics.mScenes.size());
    stage.ShowActor(L"Comics", nullptr, &listener, false, GameTheater::Stage::kNoTransition);
    for (int frame = 0; frame < kFrames; ++frame) {
      // The step of 7919 scatters the frames over the input instead of reading it in order; an
      // empty input gives 0 each time.
      const std::uint8_t b = size > 0 ? data[(std::size_t(frame) * 7919u) % size] : 0;
      // The top two bits choose 1 to 3 updates; the value 3 wraps round to 1.
      const int updates = 1 + (b >> 6) % 3;
      for (int i = 0; i < updates; ++i) comics.Update();
      comics.UpdateF((b & 1) != 0 ? 1.6666666f : 1.0f);
      g.mCalls.clear();
      comics.Draw(&g);
      // A zero byte is divisible by 11, 13 and 89, so it clicks, presses space and skips in the
      // same frame.
      if (b % 11 == 0) comics.MouseDown(b, b, 1);
      if (b % 13 == 0) comics.KeyDown(Plumo::Comics::kSpaceKey);
      // Escape also depends on the frame number, so that it stays rare and the comic can play on.
      if (b == 0x1B && frame % 97 == 0) comics.KeyDown(Plumo::Comics::kEscapeKey);
      if (b % 89 == 0) comics.ButtonDepress(Plumo::Comics::kSkipButtonId);
      check(comics.mZoom >= 1.0f);
      check(listener.closes <= 1 && below.closes == 0);
    }
  }
  // The listeners are declared outside the block above, so they still exist while the stage closes
  // its actors.
  stage.CloseAllActors();
  FONT_SILVER = nullptr;
  FONT_ARIAL_12 = nullptr;
  Plumo::TInstances::ResetForTests();
  Plumo::TakeDataProblems();
  return 0;
}
