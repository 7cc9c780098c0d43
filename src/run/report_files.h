// The report maps of one data file, written after its phases.
#pragma once

#include <string>

#include "phases/run_phases.h"
#include "platform/output_folder.h"
#include "run/run_options.h"

namespace drawdown {

// Writes the report of `solution` in every format `options` asks for (each once) into
// `folder`, named after `file` as given on the command line ("-" is
// standard input, "stdin-report..."). Every page is drawn before the
// first file is written, so a failure while drawing leaves none; each file
// is written whole or not at all. Throws Failure: the drawing's, or
// kWriteFailed naming the file.
void WriteReportFiles(const RunOptions& options, const OutputFolder& folder,
                      const std::string& file, const Solution& solution);

}  // namespace drawdown
