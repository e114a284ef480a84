// Pictures for drawing tests: blank pictures of a size and cel grid, and counted references to
// them that survive assignment (a reference to a plain picture does not).
#pragma once

#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace clubtest {

class DrawTestPictures {
 public:
  Plumo::PlumoImage* Picture(int width, int height, int columns = 1, int rows = 1) {
    auto image = std::make_unique<Plumo::PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  // Everything holding the reference must go before this object.
  Plumo::SharedItemRef<Plumo::PlumoImage> Ref(Plumo::PlumoImage* picture) {
    mEntries.push_back(std::make_unique<Plumo::SharedItem<Plumo::PlumoImage>>(picture));
    return Plumo::SharedItemRef<Plumo::PlumoImage>(mEntries.back().get());
  }

 private:
  std::vector<std::unique_ptr<Plumo::PlumoImage>> mPictures;
  std::vector<std::unique_ptr<Plumo::SharedItem<Plumo::PlumoImage>>> mEntries;
};

}  // namespace clubtest
