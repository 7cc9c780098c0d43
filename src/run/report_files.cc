#include "run/report_files.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/out_of_memory.h"
#include "model/site.h"
#include "platform/atomic_file.h"
#include "platform/page_png.h"
#include "platform/png_file.h"
#include "report/report.h"

namespace drawdown {
namespace {

ContourSource ReportContours(const RunOptions& options) {
  return options.contours.value_or(ContourSource::kFine);
}

// Every page is made before any file is written, as the data files are.
std::vector<ReportFile> MakeReportFiles(const RunOptions& options, const std::string& file,
                                        const Solution& solution, TimeMaps& maps) {
  const std::string stem = OutputStem(DataFileName(file));
  const std::string shownName = file == "-" ? "standard input" : file;
  std::vector<ReportFile> files;
  const ContourSource contours = ReportContours(options);
  for (const ReportFormat format : DistinctFormats(options.reports)) {
    for (ReportFile& page : RenderReport(format, stem, shownName, solution.problem, solution.mesh,
                                         solution.field, contours, maps, EncodePagePng)) {
      files.push_back(std::move(page));
    }
  }
  return files;
}

}  // namespace

std::vector<ReportFormat> DistinctFormats(const std::vector<ReportFormat>& formats) {
  std::vector<ReportFormat> distinct;
  for (const ReportFormat format : formats) {
    if (std::find(distinct.begin(), distinct.end(), format) == distinct.end()) {
      distinct.push_back(format);
    }
  }
  return distinct;
}

// cairo's own PNG writer took five times as long as the platform's encoder.
std::string EncodePagePng(const RgbImage& image) {
  std::string bytes;
  std::string reason;
  if (!EncodeRgbPng(image, kReportDotsPerInch, bytes, reason)) {
    throw Failure(kReportNotDrawn, site.location(),
                  site.Describe() + ": the PNG page cannot be encoded: " + reason);
  }
  return bytes;
}

void WriteReportPages(const OutputFolder& folder, const std::vector<ReportFile>& files) {
  EnterPhase(Phase::kReport);
  for (const ReportFile& report : files) {
    FailOnOutOfMemory("writing the report",
                      [&] { WriteFileAtomically(folder, report.name, report.bytes); });
  }
}

MapUses ReportMapUses(const RunOptions& options) {
  MapUses uses;
  // The mesh's map pages draw its triangles, not a map of it.
  if (ReportContours(options) == ContourSource::kFine) {
    uses.Add(ContourSource::kFine, static_cast<int>(DistinctFormats(options.reports).size()));
  }
  return uses;
}

void WriteReportFiles(const RunOptions& options, const OutputFolder& folder,
                      const std::string& file, const Solution& solution, TimeMaps& maps) {
  EnterPhase(Phase::kReport);
  const std::vector<ReportFile> files = FailOnOutOfMemory(
      "making the report", [&] { return MakeReportFiles(options, file, solution, maps); });
  WriteReportPages(folder, files);
}

}  // namespace drawdown
