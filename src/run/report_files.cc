#include "run/report_files.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/site.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"
#include "report/report.h"

namespace drawdown {
namespace {

// The formats in the order first asked for, each once.
std::vector<ReportFormat> Distinct(const std::vector<ReportFormat>& formats) {
  std::vector<ReportFormat> distinct;
  for (const ReportFormat format : formats) {
    if (std::find(distinct.begin(), distinct.end(), format) == distinct.end()) {
      distinct.push_back(format);
    }
  }
  return distinct;
}

}  // namespace

void WriteReportFiles(const RunOptions& options, const std::string& file,
                      const Solution& solution) {
  const std::string stem = ScreenFileStem(DataFileName(file));
  std::vector<ReportFile> files;
  for (const ReportFormat format : Distinct(options.reports)) {
    const std::string shownName = file == "-" ? "standard input" : file;
    for (ReportFile& page : RenderReport(format, stem, shownName, solution.problem, solution.mesh,
                                         solution.field)) {
      files.push_back(std::move(page));
    }
  }
  EnterPhase(Phase::kReport);
  for (const ReportFile& report : files) {
    WriteFileAtomically(options.outputDir / report.name, report.bytes);
  }
}

}  // namespace drawdown
