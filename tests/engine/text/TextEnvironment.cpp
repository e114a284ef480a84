/*
 * Draws and measures once at start-up and keeps the results for later tests to read through
 * firstUse(). A TrueType face comes first, then a bitmap face whose quads are read back from the
 * recording batch.
 */
#include "tests/engine/text/TextEnvironment.h"

#include <gtest/gtest.h>

#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"

namespace textfakes {
namespace {

// Built on the first call, so it does not depend on the order in which globals are initialised.
FirstUse& state() {
  static FirstUse s;
  return s;
}

class FirstUseProbe : public ::testing::Environment {
 public:
  void SetUp() override {
    RecordingBatch& batch = installFakes();
    FirstUse& s = state();
    {
      KTrueText face(nullptr);
      s.defaultSetCount = KTrueText::getCharacterSetCount();
      const std::uint32_t* set = KTrueText::getCharacterSet();
      s.defaultSet.assign(set, set + s.defaultSetCount);
      s.defaultEncoding = face.getTextEncoding();
    }
    // Static because the kept quads and page pointers outlive SetUp.
    static RecordingGraphic page0;
    static RecordingGraphic page3;
    static const KTextGlyphRecord records[] = {
        {'A', 0, 0, 9, 19, 10, 20, 3, 4, 5},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    KText text;
    text.loadFontTable(records);
    text.setPage(&page0, 0);
    text.setPage(&page3, 3);
    batch.calls.clear();
    text.drawString("AA", 0, 0, 0.0f, K_TEXT_8BIT);
    s.bitmapQuads = textfakes::quads(batch);
    s.page0 = &page0;
    s.page3 = &page3;
  }
};

// Registers during static initialisation, before the tests run; GoogleTest owns and deletes the
// object.
[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new FirstUseProbe);

}  // namespace

const FirstUse& firstUse() { return state(); }

}  // namespace textfakes
