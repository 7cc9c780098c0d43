#include "export/data_file_kind.h"

#include "drawdown/point_curves.h"
#include "export/field_csv.h"
#include "export/hydrograph_csv.h"
#include "model/out_of_memory.h"

namespace drawdown {

std::string DataFileNameOf(DataFileKind kind, std::string_view stem) {
  std::string name(stem);
  switch (kind) {
    case DataFileKind::kFieldCsv:
      return name + "-field.csv";
    case DataFileKind::kContours:
      return name + "-contours.geojson";
    case DataFileKind::kWells:
      return name + "-wells.geojson";
    case DataFileKind::kOutline:
      return name + "-outline.geojson";
    case DataFileKind::kHydrographs:
      return name + "-hydrographs.csv";
    case DataFileKind::kPoints:
      return name + "-points.geojson";
  }
  return name;
}

namespace {

std::string TextOf(DataFileKind kind, const Problem& problem, const Field& field, TimeMaps& maps,
                   const LayerOptions& layers) {
  switch (kind) {
    case DataFileKind::kFieldCsv:
      return FieldCsv(problem, field);
    case DataFileKind::kContours:
      return ContoursGeoJson(problem, maps, layers);
    case DataFileKind::kWells:
      return WellsGeoJson(problem, layers);
    case DataFileKind::kOutline:
      return OutlineGeoJson(problem, layers);
    case DataFileKind::kHydrographs:
      return HydrographCsv(problem, ComputePointCurves(problem));
    case DataFileKind::kPoints:
      return PointsGeoJson(problem, layers);
  }
  return {};
}

// What is being made, for the failure of a run that runs out of memory.
std::string_view Making(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::kFieldCsv:
      return "making the field CSV";
    case DataFileKind::kContours:
      return "making the contours GeoJSON";
    case DataFileKind::kWells:
      return "making the wells GeoJSON";
    case DataFileKind::kOutline:
      return "making the outline GeoJSON";
    case DataFileKind::kHydrographs:
      return "making the hydrograph CSV";
    case DataFileKind::kPoints:
      return "making the points GeoJSON";
  }
  return "making a data file";
}

}  // namespace

std::string DataFileText(DataFileKind kind, const Problem& problem, const Mesh& mesh,
                         const Field& field, const LayerOptions& layers) {
  return FailOnOutOfMemory(Making(kind), [&] {
    TimeMaps maps(problem, mesh, field, MapUses{});
    return TextOf(kind, problem, field, maps, layers);
  });
}

std::string DataFileText(DataFileKind kind, const Problem& problem, const Field& field,
                         TimeMaps& maps, const LayerOptions& layers) {
  return FailOnOutOfMemory(Making(kind),
                           [&] { return TextOf(kind, problem, field, maps, layers); });
}

}  // namespace drawdown
