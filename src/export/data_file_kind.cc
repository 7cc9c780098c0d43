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

std::string DataFileText(DataFileKind kind, const LayerOptions& layers) {
  switch (kind) {
    case DataFileKind::kFieldCsv:
      return FieldCsv();
    case DataFileKind::kContours:
      return ContoursGeoJson(layers);
    case DataFileKind::kWells:
      return WellsGeoJson(layers);
    case DataFileKind::kOutline:
      return OutlineGeoJson(layers);
  }
  return {};
}

}  // namespace drawdown
