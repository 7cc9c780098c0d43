#include "report/report.h"

#include <string>

#include "model/site.h"
#include "report/curve_page.h"
#include "report/map_page.h"
#include "report/mesh_page.h"

namespace drawdown {
namespace {

// Page 1 is the mesh, page 1 + t the map of time t, the last after the maps
// the points' curves.
ReportPages PagesOf(std::string_view stem, std::string_view dataFileName, const Problem& problem,
                    const Mesh& mesh, const Field& field, const List<PointCurve>& curves,
                    ContourSource contours, TimeMaps& maps) {
  ReportPages report{.stem = stem,
                     .pdfName = "report",
                     .dataFileName = dataFileName,
                     .title = problem.title,
                     .pages = {}};
  report.pages.push_back({"report-mesh", 0, [&](PageCanvas& canvas, const PageInfo& info) {
                            DrawMeshPage(canvas, problem, mesh, info);
                          }});
  // The pages are drawn after this returns: what they use of its own
  // values, they hold copies of.
  for (int t = 1; t <= problem.times.count(); ++t) {
    report.pages.push_back({"report-time" + std::to_string(t), t,
                            [&, t, contours](PageCanvas& canvas, const PageInfo& info) {
                              DrawMapPage(canvas, problem, mesh, field, t, contours, maps, info);
                            }});
  }
  if (!problem.points.empty()) {
    report.pages.push_back({"report-curves", 0, [&](PageCanvas& canvas, const PageInfo& info) {
                              DrawCurvePage(canvas, problem, curves, info);
                            }});
  }
  return report;
}

}  // namespace

std::vector<ReportFile> RenderReport(ReportFormat format, std::string_view stem,
                                     std::string_view dataFileName, const Problem& problem,
                                     const Mesh& mesh, const Field& field, ContourSource contours,
                                     const PagePngWriter& writePng) {
  TimeMaps maps(problem, mesh, field, MapUses{});
  return RenderReport(format, stem, dataFileName, problem, mesh, field, contours, maps, writePng);
}

std::vector<ReportFile> RenderReport(ReportFormat format, std::string_view stem,
                                     std::string_view dataFileName, const Problem& problem,
                                     const Mesh& mesh, const Field& field, ContourSource contours,
                                     TimeMaps& maps, const PagePngWriter& writePng) {
  // The curves from the field's coefficients alone: the field at the nodes is
  // already computed, and a point is a problem of one node.
  const List<PointCurve> curves =
      problem.points.empty() ? List<PointCurve>{} : ComputePointCurves(problem);
  EnterPhase(Phase::kReport);
  return RenderPages(
      format, PagesOf(stem, dataFileName, problem, mesh, field, curves, contours, maps), writePng);
}

}  // namespace drawdown
