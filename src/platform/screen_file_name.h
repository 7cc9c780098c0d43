// The names under which a run's screens are saved, by the PNG files of a run
// without a display and by the web page's save button alike.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// The data file's name without its folders and final extension; "stdin" for
// the empty name (the data came from standard input).
std::string ScreenFileStem(std::string_view dataFileName);

// Screen 0 (the first of a run, the mesh) is "<stem>-mesh.png", screen n is
// "<stem>-time<n>.png".
std::string ScreenFileName(std::string_view stem, int screen);

}  // namespace drawdown
