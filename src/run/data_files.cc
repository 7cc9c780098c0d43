#include "run/data_files.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "drawdown/point_curves.h"
#include "export/data_file_kind.h"
#include "export/field_csv.h"
#include "export/geojson.h"
#include "export/hydrograph_csv.h"
#include "export/map_geometry.h"
#include "gis/geopackage.h"
#include "model/out_of_memory.h"
#include "model/site.h"
#include "parallel/blocks_on_cores.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"
#include "scenario/scenario_file.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

struct DataFile {
  std::string name;
  std::string text;
};

// The GeoJSON files asked for, in the order they are written (after the CSV).
std::vector<DataFileKind> LayersAskedFor(const RunOptions& options, const Problem& problem) {
  std::vector<DataFileKind> kinds;
  if (options.geojson) {
    kinds.push_back(DataFileKind::kContours);
    kinds.push_back(DataFileKind::kWells);
    kinds.push_back(DataFileKind::kOutline);
    if (!problem.points.empty()) kinds.push_back(DataFileKind::kPoints);
  }
  return kinds;
}

// A data file's contours stay the screens' by default, as the scripts that
// read them know them; a scenario's are drawn as its report's.
ContourSource LayersContours(const RunOptions& options, const std::string& file) {
  return options.contours.value_or(IsScenarioFileName(DataFileName(file)) ? ContourSource::kFine
                                                                          : ContourSource::kMesh);
}

// The GeoPackage's layers are maps, as the report's: the field itself by default.
ContourSource GeoPackageContours(const RunOptions& options) {
  return options.contours.value_or(ContourSource::kFine);
}

// Every layer's text is made before any file is written, so a failure while
// making one leaves no data file of the data file's run.
std::vector<DataFile> MakeLayerFiles(const RunOptions& options, const std::string& file,
                                     const Solution& solution, TimeMaps& maps) {
  const std::string stem = OutputStem(DataFileName(file));
  const std::string crsUrn = CrsUrn(options.crs);
  const LayerOptions layers{.programVersion = DRAWDOWN_VERSION,
                            .dataFileName = file,
                            .crsUrn = crsUrn,
                            .contours = LayersContours(options, file)};
  std::vector<DataFile> files;
  for (const DataFileKind kind : LayersAskedFor(options, solution.problem)) {
    files.push_back({DataFileNameOf(kind, stem),
                     DataFileText(kind, solution.problem, solution.field, maps, layers)});
  }
  if (options.gpkg) {
    const MapGeometry geometry = TraceMapGeometry(solution.problem, solution.mesh, solution.field,
                                                  GeoPackageContours(options), maps);
    files.push_back({stem + ".gpkg", GeoPackageBytes(solution.problem, geometry, options.crs)});
  }
  return files;
}

// A CSV goes to its file as it is made (by `make`, handed the writer of
// its pieces): a large grid's table would take gigabytes as one text.
// Nothing of it is seen before it is whole.
template <class Make>
void WriteCsvFile(const OutputFolder& folder, const std::string& name, std::string_view making,
                  const Make& make) {
  AtomicFile csv;
  int error = csv.Open(folder, name);
  if (error == 0) {
    FailOnOutOfMemory(making, [&] {
      make([&](std::string_view piece) {
        if (error == 0) error = csv.Write(piece);
      });
    });
  }
  if (error == 0) error = csv.Commit();
  if (error != 0) {
    throw Failure(
        kWriteFailed, site.location(),
        "cannot write " + Quoted(folder.PathOf(name).string()) + ": " + std::strerror(error));
  }
}

void WriteFieldCsvFile(const OutputFolder& folder, const std::string& file,
                       const Solution& solution) {
  const std::string name = DataFileNameOf(DataFileKind::kFieldCsv, OutputStem(DataFileName(file)));
  WriteCsvFile(folder, name, "making the field CSV",
               [&](const std::function<void(std::string_view)>& write) {
                 // A share that outgrows its room takes memory on its thread.
                 WriteFieldCsv(solution.problem, solution.field, write,
                               AllocatingThreads(UsableCores()));
               });
}

void WriteHydrographsFile(const OutputFolder& folder, const std::string& file,
                          const Solution& solution, const List<PointCurve>& curves) {
  const std::string name =
      DataFileNameOf(DataFileKind::kHydrographs, OutputStem(DataFileName(file)));
  WriteCsvFile(folder, name, "making the hydrograph CSV",
               [&](const std::function<void(std::string_view)>& write) {
                 WriteHydrographCsv(solution.problem, curves, write);
               });
}

}  // namespace

MapUses DataFileMapUses(const RunOptions& options, const std::string& file) {
  MapUses uses;
  if (options.geojson) uses.Add(LayersContours(options, file));
  if (options.gpkg) uses.Add(GeoPackageContours(options));
  return uses;
}

void WriteDataFiles(const RunOptions& options, const OutputFolder& folder, const std::string& file,
                    const Solution& solution, TimeMaps& maps) {
  EnterPhase(Phase::kDataFiles);
  // The points' curves too, before any file: a failure of theirs leaves none.
  const bool hydrographs = options.hydrographs && !solution.problem.points.empty();
  const List<PointCurve> curves =
      hydrographs ? FailOnOutOfMemory("computing the points' curves",
                                      [&] { return ComputePointCurves(solution.problem); })
                  : List<PointCurve>{};
  EnterPhase(Phase::kDataFiles);
  const std::vector<DataFile> files = FailOnOutOfMemory(
      "making the data files", [&] { return MakeLayerFiles(options, file, solution, maps); });
  if (options.csv) WriteFieldCsvFile(folder, file, solution);
  if (hydrographs) WriteHydrographsFile(folder, file, solution, curves);
  for (const DataFile& data : files) {
    FailOnOutOfMemory("writing the data files",
                      [&] { WriteFileAtomically(folder, data.name, data.text); });
  }
}

}  // namespace drawdown
