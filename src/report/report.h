// The report: print-ready contour maps of a problem, drawn from the same
// field and the same contour tracer as the screens.
#pragma once

#include <string_view>
#include <vector>

#include "contours/map_contours.h"
#include "contours/time_maps.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "report/page_files.h"
#include "report/report_format.h"

namespace drawdown {

// The report of `problem`, read from the data file `dataFileName` (named so
// on every page), with its `mesh` and `field`, in `format`, on A4 landscape
// pages: first the mesh with a table of the inputs, then one map per
// evaluation time, contoured from `contours` (ContourMap's), and last, when the problem has
// observation points, their curves (computed here from the field's coefficients, not the field).
// PDF gives one file, "<stem>-report.pdf", with every page; SVG and PNG one file per page,
// "<stem>-report-mesh.<ext>", "<stem>-report-time<t>.<ext>" and "<stem>-report-curves.<ext>",
// each PNG page made by `writePng` (cairo's own writer when empty). The same problem gives the
// same bytes.
// Throws Failure when the plot window has no area (200), an interpolation
// overflows (205), the drawing fails (203), or as ComputePointCurves does.
std::vector<ReportFile> RenderReport(ReportFormat format, std::string_view stem,
                                     std::string_view dataFileName, const Problem& problem,
                                     const Mesh& mesh, const Field& field, ContourSource contours,
                                     const PagePngWriter& writePng = {});
// The same with the fine maps asked of the run's `maps` of `problem`, once
// a page (from the mesh none: its pages draw the mesh's triangles).
std::vector<ReportFile> RenderReport(ReportFormat format, std::string_view stem,
                                     std::string_view dataFileName, const Problem& problem,
                                     const Mesh& mesh, const Field& field, ContourSource contours,
                                     TimeMaps& maps, const PagePngWriter& writePng);

}  // namespace drawdown
