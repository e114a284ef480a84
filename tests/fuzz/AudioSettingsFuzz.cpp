// The audio settings readers over arbitrary bytes: global.xml's fade speeds and the advisor's
// voice list, each read from memory. A speed read must stay above 0 so that every fade ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/xml/XMLParser.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/TAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    Plumo::XMLParser reader;
    if (reader.OpenData(data, size, L"global.xml")) {
      TAudio audio(nullptr);
      audio.LoadSettings(reader);
      if (!(audio.FadeInSpeed() > 0) || !(audio.FadeOutSpeed() > 0)) std::abort();
    }
  }
  Plumo::XMLParser reader;
  if (!reader.OpenData(data, size, L"DaisyTalking.xml")) return 0;
  Plumo::DaisyTalkingSystem daisy;
  daisy.LoadVoices(reader);
  if (daisy.VoicePaths().size() > static_cast<std::size_t>(Plumo::DaisyTalkingSystem::kEventCount))
    std::abort();
  for (const auto& voice : daisy.VoicePaths())
    if (Plumo::DaisyTalkingSystem::EventKey(voice.first).empty()) std::abort();
  // Without a sound manager every say operation only marks its events.
  daisy.PlayNewMember();
  daisy.PlayTaskComplete();
  daisy.Update();
  return 0;
}
