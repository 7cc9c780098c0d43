#include "run/data_files.h"

#include <string_view>
#include <vector>

#include "export/data_file_kind.h"
#include "export/geojson.h"
#include "model/out_of_memory.h"
#include "model/site.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"

namespace drawdown {
namespace {

struct DataFile {
  std::string name;
  std::string text;
};

// What was asked for, in the order the files are written.
std::vector<DataFileKind> KindsAskedFor(const RunOptions& options) {
  std::vector<DataFileKind> kinds;
  if (options.csv) kinds.push_back(DataFileKind::kFieldCsv);
  if (options.geojson) {
    kinds.push_back(DataFileKind::kContours);
    kinds.push_back(DataFileKind::kWells);
    kinds.push_back(DataFileKind::kOutline);
  }
  return kinds;
}

// Every text is made before any file is written, so a failure while making
// one leaves no data file of the data file's run.
std::vector<DataFile> MakeDataFiles(const RunOptions& options, const std::string& file,
                                    const Solution& solution) {
  const std::string stem = OutputStem(DataFileName(file));
  const std::string crsUrn = CrsUrn(options.crs);
  const LayerOptions layers{
      .programVersion = DRAWDOWN_VERSION, .dataFileName = file, .crsUrn = crsUrn};
  std::vector<DataFile> files;
  for (const DataFileKind kind : KindsAskedFor(options)) {
    files.push_back({DataFileNameOf(kind, stem),
                     DataFileText(kind, solution.problem, solution.mesh, solution.field, layers)});
  }
  return files;
}

}  // namespace

void WriteDataFiles(const RunOptions& options, const OutputFolder& folder, const std::string& file,
                    const Solution& solution) {
  EnterPhase(Phase::kDataFiles);
  const std::vector<DataFile> files = FailOnOutOfMemory(
      "making the data files", [&] { return MakeDataFiles(options, file, solution); });
  for (const DataFile& data : files) {
    FailOnOutOfMemory("writing the data files",
                      [&] { WriteFileAtomically(folder, data.name, data.text); });
  }
}

}  // namespace drawdown
