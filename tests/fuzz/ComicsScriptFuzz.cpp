// The comics script and settings readers over arbitrary text, with recording assets: no crash,
// no request outside data/, slots only from the free ones, a caption box of 0..100.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "tests/support/comics/RecordingComicsAssets.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// The comic number after the first "Comics_", so that every seed reads as its own comic.
std::int32_t comicNumber(const std::string& text) {
  const std::size_t at = text.find("Comics_");
  std::int32_t number = 3;
  if (at == std::string::npos) return number;
  number = 0;
  for (std::size_t i = at + 7; i < text.size() && i < at + 11; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  comicstest::RecordingComicsAssets assets;
  assets.pictures[L"data/comics/bg/a"] = {2048, 1536};
  assets.sounds = {L"data/sounds/comics/cheer"};
  assets.usedSlots = {1023, 1021};
  const std::set<std::int32_t> taken = assets.usedSlots;
  {
    std::vector<Plumo::ComicsScene> scenes;
    Plumo::ComicsScriptReader reader(
        comicNumber(std::string(reinterpret_cast<const char*>(data), size)), assets, scenes);
    reader.ReadData(data, size, L"comics_fuzz.xml");
    for (const std::wstring& path : assets.imageRequests) {
      check(path.compare(0, 5, L"data/") == 0 && Plumo::IsSafeDataName(path.substr(5)));
    }
    for (const auto& load : assets.loads) {
      check(Plumo::IsSafeDataPath(load.second));
      check(load.first >= 0 && load.first < 1024 && !taken.count(load.first));
    }
    for (const Plumo::ComicsScene& scene : scenes) {
      check(scene.mFadeSpeed >= 1);
      check(scene.mFitScaleX > 0.0f && scene.mFitScaleX <= 1.0f);
      for (const Plumo::ComicsSound& sound : scene.mSounds) {
        check(sound.mSampleId == -1 || assets.usedSlots.count(sound.mSampleId) == 1);
      }
    }
  }
  const std::int32_t textArea = Plumo::LoadComicsTextAreaData(data, size);
  check(textArea >= 0 && textArea <= Plumo::kMaxTextAreaSize);
  Plumo::TakeDataProblems();
  return 0;
}
