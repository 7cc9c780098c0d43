// Opens the real surface, draws a small picture, prints how many pixels it
// set, then reads the given number of keys and prints each code on a line.
// Used by the window test under a virtual X display.
#include <cstdio>
#include <cstdlib>

#include "gfx/canvas.h"
#include "platform/platform.h"

namespace {

template <typename Target>
void Draw(Target& target) {
  target.MoveTo(10, 10);
  target.LineTo(629, 10);
  target.LineTo(629, 469);
  target.LineTo(-500, 2000);
  target.SetTextJustify(1, 1);
  target.OutTextXY(320, 240, "drawdown \x16");
  target.SetTextStyle(0, 1, 1);
  target.OutTextXY(6, 225, "y in m");
}

}  // namespace

int main(int argc, char** argv) {
  const int keyCount = argc > 1 ? std::atoi(argv[1]) : 1;
  drawdown::Canvas canvas;
  canvas.InitGraph();
  Draw(canvas);
  std::printf("pixels %d\n", canvas.raster().SetCount());
  std::fflush(stdout);

  drawdown::Platform platform("probe.dat");
  platform.InitGraph();
  Draw(platform);
  for (int n = 0; n < keyCount; ++n) {
    while (!platform.KeyPressed()) {
    }
    std::printf("%d\n", static_cast<unsigned char>(platform.ReadKey()));
    std::fflush(stdout);
  }
  platform.CloseGraph();
  return 0;
}
