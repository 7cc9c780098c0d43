// The data files a run can write, named and made alike wherever they are
// saved (the command line's --csv and --geojson, the web page's buttons).
#pragma once

#include <string>
#include <string_view>

#include "export/map_layers.h"

namespace drawdown {

// In the order the command line writes them; the web page numbers them so.
enum class DataFileKind {
  kFieldCsv = 0,
  kContours = 1,
  kWells = 2,
  kOutline = 3,
  kHydrographs = 4,  // of a problem with observation points alone
  kPoints = 5,       // the same
};

// "<stem>-field.csv", "<stem>-contours.geojson", "<stem>-wells.geojson",
// "<stem>-outline.geojson", "<stem>-hydrographs.csv" or "<stem>-points.geojson".
std::string DataFileNameOf(DataFileKind kind, std::string_view stem);

// The file's text, of `problem` and the `mesh` and `field` computed for it.
// Fails as the tracer does (the contours only), as the points' curves do
// (the hydrographs and the points), and with 203 when memory runs out.
std::string DataFileText(DataFileKind kind, const Problem& problem, const Mesh& mesh,
                         const Field& field, const LayerOptions& layers);
// The same with the contours from the run's `maps` of `problem` and `field`.
std::string DataFileText(DataFileKind kind, const Problem& problem, const Field& field,
                         TimeMaps& maps, const LayerOptions& layers);

}  // namespace drawdown
