#include "tests/engine/text/TextFakes.h"

#include <algorithm>

#include "engine/core/KResource.h"
#include "engine/text/SharedTextBatch.h"
#include "engine/window/KRendererFactory.h"

namespace textfakes {
namespace {

std::vector<FakeGraphic*>& live() {
  static std::vector<FakeGraphic*> pictures;
  return pictures;
}

int& made() {
  static int count = 0;
  return count;
}

KGraphic* makeGraphic() { return new FakeGraphic; }
KBatch* makeBatch() { return new FakeBatch; }

}  // namespace

FakeGraphic::FakeGraphic() {
  live().push_back(this);
  ++made();
}

FakeGraphic::~FakeGraphic() { live().erase(std::find(live().begin(), live().end(), this)); }

std::vector<BatchEvent> FakeBatch::quads() const {
  std::vector<BatchEvent> result;
  for (const BatchEvent& e : events) {
    if (e.kind == BatchEvent::Quad) result.push_back(e);
  }
  return result;
}

FakeBatch& installFakes() {
  KResource::createDefaultArchive();
  setRendererFactoryOverride(&makeGraphic, &makeBatch);
  makeSharedTextBatch();
  return *static_cast<FakeBatch*>(getSharedTextBatch());
}

const std::vector<FakeGraphic*>& livePictures() { return live(); }

int picturesMade() { return made(); }

}  // namespace textfakes
