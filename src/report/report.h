// The report: print-ready contour maps of the store's problem, drawn from
// the same field and the same contour tracer as the screens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/report_format.h"

namespace drawdown {

// One file of a report: its name (no folder) and its whole content.
struct ReportFile {
  std::string name;
  std::string bytes;
};

// Printing resolution of the PNG pages.
inline constexpr double kReportDotsPerInch = 200.0;

// The report of the data file `dataFileName` (named so on every page) in
// `format`, on A4 landscape pages: first the mesh with a table
// of the inputs, then one map per evaluation time. PDF gives one file,
// "<stem>-report.pdf", with every page; SVG and PNG one file per page,
// "<stem>-report-mesh.<ext>" and "<stem>-report-time<t>.<ext>". The same
// store gives the same bytes. Needs the field computed. Throws Failure when
// the plot window has no area (200), an interpolation overflows (205) or the
// drawing fails (203).
std::vector<ReportFile> RenderReport(ReportFormat format, std::string_view stem,
                                     std::string_view dataFileName);

}  // namespace drawdown
