#include "export/data_file_kind.h"

#include "export/field_csv.h"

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
  }
  return name;
}

std::string DataFileText(DataFileKind kind, const Problem& problem, const Mesh& mesh,
                         const Field& field, const LayerOptions& layers) {
  switch (kind) {
    case DataFileKind::kFieldCsv:
      return FieldCsv(problem, field);
    case DataFileKind::kContours:
      return ContoursGeoJson(problem, mesh, field, layers);
    case DataFileKind::kWells:
      return WellsGeoJson(problem, layers);
    case DataFileKind::kOutline:
      return OutlineGeoJson(problem, layers);
  }
  return {};
}

}  // namespace drawdown
