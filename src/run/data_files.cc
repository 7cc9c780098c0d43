#include "run/data_files.h"

#include <string_view>
#include <vector>

#include "export/field_csv.h"
#include "export/geojson.h"
#include "export/map_layers.h"
#include "model/site.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"

namespace drawdown {
namespace {

struct DataFile {
  std::string name;
  std::string text;
};

std::vector<DataFile> MakeDataFiles(const RunOptions& options, const std::string& file) {
  const std::string stem = ScreenFileStem(DataFileName(file));
  std::vector<DataFile> files;
  if (options.csv) files.push_back({stem + "-field.csv", FieldCsv()});
  if (options.geojson) {
    const std::string crsUrn = CrsUrn(options.crs);
    const LayerOptions layers{
        .programVersion = DRAWDOWN_VERSION, .dataFileName = file, .crsUrn = crsUrn};
    files.push_back({stem + "-contours.geojson", ContoursGeoJson(layers)});
    files.push_back({stem + "-wells.geojson", WellsGeoJson(layers)});
    files.push_back({stem + "-outline.geojson", OutlineGeoJson(layers)});
  }
  return files;
}

}  // namespace

void WriteDataFiles(const RunOptions& options, const std::string& file) {
  EnterPhase(Phase::kDataFiles);
  for (const DataFile& data : MakeDataFiles(options, file)) {
    WriteFileAtomically(options.outputDir / data.name, data.text);
  }
}

}  // namespace drawdown
