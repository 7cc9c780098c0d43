// The data files of one data file, written after its phases: the drawdown
// table as CSV, the points' curves as CSV, the contour lines, wells, outline
// and points as GeoJSON, and the maps' layers as one GeoPackage.
#pragma once

#include <string>

#include "contours/time_maps.h"
#include "phases/run_phases.h"
#include "platform/output_folder.h"
#include "run/run_options.h"

namespace drawdown {

// Writes the files of `solution` that `options` asks for into `folder`, named after
// `file` as given on the command line ("-" is standard input, "stdin-...").
// Every text is made before the first file is written, so a failure while
// tracing the contours leaves none; each file is written whole or not at
// all. A problem without observation points has neither the hydrograph CSV
// nor the points GeoJSON. Throws Failure: the tracer's, the GeoPackage's (203 when GDAL
// cannot be loaded or fails), or kWriteFailed naming the file.
// The contours come from the run's `maps` of `solution`.
void WriteDataFiles(const RunOptions& options, const OutputFolder& folder, const std::string& file,
                    const Solution& solution, TimeMaps& maps);

// The maps WriteDataFiles asks `maps` for, with the same `options` and `file`.
MapUses DataFileMapUses(const RunOptions& options, const std::string& file);

}  // namespace drawdown
