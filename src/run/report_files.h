// The report maps of one data file, written after its phases.
#pragma once

#include <string>
#include <vector>

#include "contours/time_maps.h"
#include "gfx/rgb_image.h"
#include "phases/run_phases.h"
#include "platform/output_folder.h"
#include "report/page_files.h"
#include "run/run_options.h"

namespace drawdown {

// Writes the report of `solution` in every format `options` asks for (each once) into
// `folder`, named after `file` as given on the command line ("-" is
// standard input, "stdin-report..."). Every page is drawn before the
// first file is written, so a failure while drawing leaves none; each file
// is written whole or not at all. Throws Failure: the drawing's, or
// kWriteFailed naming the file.
// The fine maps come from the run's `maps` of `solution`.
void WriteReportFiles(const RunOptions& options, const OutputFolder& folder,
                      const std::string& file, const Solution& solution, TimeMaps& maps);

// The maps WriteReportFiles asks `maps` for, with the same `options`.
MapUses ReportMapUses(const RunOptions& options);

// The formats in the order first asked for, each once.
std::vector<ReportFormat> DistinctFormats(const std::vector<ReportFormat>& formats);

// A report page's PNG file of `image` by the platform's encoder, the
// PagePngWriter of every report the run makes. Throws Failure
// kReportNotDrawn at the current site when the encoder fails.
std::string EncodePagePng(const RgbImage& image);

// Writes `files` into `folder` in turn, each whole or not at all, at the
// site of the report's phase. Throws Failure kWriteFailed naming the file
// that could not be written; those before it stay.
void WriteReportPages(const OutputFolder& folder, const std::vector<ReportFile>& files);

}  // namespace drawdown
