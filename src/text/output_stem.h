// The names of every file a data file's run makes: the stem its screens, data
// files and report pages are named after, and the names of the screens'
// pictures, for the PNG files of a run without a display and the web page's
// save button alike.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// The stem of every output of a data file: its name without its folders, its final extension and
// the dots it begins with (".dat" gives "dat", never a hidden name); "stdin" for the empty name
// (the data came from standard input) and for a stem of dots alone
// ("..dat": "." and ".dat").
std::string OutputStem(std::string_view dataFileName);

// Screen 0 (the first of a run, the mesh) is "<stem>-mesh.png", screen n is
// "<stem>-time<n>.png".
std::string ScreenFileName(std::string_view stem, int screen);

}  // namespace drawdown
