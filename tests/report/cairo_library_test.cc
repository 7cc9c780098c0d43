// cairo, opened at run time: the system's library, and the reasons given
// when a file is missing or is not cairo.
#include "report/cairo_library.h"

#include <gtest/gtest.h>

#include <string>

namespace drawdown {
namespace {

TEST(CairoLibrary, OpensTheSystemsCairoOnceAndTellsWhyAnotherFileWillNotDo) {
  std::string reason;
  const CairoFunctions* cairo = LoadCairo(kCairoLibraryName, reason);
  ASSERT_NE(cairo, nullptr) << reason;
  EXPECT_NE(cairo->show_text, nullptr);
  EXPECT_EQ(&Cairo(), &Cairo());

  EXPECT_EQ(LoadCairo("libdrawdown-no-such-library.so.7", reason), nullptr);
  EXPECT_NE(reason.find("libdrawdown-no-such-library.so.7"), std::string::npos) << reason;
  // zlib opens, but holds no cairo function (as a cairo before 1.16 lacks
  // the functions for the PDF's metadata and the SVG's unit).
  EXPECT_EQ(LoadCairo("libz.so.1", reason), nullptr);
  EXPECT_EQ(reason, "libz.so.1: no function cairo_arc");
  // The system's cairo again after the others.
  EXPECT_NE(LoadCairo(kCairoLibraryName, reason), nullptr) << reason;
}

}  // namespace
}  // namespace drawdown
