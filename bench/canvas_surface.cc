#include "canvas_surface.h"

namespace drawdown::bench {

void UseCanvasSurface(CanvasSurface& surface) {
  UseSurface(surface);
  UseKeyboard(surface);
}

}  // namespace drawdown::bench
