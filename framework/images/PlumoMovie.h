// An image whose picture is the current frame of an Ogg Theora video. The owner advances it once
// per frame with Update; nothing is drawn before the first decoded frame.
#pragma once

#include <memory>
#include <string>

#include "framework/images/PlumoImage.h"

class KVideo;

namespace Plumo {

class PlumoMovie : public PlumoImage {
 public:
  PlumoMovie();
  ~PlumoMovie() override;

  std::int32_t GetWidth() override;
  std::int32_t GetHeight() override;
  // The video's picture once it holds a frame, else none.
  KGraphic* GetGraphic() override;
  // Open the video; the flag reads the whole file into memory first.
  bool LoadFromFile(const std::string& fileName, bool preload) override;
  bool LoadFromFile(const std::wstring& fileName, bool preload) override;
  // A movie is one cel.
  void SetNumRows(std::int32_t count) override;
  void SetNumCols(std::int32_t count) override;

  bool OpenFile(const std::string& fileName, bool preload);
  bool OpenFile(const std::wstring& fileName, bool preload);
  virtual void Update();
  virtual bool IsFinished();
  virtual void SetFinished();
  virtual void Rewind();

 private:
  std::unique_ptr<KVideo> mVideo;
  bool mFinished = false;
};

}  // namespace Plumo
