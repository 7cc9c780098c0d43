#include "run/screens_ahead.h"

#include "model/out_of_memory.h"
#include "parallel/concurrent_steps.h"

namespace drawdown {
namespace {

// Room for the largest PNG of a screen, so that encoding on a thread never
// asks the C library for memory: the packed pixels themselves, stored
// uncompressed, with the file's framing to spare.
constexpr std::size_t kPictureRoom = std::size_t{48} * 1024;

}  // namespace

bool ScreensAheadSuit(Platform& platform) {
  return platform.SavesScreens() && ConcurrentSteps::Possible();
}

void PicturesAhead::Begin(Platform& platform, int screens) {
  platform_ = &platform;
  const auto count = static_cast<std::size_t>(screens);
  FailOnOutOfMemory("making room for the screens' pictures", [this, count] {
    // Default-initialised, not value-initialised as make_unique would: its
    // memory's pages are touched by the thread that encodes, not zeroed here.
    while (encoders_.size() < count) {
      encoders_.push_back(
          std::unique_ptr<PngEncoder>(new PngEncoder));  // NOLINT(modernize-make-unique)
    }
    pictures_.resize(count);
    for (EncodedPicture& picture : pictures_) picture.bytes.reserve(kPictureRoom);
  });
}

void PicturesAhead::Encode(int k, const Canvas& canvas) {
  EncodedPicture& picture = pictures_[static_cast<std::size_t>(k)];
  encoders_[static_cast<std::size_t>(k)]->Encode(canvas.raster(), picture.bytes, picture.reason);
}

void PicturesAhead::Start(int /*k*/) { platform_->StartDrawnScreen(); }

void PicturesAhead::Take(int k) { platform_->TakePicture(pictures_[static_cast<std::size_t>(k)]); }

}  // namespace drawdown
