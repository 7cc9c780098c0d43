#include "run/screens_ahead.h"

#include <array>
#include <exception>
#include <latch>
#include <optional>

#include "drawdown/drawdown_field.h"
#include "gfx/canvas.h"
#include "model/model.h"
#include "model/out_of_memory.h"
#include "parallel/concurrent_steps.h"
#include "platform/png_file.h"
#include "screens/contour_screen.h"
#include "screens/mesh_screen.h"

namespace drawdown {
namespace {

// Room for the largest PNG of a screen, so that encoding on a thread never
// asks the C library for memory: the packed pixels themselves, stored
// uncompressed, with the file's framing to spare.
constexpr std::size_t kPictureRoom = std::size_t{48} * 1024;

// The screens' canvases and encoders, constant-initialised to zeros so that
// they cost the program's file and its start nothing: their memory is
// touched only by the threads that draw and encode in it, and never given
// back, as the process ends with its last run. A canvas (it has a vtable) is
// made by the first thread that draws on it.
constinit std::array<std::optional<Canvas>, ConcurrentSteps::kMaxSteps> canvases;
constinit std::array<PngEncoder, ConcurrentSteps::kMaxSteps> encoders;
std::array<EncodedPicture, ConcurrentSteps::kMaxSteps> pictures;

// Screen k: 0 the mesh, t the map of time t.
void DrawAndEncode(int k) {
  Canvas& canvas = canvases[k].has_value() ? *canvases[k] : canvases[k].emplace();
  UseSurface(canvas);
  if (k == 0) {
    DrawMeshScreen();
  } else {
    DrawContourScreen(static_cast<Integer>(k));
  }
  encoders[k].Encode(canvas.raster(), pictures[k].bytes, pictures[k].reason);
}

}  // namespace

bool ScreensAheadSuit(Platform& platform) {
  return platform.SavesScreens() && ConcurrentSteps::Possible();
}

KeyWait FieldAndScreensAhead(Platform& platform, const std::function<void()>& fieldDone) {
  const FieldCoefficients coefficients =
      FailOnOutOfMemory("computing the drawdown field", PrepareDrawdownField);
  FailOnOutOfMemory("making room for the screens' pictures", [] {
    for (EncodedPicture& picture : pictures) picture.bytes.reserve(kPictureRoom);
  });
  const int times = model.timeCount > 0 ? model.timeCount : 0;
  std::array<std::exception_ptr, ConcurrentSteps::kMaxSteps> fieldFailures;
  std::latch fieldComputed(times);
  // A time whose field failed draws nothing: the run ends at that failure.
  // Memory that runs out on a step's thread is a failure there, at the
  // site of that thread's phase.
  const auto step = [&](int k) {
    if (k > 0) {
      try {
        FailOnOutOfMemory("computing the drawdown field",
                          [&] { ComputeDrawdownTime(coefficients, k); });
      } catch (...) {
        fieldFailures[k] = std::current_exception();
        fieldComputed.count_down();
        return;
      }
      fieldComputed.count_down();
    }
    FailOnOutOfMemory("drawing the screen", [k] { DrawAndEncode(k); });
  };
  ConcurrentSteps steps(times + 1, step);
  fieldComputed.wait();
  for (int t = 1; t <= times; ++t) {
    if (fieldFailures[t] != nullptr) std::rethrow_exception(fieldFailures[t]);
  }
  fieldDone();
  for (int k = 0; k <= times; ++k) {
    FailOnOutOfMemory("starting the screen", [&platform] { platform.StartDrawnScreen(); });
    steps.Finish(k);
    platform.TakePicture(pictures[k]);
    if (FailOnOutOfMemory("showing the screen", WaitForKey) == KeyWait::kEscape) {
      return KeyWait::kEscape;
    }
  }
  return KeyWait::kGoOn;
}

}  // namespace drawdown
