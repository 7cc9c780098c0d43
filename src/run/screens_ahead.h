// The screens of a run whose screens go to files, drawn and encoded ahead,
// each on a thread of its own, and saved in order, each at its own key
// wait, so a failure or an Escape leaves exactly the files, messages and
// status that the screens drawn one after the other leave.
#pragma once

#include <memory>
#include <vector>

#include "phases/run_phases.h"
#include "platform/platform.h"
#include "platform/png_file.h"

namespace drawdown {

// Whether a run on `platform` gains by it: its screens go to files, and this
// machine runs threads at the same time.
bool ScreensAheadSuit(Platform& platform);

// The PNG pictures of one file's screens on `platform`. The encoders are
// kept from file to file, as are the pictures' rooms.
class PicturesAhead final : public ScreensAhead {
 public:
  PicturesAhead() = default;

  // Gets ready for `screens` screens on `platform` (which must outlive the
  // screens).
  void Begin(Platform& platform, int screens);

  void Encode(int k, const Canvas& canvas) override;
  void Start(int k) override;
  void Take(int k) override;

 private:
  Platform* platform_ = nullptr;
  std::vector<std::unique_ptr<PngEncoder>> encoders_;
  std::vector<EncodedPicture> pictures_;
};

}  // namespace drawdown
