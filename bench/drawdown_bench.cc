// Each phase on the largest problem the store holds, and the whole run
// without file output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "drawdown/drawdown_field.h"
#include "export/field_csv.h"
#include "export/map_layers.h"
#include "gfx/canvas.h"
#include "input/data_file.h"
#include "largest_problem.h"
#include "mesh/mesh_topology.h"
#include "model/model.h"
#include "platform/png_file.h"
#include "run/run_phases.h"
#include "screens/contour_screen.h"
#include "screens/mesh_screen.h"
#include "testing/scripted_keys.h"

namespace drawdown::bench {
namespace {

const std::string& ProblemText() {
  static const std::string text = LargestProblemText();
  return text;
}

void ReadProblem() {
  const std::string& text = ProblemText();
  OpenDataBytes(text.data(), text.size());
  ReadDataFile();
}

// The screens drawn into memory and shown nowhere, each left by an ordinary
// key: their drawing cost without a window or a file.
struct OffscreenSurface {
  OffscreenSurface() {
    UseSurface(canvas);
    UseKeyboard(keys);
  }
  Canvas canvas;
  ScriptedKeys keys;
};

// The store as the screens find it.
void PrepareProblem() {
  ReadProblem();
  CheckGrid();
  BuildMeshTopology();
  ComputeDrawdownField();
}

void BM_ReadDataFile(benchmark::State& state) {
  for (auto _ : state) ReadProblem();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ProblemText().size()));
}
BENCHMARK(BM_ReadDataFile);

void BM_BuildMeshTopology(benchmark::State& state) {
  ReadProblem();
  CheckGrid();
  for (auto _ : state) {
    BuildMeshTopology();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildMeshTopology);

void BM_ComputeDrawdownField(benchmark::State& state) {
  ReadProblem();
  for (auto _ : state) {
    ComputeDrawdownField();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeDrawdownField);

void BM_DrawMeshScreen(benchmark::State& state) {
  PrepareProblem();
  OffscreenSurface surface;
  for (auto _ : state) {
    DrawMeshScreen();
    (void)WaitForKey();
  }
}
BENCHMARK(BM_DrawMeshScreen);

// The argument is the evaluation time drawn.
void BM_DrawContourScreen(benchmark::State& state) {
  PrepareProblem();
  OffscreenSurface surface;
  const auto t = static_cast<Integer>(state.range(0));
  for (auto _ : state) {
    DrawContourScreen(t);
    (void)WaitForKey();
  }
}
BENCHMARK(BM_DrawContourScreen)->Arg(1)->Arg(5);

void BM_WritePng(benchmark::State& state) {
  PrepareProblem();
  OffscreenSurface surface;
  DrawContourScreen(1);
  std::FILE* sink = std::fopen("/dev/null", "wb");
  std::string reason;
  for (auto _ : state) {
    if (!WritePng(surface.canvas.raster(), sink, reason)) state.SkipWithError(reason.c_str());
  }
  std::fclose(sink);
}
BENCHMARK(BM_WritePng);

// The texts of the data files, made in memory and written nowhere.
void BM_FieldCsv(benchmark::State& state) {
  PrepareProblem();
  for (auto _ : state) benchmark::DoNotOptimize(FieldCsv());
}
BENCHMARK(BM_FieldCsv);

// Traces all five times and joins their segments into lines.
void BM_ContoursGeoJson(benchmark::State& state) {
  PrepareProblem();
  const LayerOptions options{.programVersion = "0", .dataFileName = "largest.dat", .crsUrn = ""};
  for (auto _ : state) benchmark::DoNotOptimize(ContoursGeoJson(options));
}
BENCHMARK(BM_ContoursGeoJson);

// Everything after the file is opened: read, check, mesh, field, the mesh
// screen and all five contour screens, drawn but neither shown nor saved.
void BM_WholeRun(benchmark::State& state) {
  OffscreenSurface surface;
  const std::string& text = ProblemText();
  for (auto _ : state) {
    OpenDataBytes(text.data(), text.size());
    RunPhases();
  }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drawdown::bench
