/*
 * Drives the particle library through its public interface: it creates and destroys the library
 * for matching and foreign version numbers, then loads effect files from a temporary folder and
 * has one build its resources on a recording device. A loaded file goes through CreateResources,
 * ReleaseResources and Destroy, in that order, before the library itself shuts down.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/particles/PyroParticles.h"
#include "tests/platform/particles/RecordingDevice.h"
#include "tests/support/TempDataHome.h"

using namespace PyroParticles;

namespace {

struct Library {
  IPyroParticleLibrary* library = CreateParticleLibrary(kPyroVersion, 0);
  ~Library() {
    library->Shutdown();
    DestroyParticleLibrary(library);
  }
};

}  // namespace

TEST(ParticleLibrary, ServesOnlyItsOwnVersion) {
  EXPECT_EQ(CreateParticleLibrary(0x10000, 0), nullptr);
  EXPECT_EQ(CreateParticleLibrary(kPyroVersion + 1, 0), nullptr);
  IPyroParticleLibrary* library = CreateParticleLibrary(65806, 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->Shutdown(), 0);
  DestroyParticleLibrary(library);
}

TEST(ParticleLibrary, LoadsEffectsThroughThePlatformFileFunctions) {
  testsupport::TempFolder folder;
  particletest::RecordingDevice device;
  // Declared last, so it is destroyed first: the library shuts down while the attached device and
  // the folder still exist.
  Library lib;
  EXPECT_EQ(lib.library->AttachDevice(&device), 0);
  // Non-ASCII names, backslashes and another letter case find the file as the game names it.
  folder.write("Partikel-\xC3\xA9t\xC3\xA9/Effekte.pyro",
               "format 1\n[emitter 2]\nburst 1\n[emitter 3]\nrate 5000\n");
  const std::string gameName = folder.path() + "\\partikel-\xC3\xA9t\xC3\xA9\\EFFEKTE.pyro";
  IPyroFile* file = lib.library->LoadEffects(gameName.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_NE(file->GetEmitter(2), nullptr);
  EXPECT_EQ(file->GetEmitter(3), nullptr);  // out of range, left out
  EXPECT_EQ(file->CreateResources(), 0);
  EXPECT_EQ(device.textures.size(), 7u);
  EXPECT_EQ(file->ReleaseResources(), 0);
  file->Destroy(1);

  // Missing, broken and over-long files give no file.
  folder.write("broken.pyro", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
  // 2 << 20 is 2,097,152 filler bytes after a 9-byte format line, so length, not the header, sets
  // this file apart.
  folder.write("huge.pyro", "format 1\n" + std::string(2 << 20, '#'));
  for (const char* name : {"/missing.pyro", "/broken.pyro", "/huge.pyro"})
    EXPECT_EQ(lib.library->LoadEffects((folder.path() + name).c_str()), nullptr) << name;
  EXPECT_EQ(lib.library->LoadEffects(nullptr), nullptr);
}
